/*
 * Reads typed fields out of a parsed JSON object and gathers what is wrong with them instead of
 * stopping at the first fault. ParseJson limits nesting and turns parser exceptions into an Error;
 * a JsonReader then looks fields up through Find, checks them and returns the value, or a fallback
 * together with a recorded fault. Readers for nested objects add to their parent's fault list, so
 * one pass over a document collects the faults of all its levels in the order they were met.
 */
#include "engine/JsonReader.h"

#include "engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

using nlohmann::json;

// The values end up as floats, so the limit is the float range: 1e300 is finite as a double but is
// refused here.
bool Finite(const json& value) {
    return value.is_number() && std::isfinite(value.get<double>()) &&
           std::fabs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// Takes only numbers written as integers: 3.0 parses as a float and is refused, even though it is
// whole. Both ends of the range are included.
bool IntFits(const json& value, std::int64_t min, std::int64_t max) {
    if (!value.is_number_integer()) {
        return false;
    }
    if (value.is_number_unsigned()) {
        // The parser keeps every literal without a sign as unsigned, 0 too.
        const auto number = value.get<std::uint64_t>();
        // A negative bound cast to unsigned would become huge, so the signs are tested first: a
        // negative max refuses every unsigned value, and a min of 0 or less can't exclude one. A
        // literal above the int64 range fails against max here, before AsInt casts it.
        return max >= 0 && number <= static_cast<std::uint64_t>(max) &&
               (min <= 0 || number >= static_cast<std::uint64_t>(min));
    }
    return value.get<std::int64_t>() >= min && value.get<std::int64_t>() <= max;
}

// Only for values IntFits accepted.
std::int64_t AsInt(const json& value) {
    // The cast loses nothing, as IntFits has already held the value to an int64 max.
    return value.is_number_unsigned() ? static_cast<std::int64_t>(value.get<std::uint64_t>())
                                      : value.get<std::int64_t>();
}

// Reads a vector value: [x, y], or the older {"x": ..., "y": ...} (then `oldForm` is set; a
// coordinate left out is 0). False when it is neither or a number is not finite; `badAxis` then
// names the coordinate of the older form at fault ("x"), or stays empty.
bool ReadVector(const json& value, Vec2& out, bool& oldForm, std::string& badAxis) {
    oldForm = false;
    badAxis.clear();
    if (value.is_array()) {
        if (value.size() != 2 || !Finite(value[0]) || !Finite(value[1])) {
            return false;
        }
        out = {value[0].get<float>(), value[1].get<float>()};
        return true;
    }
    if (!value.is_object()) {
        return false;
    }
    // Filled apart from `out`, so a fault in the second coordinate leaves the caller's vector
    // untouched.
    Vec2 read;
    for (const auto& [axis, coordinate] : value.items()) {
        // Any other key means this is no vector at all; badAxis stays empty, so the whole value is
        // reported and not one coordinate.
        if (axis != "x" && axis != "y") {
            return false;
        }
        if (!Finite(coordinate)) {
            badAxis = axis;
            return false;
        }
        (axis == "x" ? read.x : read.y) = coordinate.get<float>();
    }
    out = read;
    oldForm = true;
    return true;
}

// Appends the value to `out` until it is `limit` long. Each level of nesting appends at least
// one character before going deeper, so the recursion is never deeper than `limit`.
void Describe(const json& value, std::string& out, std::size_t limit) {
    // Goes on at exactly `limit` characters, so that DescribeJson can tell a text that just fits
    // from one that must be cut.
    if (out.size() > limit) {
        return;
    }
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
            if (!first) {
                out += ',';
            }
            first = false;
            // Invalid UTF-8 in a key is replaced; the default handler would throw while a fault is
            // being described.
            out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace);
            out += ':';
            Describe(it.value(), out, limit);
        }
        // Added even when the loop stopped early; the text is then already over the limit, and
        // DescribeJson cuts the bracket off again.
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
            if (!first) {
                out += ',';
            }
            first = false;
            Describe(*it, out, limit);
        }
        out += ']';
    } else {
        out += value.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

}  // namespace

// Counts brackets without parsing, so the text need not be valid JSON. Brackets inside strings
// don't count: [{"a":"[["}] has depth 2. Once the limit is passed it returns limit + 1 and reads
// no further, so the result is the full depth only when it is within the limit.
int JsonDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so \" doesn't end the
            // string, and in \\" the second backslash is used up and the quote does end it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                deepest = std::max(deepest, ++depth);
                if (deepest > limit) {
                    return deepest;
                }
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

Result<json> ParseJson(std::string_view text, int maxDepth) {
    // Checked on the raw text, so a document nested too deeply is refused before any value is
    // built from it.
    if (JsonDepth(text, maxDepth) > maxDepth) {
        return Error{fmt::format("nests arrays and objects deeper than {} levels", maxDepth)};
    }
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        return Error{fmt::format("does not parse: {}", e.what())};
    }
}

std::string DescribeJson(const json& value, std::size_t maxLength) {
    std::string text;
    Describe(value, text, maxLength);
    // With maxLength 3, [1,2,3] is described as far as [1,2] and cut to [1,... so a shortened text
    // is three characters longer than maxLength.
    if (text.size() > maxLength) {
        text.resize(maxLength);
        text += "...";
    }
    return text;
}

JsonReader::JsonReader(const json& object, std::string where)
    : m_Object(object), m_Where(std::move(where)) {
    // Reported once here; Find then returns null for each key, so most getters quietly give their
    // fallback.
    if (!m_Object.is_object()) {
        Mismatch({}, m_Object, "an object");
    }
}

// Shares the parent's fault list and extends its path, so a fault in a nested object is reported
// under its full name. The list's present size is remembered: if the parent already has 2 faults,
// this reader's error() starts at index 2 and doesn't show the earlier ones.
JsonReader::JsonReader(JsonReader& parent, std::string_view field, const json& object)
    : m_Object(object),
      m_Where(parent.m_Where),
      m_Path(parent.FieldName(field)),
      m_Faults(parent.m_Faults),
      m_FirstFault(parent.m_Faults->size()) {
    if (!m_Object.is_object()) {
        Mismatch({}, m_Object, "an object");
    }
}

std::string JsonReader::FieldName(std::string_view key) const {
    if (m_Path.empty()) {
        return std::string(key);
    }
    // An empty key stands for the object itself. With the path "item", the key "size" gives
    // "item.size" and an empty key gives "item".
    return key.empty() ? m_Path : fmt::format("{}.{}", m_Path, key);
}

void JsonReader::Add(JsonFault fault) {
    m_Faults->push_back(std::move(fault));
}

// The reference points into the fault list, so copy the message before another fault is added or
// the faults are taken.
const std::string& JsonReader::error() const {
    static const std::string kNone;
    return ok() ? kNone : (*m_Faults)[m_FirstFault].message;
}

std::vector<JsonFault> JsonReader::TakeFaults() {
    // The list starts again from empty, so this reader's next fault will be at index 0. Being
    // shared, it also hands over what parent and nested readers have recorded.
    m_FirstFault = 0;
    return std::exchange(*m_Faults, {});
}

// Null means the key is absent or the value is no object. A field written as null is found, and
// most getters then report it as a mismatch.
const json* JsonReader::Find(std::string_view key) const {
    if (!m_Object.is_object()) {
        return nullptr;
    }
    const auto found = m_Object.find(key);
    return found != m_Object.end() ? &*found : nullptr;
}

const json* JsonReader::Required(std::string_view key) {
    const json* field = Find(key);
    // When the value is no object the constructor has already said so, and a missing-field fault
    // for each key would only add noise.
    if (field == nullptr && m_Object.is_object()) {
        Fail(key, "is missing");
    }
    return field;
}

void JsonReader::Mismatch(std::string_view key, const json& found, std::string_view expected) {
    // An empty key at the root leaves no field name, and the message then names only m_Where.
    const std::string field = FieldName(key);
    const std::string described = DescribeJson(found);
    std::string message =
        field.empty()
            ? fmt::format("{}: must be {}, found {}", m_Where, expected, described)
            : fmt::format("{}: \"{}\" must be {}, found {}", m_Where, field, expected, described);
    Add(JsonFault{field, described, std::string(expected), std::move(message)});
}

void JsonReader::Fail(std::string_view key, std::string_view what) {
    const std::string field = FieldName(key);
    Add(JsonFault{
        field, {}, std::string(what), fmt::format("{}: \"{}\" {}", m_Where, field, what)});
}

// Blames the object this reader stands on, not one of its fields, for rules that concern the entry
// as a whole.
void JsonReader::FailEntry(std::string_view what) {
    Add(JsonFault{m_Path,
                  {},
                  std::string(what),
                  m_Path.empty() ? fmt::format("{}: {}", m_Where, what)
                                 : fmt::format("{}: \"{}\" {}", m_Where, m_Path, what)});
}

float JsonReader::Float(std::string_view key, float fallback) {
    const json* field = Find(key);
    if (field == nullptr) {
        return fallback;
    }
    // A wrong value is recorded and replaced by the fallback, so the caller can read on and find
    // further faults.
    if (!Finite(*field)) {
        Mismatch(key, *field, "a number");
        return fallback;
    }
    return field->get<float>();
}

// The range applies to the value in the file only; the fallback is returned unchecked, so it may
// lie outside as a mark for a missing field.
std::int64_t JsonReader::Int(std::string_view key, std::int64_t fallback, std::int64_t min,
                             std::int64_t max) {
    const json* field = Find(key);
    if (field == nullptr) {
        return fallback;
    }
    if (!IntFits(*field, min, max)) {
        Mismatch(key, *field, fmt::format("a whole number from {} to {}", min, max));
        return fallback;
    }
    return AsInt(*field);
}

bool JsonReader::Bool(std::string_view key, bool fallback) {
    const json* field = Find(key);
    if (field == nullptr) {
        return fallback;
    }
    if (!field->is_boolean()) {
        Mismatch(key, *field, "true or false");
        return fallback;
    }
    return field->get<bool>();
}

// Has no fallback: a missing, empty or non-string name is a fault and gives an empty string, which
// a valid name can't be.
std::string JsonReader::Name(std::string_view key) {
    const json* field = Find(key);
    if (field == nullptr) {
        Fail(key, "must be a name");
        return {};
    }
    if (!field->is_string() || field->get_ref<const std::string&>().empty()) {
        Mismatch(key, *field, "a name");
        return {};
    }
    return field->get<std::string>();
}

std::string JsonReader::Text(std::string_view key, std::string fallback) {
    const json* field = Find(key);
    // An explicit null counts as left out here. An empty string is accepted and returned as it is,
    // unlike in Name.
    if (field == nullptr || field->is_null()) {
        return fallback;
    }
    if (!field->is_string()) {
        Mismatch(key, *field, "a name");
        return fallback;
    }
    return field->get<std::string>();
}

std::vector<std::string> JsonReader::Names(std::string_view key) {
    const json* field = Find(key);
    if (field == nullptr) {
        return {};
    }
    std::vector<std::string> names;
    const bool isList = field->is_array();
    // A value that is no list is replaced by an empty array, as iterating a single value would
    // yield that value itself as an entry.
    for (const json& entry : isList ? *field : json::array()) {
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
            break;
        }
        names.push_back(entry.get<std::string>());
    }
    // Stopping early leaves fewer names than entries: ["a", "", "c"] stops at 1 of 3, and the
    // whole list is refused rather than returned in part. An empty list passes.
    if (!isList || names.size() != field->size()) {
        Mismatch(key, *field, "a list of names");
        return {};
    }
    return names;
}

std::vector<std::int64_t> JsonReader::Ints(std::string_view key, std::int64_t min,
                                           std::int64_t max) {
    const json* field = Find(key);
    if (field == nullptr) {
        return {};
    }
    std::vector<std::int64_t> numbers;
    const bool isList = field->is_array();
    for (const json& entry : isList ? *field : json::array()) {
        if (!IntFits(entry, min, max)) {
            break;
        }
        numbers.push_back(AsInt(entry));
    }
    // All or nothing, as in Names: with a range of 1 to 5, [2, 9, 3] stops at 1 of 3 and gives an
    // empty result and one fault.
    if (!isList || numbers.size() != field->size()) {
        Mismatch(key, *field, fmt::format("a list of whole numbers from {} to {}", min, max));
        return {};
    }
    return numbers;
}

Vec2 JsonReader::Vector(std::string_view key, Vec2 fallback) {
    const json* field = Find(key);
    if (field == nullptr) {
        return fallback;
    }
    Vec2 value;
    bool oldForm = false;
    std::string badAxis;
    if (!ReadVector(*field, value, oldForm, badAxis)) {
        if (badAxis.empty()) {
            Mismatch(key, *field, "a pair of numbers [x, y]");
        } else {
            // Only the bad coordinate is named and described, for example "pos.x". The lookup is
            // on a const value and needs the key to exist, which holds because badAxis was read
            // from this object.
            Mismatch(fmt::format("{}.{}", key, badAxis), (*field)[badAxis], "a number");
        }
        return fallback;
    }
    // The older form is still valid, so it is logged and not recorded as a fault.
    if (oldForm) {
        spdlog::info("{}: \"{}\" is written {{\"x\", \"y\"}}, the older form of [x, y]", m_Where,
                     FieldName(key));
    }
    return value;
}

Color JsonReader::Colour(std::string_view key, Color fallback) {
    const json* field = Find(key);
    if (field == nullptr) {
        return fallback;
    }
    bool valid = field->is_array() && field->size() == 4;
    // Testing `valid` first keeps the loop from indexing a value that isn't a list of four, and
    // ends it at the first bad component.
    for (std::size_t i = 0; valid && i < 4; ++i) {
        valid = Finite((*field)[i]) && (*field)[i].get<double>() >= 0.0 &&
                (*field)[i].get<double>() <= 1.0;
    }
    if (!valid) {
        Mismatch(key, *field, "a colour [r, g, b, a], each from 0 to 1");
        return fallback;
    }
    return Color{(*field)[0].get<float>(), (*field)[1].get<float>(), (*field)[2].get<float>(),
                 (*field)[3].get<float>()};
}

// Null means there is nothing to iterate, whether absent or wrong; an empty list comes back as a
// non-null pointer. Only `required` makes absence a fault.
const json* JsonReader::List(std::string_view key, bool required) {
    const json* field = required ? Required(key) : Find(key);
    if (field == nullptr) {
        return nullptr;
    }
    if (!field->is_array()) {
        Mismatch(key, *field, "a list");
        return nullptr;
    }
    return field;
}

void JsonReader::OnlyFields(std::initializer_list<std::string_view> known) {
    if (!m_Object.is_object()) {
        return;
    }
    for (const auto& [name, value] : m_Object.items()) {
        // Names must match exactly, case included. Each unknown field adds its own fault, so a
        // misspelt optional field is reported instead of silently giving its fallback.
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            const std::string field = FieldName(name);
            Add(JsonFault{field, DescribeJson(value), std::string(kUnknownField),
                          fmt::format("{}: unknown field \"{}\"", m_Where, field)});
        }
    }
}

}  // namespace engine
