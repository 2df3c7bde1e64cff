/*
 * Reads a stored record field by field on top of engine::JsonReader, turning its faults into log
 * lines and a lossy flag instead of a failure. A read passes the current value as the fallback,
 * then calls Settle, which takes the pending faults and reports what is used instead. Settling
 * after every read keeps faults from being blamed on the next field.
 */
#include "core/RecordReader.h"

#include "engine/Log.h"

#include <string>

namespace mightmaze {

namespace {

// The skin held as `value` under `field` of the record; its faults are the record's.
SkinData ReadSkin(engine::JsonReader& record, std::string_view field, const nlohmann::json& value) {
    // A nested reader whose faults go to `record`, where Skin() finds them. Whatever this function
    // returns after a fault is thrown away there, so the fallbacks below only keep the code going.
    engine::JsonReader fields(record, field, value);
    SkinData skin;
    // Content may write null for no text; the game never saves one, so here it is damage.
    if (const nlohmann::json* name = fields.Find("skinName"); name != nullptr && name->is_null()) {
        fields.Mismatch("skinName", *name, "a text");
    }
    skin.skinName = fields.Text("skinName", skin.skinName);
    // Older saves may hold the model as its number; current ones write its name.
    if (const nlohmann::json* type = fields.Find("type"); type != nullptr && type->is_string()) {
        skin.type =
            fields.Choice("type", SkinTypeFromString, "a skin type name").value_or(skin.type);
    } else {
        // Also taken when the type is absent or neither text nor number. The range check comes
        // before the cast, so a number beyond Hero is a fault and not an invalid enum value.
        skin.type = static_cast<SkinType>(fields.Int("type", static_cast<std::int64_t>(skin.type),
                                                     0, static_cast<std::int64_t>(SkinType::Hero)));
    }
    return skin;
}

}  // namespace

RecordReader::RecordReader(std::string_view record, const nlohmann::json& object)
    : m_Record(record), m_Fields(object, std::string(record)) {
    if (!m_Fields.ok()) {
        m_Lossy = true;
        // Taking the faults here also clears them, so the first field read does not report this
        // one again.
        spdlog::error(
            "{}: the stored record is not a JSON object (found {}); starting from a new "
            "record",
            m_Record, m_Fields.TakeFaults().front().found);
    }
}

// `fallback` completes the log line, as in "using 5", so callers build it after the read has set
// the final value.
void RecordReader::Settle(std::string_view fallback) {
    for (const engine::JsonFault& fault : m_Fields.TakeFaults()) {
        m_Lossy = true;
        spdlog::warn("{}: \"{}\" holds {} where {} was expected; {}", m_Record, fault.field,
                     fault.found, fault.expected, fallback);
    }
}

void RecordReader::RejectUnknownFields(std::initializer_list<std::string_view> known) {
    m_Fields.OnlyFields(known);
    Settle("it is dropped");
}

// Only logs: a repair reported here does not by itself make the record lossy.
void RecordReader::Note(std::string_view what) const {
    spdlog::warn("{}: {}", m_Record, what);
}

void RecordReader::Int32(std::string_view field, std::int32_t& out, std::int32_t min,
                         std::int32_t max) {
    out = static_cast<std::int32_t>(m_Fields.Int(field, out, min, max));
    Settle("using " + std::to_string(out));
}

void RecordReader::Int64(std::string_view field, std::int64_t& out, std::int64_t min,
                         std::int64_t max) {
    out = m_Fields.Int(field, out, min, max);
    Settle("using " + std::to_string(out));
}

void RecordReader::Bool(std::string_view field, bool& out) {
    out = m_Fields.Bool(field, out);
    Settle(out ? "using true" : "using false");
}

const nlohmann::json* RecordReader::List(std::string_view field, std::string_view fallback) {
    // A null result leaves the choice of a default to the caller, which names it in `fallback`.
    const nlohmann::json* list = m_Fields.List(field, false);
    Settle(fallback);
    return list;
}

std::optional<SkinData> RecordReader::Skin(std::string_view field, std::string_view fallback) {
    const nlohmann::json* value = m_Fields.Find(field);
    // An absent field is no damage: nothing is logged and the caller keeps its default.
    if (value == nullptr) {
        return std::nullopt;
    }
    return Skin(*value, field, fallback);
}

std::optional<SkinData> RecordReader::Skin(const nlohmann::json& value, std::string_view field,
                                           std::string_view fallback) {
    SkinData skin = ReadSkin(m_Fields, field, value);
    // Relies on earlier reads having settled their faults, since any fault still pending would
    // reject this skin too. One bad part drops the whole skin, so a name is never paired with a
    // made-up type.
    if (!m_Fields.ok()) {
        Settle(fallback);
        return std::nullopt;
    }
    return skin;
}

}  // namespace mightmaze
