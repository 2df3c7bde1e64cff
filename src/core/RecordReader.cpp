/*
 * Reads saved fields out of a JSON object and notes whether anything stored was lost on the way.
 * The typed readers look a field up with Find, test its type and range, and either write the
 * caller's variable or hand the value to Reject, which logs it and sets the lossy flag. That flag
 * is never cleared, so Lossy gives the full answer only after the last read. Missing fields return
 * early and leave the flag alone.
 */
#include "core/RecordReader.h"

#include "engine/JsonReader.h"
#include "engine/Log.h"

#include <algorithm>

namespace mightmaze {

namespace {

// What a bad field held, short enough for one log line however deep it is.
std::string Describe(const nlohmann::json& found) {
    return engine::DescribeJson(found);
}

std::optional<std::int64_t> AsInt64(const nlohmann::json& value) {
    // is_number_integer also holds for unsigned numbers, so those are left to the next test, which
    // has to check them against the int64 maximum before the cast.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <=
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    return std::nullopt;
}

// Older saves may hold the model as its number; current ones write its name.
std::optional<SkinType> AsSkinType(const nlohmann::json& value) {
    if (value.is_string()) {
        return SkinTypeFromString(value.get_ref<const std::string&>());
    }
    // Only 0 to 4 name a model, so 2 gives Female while 5 or -1 gives nullopt; Hero must stay the
    // highest enumerator for this bound to hold.
    if (auto number = AsInt64(value);
        number && *number >= 0 && *number <= static_cast<std::int64_t>(SkinType::Hero)) {
        return static_cast<SkinType>(*number);
    }
    return std::nullopt;
}

}  // namespace

RecordReader::RecordReader(std::string_view record, const nlohmann::json& object)
    : m_Record(record), m_Object(object) {
    // Marked lossy here because nothing later would do it: without an object Find answers nullptr,
    // which the typed readers treat as a missing field and not as a loss.
    if (!m_Object.is_object()) {
        m_Lossy = true;
        spdlog::error(
            "{}: the stored record is not a JSON object (found {}); starting from a new "
            "record",
            m_Record, Describe(m_Object));
    }
}

// The pointer leads into the caller's JSON, so it lasts only as long as that value is alive and
// unchanged.
const nlohmann::json* RecordReader::Find(std::string_view field) const {
    if (!m_Object.is_object()) {
        return nullptr;
    }
    auto it = m_Object.find(field);
    return it == m_Object.end() ? nullptr : &*it;
}

void RecordReader::Reject(std::string_view where, const nlohmann::json& found,
                          std::string_view expected, std::string_view fallback) {
    m_Lossy = true;
    spdlog::warn("{}: \"{}\" holds {} where {} was expected; {}", m_Record, where, Describe(found),
                 expected, fallback);
}

void RecordReader::RejectUnknownFields(std::initializer_list<std::string_view> known) {
    if (!m_Object.is_object()) {
        return;
    }
    for (const auto& [name, value] : m_Object.items()) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            Reject(name, value, "no field of that name", "it is dropped");
        }
    }
}

void RecordReader::Note(std::string_view what) const {
    spdlog::warn("{}: {}", m_Record, what);
}

void RecordReader::Int32(std::string_view field, std::int32_t& out, std::int32_t min,
                         std::int32_t max) {
    const nlohmann::json* value = Find(field);
    if (value == nullptr) {
        return;
    }
    auto number = AsInt64(*value);
    // The range is tested on the 64-bit number, before narrowing: 4294967297 cast first would
    // become 1 and look valid.
    if (number && *number >= min && *number <= max) {
        out = static_cast<std::int32_t>(*number);
        return;
    }
    // out has not been written at this point, so the log shows the caller's default that stays in
    // force.
    Reject(field, *value, fmt::format("an integer from {} to {}", min, max),
           "using " + std::to_string(out));
}

void RecordReader::Int64(std::string_view field, std::int64_t& out) {
    const nlohmann::json* value = Find(field);
    if (value == nullptr) {
        return;
    }
    if (auto number = AsInt64(*value)) {
        out = *number;
        return;
    }
    Reject(field, *value, "a 64-bit integer", "using " + std::to_string(out));
}

void RecordReader::Bool(std::string_view field, bool& out) {
    const nlohmann::json* value = Find(field);
    if (value == nullptr) {
        return;
    }
    if (value->is_boolean()) {
        out = value->get<bool>();
        return;
    }
    Reject(field, *value, "true or false", out ? "using true" : "using false");
}

std::optional<SkinData> RecordReader::Skin(std::string_view field, std::string_view fallback) {
    const nlohmann::json* value = Find(field);
    if (value == nullptr) {
        return std::nullopt;
    }
    return Skin(*value, std::string(field), fallback);
}

std::optional<SkinData> RecordReader::Skin(const nlohmann::json& value, const std::string& where,
                                           std::string_view fallback) {
    if (!value.is_object()) {
        Reject(where, value, "a skin {\"skinName\", \"type\"}", fallback);
        return std::nullopt;
    }
    // Starts from the default skin, so an absent name or type keeps its default, while one that is
    // present but bad discards the whole skin: a good name is not paired with a guessed model.
    SkinData skin;
    if (auto name = value.find("skinName"); name != value.end()) {
        if (!name->is_string()) {
            Reject(where + ".skinName", *name, "a text", fallback);
            return std::nullopt;
        }
        skin.skinName = name->get<std::string>();
    }
    if (auto type = value.find("type"); type != value.end()) {
        auto parsed = AsSkinType(*type);
        if (!parsed) {
            Reject(where + ".type", *type, "a skin type name", fallback);
            return std::nullopt;
        }
        skin.type = *parsed;
    }
    return skin;
}

}  // namespace mightmaze
