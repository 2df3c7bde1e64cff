// Writes JSON text straight into a string, without building a document first: saving a record
// happens on every coin and key change, so turning it into text should cost next to nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mightmaze {

class JsonWriter {
public:
    // Appends to `out`, which the caller owns and may reuse between records.
    explicit JsonWriter(std::string& out) : m_Out(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    // Escaped as JSON requires; bytes that are not valid UTF-8 become U+FFFD, so the text written
    // always parses back.
    void String(std::string_view value);
    void Int(std::int64_t value);
    void Bool(bool value);

private:
    void Separate();
    void AppendEscaped(std::string_view text);

    std::string& m_Out;
    // A value was written at the current level, so the next one needs a comma first.
    bool m_NeedComma = false;
};

}  // namespace mightmaze
