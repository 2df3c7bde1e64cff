// The one reader of JSON text for everything the game loads (content files, saved records):
// text is parsed with a bound on nesting, values are described for log lines in bounded text,
// and the fields of an object are read by kind, keeping the first fault with where it was found.
#pragma once

#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/Result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Far deeper than any file the game writes or ships, far shallower than what would exhaust the
// stack of any code that walks a value recursively.
inline constexpr int kMaxJsonDepth = 64;

// The value the text holds, or an error saying why there is none: it does not parse, or it
// nests arrays and objects deeper than `maxDepth` (checked before anything is built).
Result<nlohmann::json> ParseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// How deeply `text` nests arrays and objects (brackets inside strings do not count). Stops
// counting once past `limit`, so it never walks more than it must.
int JsonDepth(std::string_view text, int limit = kMaxJsonDepth);

// The value as short JSON text for a log line: at most `maxLength` characters and "..." when cut,
// however large or deep the value is.
std::string DescribeJson(const nlohmann::json& value, std::size_t maxLength = 60);

// What a fault of OnlyFields expects: a reader that only warns of unknown fields tells them from
// the faults that refuse the entry by it.
inline constexpr std::string_view kUnknownField = "no field of that name";

// One fault met while reading, whole and in parts, for readers that word their own log lines.
struct JsonFault {
    // "level", "power.value" in a nested object; for the entry itself its own name (empty at
    // the top).
    std::string field;
    // What the field holds, in bounded text; empty when it is missing.
    std::string found;
    // What it should hold: "a whole number from 1 to 16", "no field of that name".
    std::string expected;
    // The line for a refused file: "Mazes/Maze_3x3: rooms[2]: \"rows\" must be ..., found ...".
    std::string message;
};

// Reads the fields of one object. A missing optional field gives the fallback; a field of the
// wrong kind is a fault, naming the place and the field, and the fallback is returned so that
// reading may go on. A loader of content checks ok() once and reports error(), the first fault;
// a lenient reader (a saved record, the interface's economy) takes the faults after each read
// (TakeFaults), logs each with what it uses instead, and reads on.
class JsonReader {
public:
    // `where` names the file and the entry in messages ("Mazes/Maze_3x3: rooms[2]"). A value
    // that is not an object is a fault at once.
    JsonReader(const nlohmann::json& object, std::string where);
    // Reads an object nested in the entry of `parent`, held under `field` ("power", "skins[2]"):
    // its faults are the parent's and name their fields "power.value". `object` and `parent`
    // must outlive this reader.
    JsonReader(JsonReader& parent, std::string_view field, const nlohmann::json& object);
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    // The field, or nullptr when it is missing (or the value is no object).
    const nlohmann::json* Find(std::string_view key) const;
    // A fault when the field is missing.
    const nlohmann::json* Required(std::string_view key);

    // A finite number.
    float Float(std::string_view key, float fallback);
    // A whole number from `min` to `max`.
    std::int64_t Int(std::string_view key, std::int64_t fallback,
                     std::int64_t min = std::numeric_limits<std::int32_t>::min(),
                     std::int64_t max = std::numeric_limits<std::int32_t>::max());
    bool Bool(std::string_view key, bool fallback);
    // A required name: text, not empty.
    std::string Name(std::string_view key);
    // Optional text; `fallback` when missing (or null).
    std::string Text(std::string_view key, std::string fallback = {});
    // A list of names; empty when missing.
    std::vector<std::string> Names(std::string_view key);
    // A list of whole numbers from `min` to `max`; empty when missing.
    std::vector<std::int64_t> Ints(std::string_view key, std::int64_t min, std::int64_t max);
    // [x, y]. The older form {"x": ..., "y": ...} is still read, with a log line.
    Vec2 Vector(std::string_view key, Vec2 fallback);
    // [r, g, b, a], each from 0 to 1.
    Color Colour(std::string_view key, Color fallback);
    // A required name that `parse` turns into a value (an enumerator); `expected` lists the
    // names for the fault ("Sum, Sub, Mul or Div").
    template <class Parse>
    auto Choice(std::string_view key, Parse parse, std::string_view expected)
        -> decltype(parse(std::string_view{}));
    // A list (nullptr when missing and not required, or on a fault).
    const nlohmann::json* List(std::string_view key, bool required);

    // A fault for every field not among `known` (a misspelt field would silently read as
    // missing).
    void OnlyFields(std::initializer_list<std::string_view> known);

    // Records that `key` holds `found` where `expected` was wanted ("\"rows\" must be
    // {expected}, found ...").
    void Mismatch(std::string_view key, const nlohmann::json& found, std::string_view expected);
    // Records a fault about `key` in words of the caller's ("\"rows\" {what}").
    void Fail(std::string_view key, std::string_view what);
    // Records a fault about the entry itself.
    void FailEntry(std::string_view what);

    // No fault met by this reader, or by those of the objects nested in it, since it was made
    // (or since the last TakeFaults).
    bool ok() const { return m_Faults->size() <= m_FirstFault; }
    // The first such fault, naming the place and the field; empty when ok().
    const std::string& error() const;
    // Every fault met so far, in order, its nested readers' too; the reader is ok() again. For
    // the top reader, while no nested one is alive.
    std::vector<JsonFault> TakeFaults();
    const std::string& where() const { return m_Where; }

private:
    // `key` as faults name it: "key", or "power.key" inside a nested object.
    std::string FieldName(std::string_view key) const;
    void Add(JsonFault fault);

    const nlohmann::json& m_Object;
    std::string m_Where;
    // The field that holds this object in its parent's entry; empty at the top.
    std::string m_Path;
    std::vector<JsonFault> m_OwnFaults;
    // The faults of the top reader, shared by the readers of nested objects.
    std::vector<JsonFault>* m_Faults = &m_OwnFaults;
    // This reader's first fault in that list.
    std::size_t m_FirstFault = 0;
};

template <class Parse>
auto JsonReader::Choice(std::string_view key, Parse parse, std::string_view expected)
    -> decltype(parse(std::string_view{})) {
    const nlohmann::json* field = Find(key);
    if (field == nullptr) {
        if (m_Object.is_object()) {
            std::string what = "must be ";
            what += expected;
            Fail(key, what);
        }
        return {};
    }
    decltype(parse(std::string_view{})) value;
    if (field->is_string()) {
        value = parse(field->get_ref<const std::string&>());
    }
    if (!value) {
        Mismatch(key, *field, expected);
    }
    return value;
}

}  // namespace engine
