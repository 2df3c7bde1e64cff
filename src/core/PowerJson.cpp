/*
 * Reads an operation and its operand as one unit: either both parts are good or the whole fallback
 * is returned.
 */
#include "core/PowerJson.h"

namespace mightmaze {

Power ReadPower(engine::JsonReader& fields, std::string_view key, Power fallback) {
    const nlohmann::json* value = fields.Find(key);
    if (value == nullptr) {
        return fallback;
    }
    engine::JsonReader power(fields, key, *value);
    const auto type = power.Choice("type", PowerTypeFromString, "Sum, Sub, Mul or Div");
    // Without this, a missing number would quietly pass as the fallback's.
    power.Required("value");
    const auto number = power.Int("value", fallback.value);
    if (!power.ok()) {
        return fallback;
    }
    return Power{*type, static_cast<std::int32_t>(number)};
}

}  // namespace mightmaze
