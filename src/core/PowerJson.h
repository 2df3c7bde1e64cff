// A power written in content as {"type": "Sum" | "Sub" | "Mul" | "Div", "value": whole number}.
#pragma once

#include "core/Power.h"
#include "engine/JsonReader.h"

#include <string_view>

namespace mightmaze {

// The power under `key` of the entry `fields` reads, its value within 32 bits; `fallback` when
// the field is missing or at fault (the fault is the entry's, naming "power.type" or
// "power.value").
Power ReadPower(engine::JsonReader& fields, std::string_view key, Power fallback);

}  // namespace mightmaze
