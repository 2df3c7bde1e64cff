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

// Reads the fields of one object. A missing optional field gives the fallback; a field of the
// wrong kind is a fault: the first one is kept, naming the place and the field, and the fallback
// is returned so that reading may go on. Loaders check ok() once and report error().
class JsonReader {
public:
    // `where` names the file and the entry in messages ("Mazes/Maze_3x3: rooms[2]"). A value
    // that is not an object is a fault at once.
    JsonReader(const nlohmann::json& object, std::string where);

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
    // Optional text; empty when missing (or null).
    std::string Text(std::string_view key);
    // A list of names; empty when missing.
    std::vector<std::string> Names(std::string_view key);
    // A list of whole numbers from `min` to `max`; empty when missing.
    std::vector<std::int64_t> Ints(std::string_view key, std::int64_t min, std::int64_t max);
    // [x, y]. The older form {"x": ..., "y": ...} is still read, with a log line.
    Vec2 Vector(std::string_view key, Vec2 fallback);
    // [r, g, b, a], each from 0 to 1.
    Color Colour(std::string_view key, Color fallback);
    // A list (nullptr when missing and not required, or on a fault).
    const nlohmann::json* List(std::string_view key, bool required);

    // A fault for every field not among `known` (a misspelt field would silently read as
    // missing).
    void OnlyFields(std::initializer_list<std::string_view> known);

    // Records a fault about `key` ("\"rows\" must be ..."); only the first is kept.
    void Fail(std::string_view key, std::string_view what);
    // Records a fault about the entry itself.
    void FailEntry(std::string_view what);

    bool ok() const { return m_Error.empty(); }
    // The first fault, naming the place and the field; empty when ok().
    const std::string& error() const { return m_Error; }
    const std::string& where() const { return m_Where; }

private:
    const nlohmann::json& m_Object;
    std::string m_Where;
    std::string m_Error;
};

// Reads a vector value: [x, y], or the older {"x": ..., "y": ...} (then `oldForm` is set; a
// coordinate left out is 0). False when it is neither or a number is not finite; `badAxis` then
// names the coordinate of the older form at fault ("x"), or stays empty.
bool ReadVector(const nlohmann::json& value, Vec2& out, bool& oldForm, std::string& badAxis);

}  // namespace engine
