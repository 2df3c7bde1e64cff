// Reads a saved record field by field so that one bad field never costs the rest of the record.
// A missing field (a record from an older layout) keeps its default quietly; a field of the wrong
// type or out of range is logged, naming the field and what was found, and keeps its default.
// The fields are read by the game's one JSON reader; this class is the lenient policy over it.
#pragma once

#include "core/SkinData.h"
#include "engine/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace mightmaze {

// A record read back from the save store, and whether something stored had to be replaced or
// dropped to get it (the caller then keeps the stored text aside).
template <class T>
struct Recovered {
    T record;
    bool lossy = false;
};

class RecordReader {
public:
    // `record` names the record in log lines ("player_data"); `object` must outlive the reader.
    // An `object` that is not a JSON object is logged, and every field then keeps its default.
    RecordReader(std::string_view record, const nlohmann::json& object);

    // Each reader leaves `out` untouched unless the field holds a usable value.
    void Int32(std::string_view field, std::int32_t& out,
               std::int32_t min = std::numeric_limits<std::int32_t>::min(),
               std::int32_t max = std::numeric_limits<std::int32_t>::max());
    void Int64(std::string_view field, std::int64_t& out,
               std::int64_t min = std::numeric_limits<std::int64_t>::min(),
               std::int64_t max = std::numeric_limits<std::int64_t>::max());
    void Bool(std::string_view field, bool& out);

    // The list held under `field`: nullptr when missing; when no list, nullptr and logged with
    // `fallback` (what happens instead).
    const nlohmann::json* List(std::string_view field, std::string_view fallback);
    // A skin held under `field`: nullopt when missing; when unusable, nullopt and logged with
    // `fallback`. A missing name or type inside it takes the default.
    std::optional<SkinData> Skin(std::string_view field, std::string_view fallback);
    // A skin in a list, `field` naming it in log lines ("skins[2]").
    std::optional<SkinData> Skin(const nlohmann::json& value, std::string_view field,
                                 std::string_view fallback);

    // Rejects every field whose name is not one of `known`: a flipped bit in a name ("cgin")
    // would otherwise reset that field without a word. The record is then kept aside.
    void RejectUnknownFields(std::initializer_list<std::string_view> known);
    // Logs a repair that loses nothing the player had (a duplicate dropped, a default put back).
    void Note(std::string_view what) const;

    bool Lossy() const { return m_Lossy; }

private:
    // Logs every fault the reads so far met ("where" held "found" and could not be used), each
    // with `fallback`, what happens instead ("using 0"), and marks the record lossy.
    void Settle(std::string_view fallback);

    std::string m_Record;
    engine::JsonReader m_Fields;
    bool m_Lossy = false;
};

}  // namespace mightmaze
