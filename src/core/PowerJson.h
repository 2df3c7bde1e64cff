// A power written in content as {"type": "Sum" | "Sub" | "Mul" | "Div", "value": whole number}.
#pragma once

#include "core/Power.h"
#include "engine/Result.h"

#include <nlohmann/json.hpp>

namespace mightmaze {

// The power, or an error saying what is wrong with it; the value must fit 32 bits.
engine::Result<Power> PowerFromJson(const nlohmann::json& value);

}  // namespace mightmaze
