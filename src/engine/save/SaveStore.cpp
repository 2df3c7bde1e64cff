/*
 * Turns typed values into JSON text and back on top of two virtual calls, Load and SaveTexts,
 * which a concrete store supplies. The getters go through LoadValue, which loads and parses the
 * text; each then checks the JSON type itself and returns the caller's default when it does not
 * fit. The setters build JSON text and hand it to SaveText, which saves it as a batch of one.
 * Nothing here keeps state between calls, and a getter never writes.
 */
#include "engine/save/SaveStore.h"

#include "engine/Log.h"
#include "engine/save/JsonText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// The previous generation shares the key space of ordinary values: "hp" keeps its own under
// "hp@previous", so a caller's key must not end in that suffix.
std::string PreviousGenerationKey(std::string_view key) {
    return std::string(key) + "@previous";
}

bool ISaveStore::SaveText(std::string_view key, std::string_view json) {
    // The pair lives on this stack frame and only views the caller's characters, so SaveTexts must
    // be done with both before it returns.
    const KeyedText one{key, json};
    return SaveTexts(std::span(&one, 1));
}

// Missing and Unreadable both become nullopt here; code that must tell them apart before
// overwriting a value has to call Load.
std::optional<std::string> ISaveStore::LoadText(std::string_view key) {
    LoadedText loaded = Load(key);
    if (!loaded.found()) {
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return, so without std::move the text would
    // be copied.
    return std::move(loaded.text);
}

namespace {

// What a warning shows of a stored value: its JSON type and the start of its stored text (never
// the value printed whole, which may be of any size or depth).
std::string Describe(const nlohmann::json& value, std::string_view text) {
    // The type name and the text are both "null" here, which would print the word twice.
    if (value.is_null()) {
        return "null";
    }
    return fmt::format("{} {}", value.type_name(), EscapeForLog(text, 40));
}

// The text is kept beside the parsed value so that a warning can quote what is stored without
// serialising it again.
struct Stored {
    nlohmann::json value;
    std::string text;
};

// The value stored under key, parsed; nullopt when nothing is stored, or when what is stored is
// not JSON (logged: the caller then uses its default and the stored text stays as it is).
std::optional<Stored> LoadValue(ISaveStore& store, std::string_view key, std::string_view expected,
                                const std::string& fallback) {
    std::optional<std::string> text = store.LoadText(key);
    if (!text) {
        return std::nullopt;
    }
    // Depth is tested on the raw text before any value is built. Text that is too deep becomes a
    // discarded value, which is also what parse returns for bad syntax with exceptions off, so one
    // check below handles both.
    nlohmann::json value = WithinJsonDepth(*text) ? nlohmann::json::parse(*text, nullptr, false)
                                                  : nlohmann::json(nlohmann::json::value_t::discarded);
    if (value.is_discarded()) {
        spdlog::warn(
            "Saved value \"{}\" is not JSON, so it cannot be read as {}; using {} and "
            "keeping what is stored",
            key, expected, fallback);
        return std::nullopt;
    }
    return Stored{std::move(value), std::move(*text)};
}

void WarnWrongType(std::string_view key, const Stored& found, std::string_view expected,
                   const std::string& fallback) {
    spdlog::warn("Saved value \"{}\" holds {}, not {}; using {} and keeping what is stored", key,
                 Describe(found.value, found.text), expected, fallback);
}

}  // namespace

int ISaveStore::GetInt(std::string_view key, int defaultValue) {
    const std::string fallback = fmt::format("the default {}", defaultValue);
    std::optional<Stored> stored = LoadValue(*this, key, "an integer", fallback);
    if (!stored) {
        return defaultValue;
    }
    // The parser marks non-negative integers as unsigned, and is_number_integer is true for them
    // too, so this test must come first: 18446744073709551615 read as int64 would turn into -1 and
    // pass the range check.
    if (stored->value.is_number_unsigned()) {
        auto n = stored->value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(n);
        }
    } else if (stored->value.is_number_integer()) {
        auto n = stored->value.get<std::int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
            return static_cast<int>(n);
        }
    } else {
        WarnWrongType(key, *stored, "an integer", fallback);
        return defaultValue;
    }
    // Reached only by integers that do not fit, such as 3000000000 with a 32-bit int. A stored 5.0
    // is a float and has already been turned away above.
    WarnWrongType(key, *stored, "an integer in the range of int", fallback);
    return defaultValue;
}

bool ISaveStore::GetBool(std::string_view key, bool defaultValue) {
    const std::string fallback = fmt::format("the default {}", defaultValue);
    std::optional<Stored> stored = LoadValue(*this, key, "a boolean", fallback);
    if (!stored) {
        return defaultValue;
    }
    // Nothing is converted: a stored 1 or a quoted "true" gives the default.
    if (!stored->value.is_boolean()) {
        WarnWrongType(key, *stored, "a boolean", fallback);
        return defaultValue;
    }
    return stored->value.get<bool>();
}

double ISaveStore::GetDouble(std::string_view key, double defaultValue) {
    const std::string fallback = fmt::format("the default {}", defaultValue);
    std::optional<Stored> stored = LoadValue(*this, key, "a number", fallback);
    if (!stored) {
        return defaultValue;
    }
    // Integers count as numbers, so a value written by SetInt can be read here.
    if (!stored->value.is_number()) {
        WarnWrongType(key, *stored, "a number", fallback);
        return defaultValue;
    }
    return stored->value.get<double>();
}

std::string ISaveStore::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string fallback = fmt::format("the default \"{}\"", defaultValue);
    std::optional<Stored> stored = LoadValue(*this, key, "a text", fallback);
    if (!stored) {
        return std::string(defaultValue);
    }
    if (!stored->value.is_string()) {
        WarnWrongType(key, *stored, "a text", fallback);
        return std::string(defaultValue);
    }
    return stored->value.get<std::string>();
}

bool ISaveStore::SetInt(std::string_view key, int value) {
    return SaveText(key, std::to_string(value));
}

bool ISaveStore::SetBool(std::string_view key, bool value) {
    return SaveText(key, value ? "true" : "false");
}

bool ISaveStore::SetDouble(std::string_view key, double value) {
    // JSON has no NaN or infinity; nlohmann would write null, which reads back as a wrong type.
    if (!std::isfinite(value)) {
        spdlog::error(
            "Not saving \"{}\": {} cannot be stored as a JSON number; the previous value "
            "is kept",
            key, value);
        return false;
    }
    // dump keeps a whole number recognisable as a float: 2.0 is stored as 2.0, which GetInt does
    // not accept.
    return SaveText(key, nlohmann::json(value).dump());
}

bool ISaveStore::SetString(std::string_view key, std::string_view value) {
    std::string text;
    try {
        // dump adds the quotes and escapes, and it is also the step that checks the UTF-8,
        // throwing type_error on a bad byte before anything reaches the store.
        text = nlohmann::json(std::string(value)).dump();
    } catch (const nlohmann::json::type_error& e) {
        spdlog::error(
            "Not saving \"{}\": the text is not valid UTF-8 ({}); the previous value is "
            "kept",
            key, e.what());
        return false;
    }
    return SaveText(key, text);
}

}  // namespace engine
