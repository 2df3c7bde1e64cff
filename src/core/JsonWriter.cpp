#include "core/JsonWriter.h"

#include <array>
#include <charconv>

namespace mightmaze {

namespace {

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when it does not start with one
// (stray continuation byte, overlong form, surrogate, above U+10FFFF, cut short).
std::size_t Utf8SequenceLength(std::string_view s) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto inRange = [&](std::size_t i, unsigned char lo, unsigned char hi) {
        return i < s.size() && byte(i) >= lo && byte(i) <= hi;
    };
    unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return inRange(1, 0x80, 0xBF) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned char lo = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned char hi = lead == 0xED ? 0x9F : 0xBF;
        return inRange(1, lo, hi) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned char lo = lead == 0xF0 ? 0x90 : 0x80;
        unsigned char hi = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(1, lo, hi) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// Bytes that go into a JSON string as they are: printable ASCII but the quote and backslash. A
// table, since this test runs for every byte of every saved record.
constexpr std::array<bool, 256> kPlainAscii = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[c] = c != '"' && c != '\\';
    }
    return plain;
}();

}  // namespace

void JsonWriter::Separate() {
    if (m_NeedComma) {
        m_Out += ',';
    }
    m_NeedComma = true;
}

void JsonWriter::BeginObject() {
    Separate();
    m_Out += '{';
    m_NeedComma = false;
}

void JsonWriter::EndObject() {
    m_Out += '}';
    m_NeedComma = true;
}

void JsonWriter::BeginArray() {
    Separate();
    m_Out += '[';
    m_NeedComma = false;
}

void JsonWriter::EndArray() {
    m_Out += ']';
    m_NeedComma = true;
}

void JsonWriter::Key(std::string_view key) {
    Separate();
    AppendEscaped(key);
    m_Out += ':';
    m_NeedComma = false;
}

void JsonWriter::String(std::string_view value) {
    Separate();
    AppendEscaped(value);
}

void JsonWriter::Int(std::int64_t value) {
    Separate();
    char buffer[24];
    // 24 characters hold every 64-bit value, so the conversion cannot fail.
    m_Out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void JsonWriter::Bool(bool value) {
    Separate();
    m_Out += value ? "true" : "false";
}

void JsonWriter::AppendEscaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    m_Out += '"';
    while (!text.empty()) {
        // Plain printable ASCII, nearly every name there is, goes over in one piece.
        std::size_t plain = 0;
        while (plain < text.size() && kPlainAscii[static_cast<unsigned char>(text[plain])]) {
            ++plain;
        }
        m_Out.append(text.data(), plain);
        text.remove_prefix(plain);
        if (text.empty()) {
            break;
        }
        auto c = static_cast<unsigned char>(text.front());
        if (c == '"' || c == '\\') {
            m_Out += '\\';
            m_Out += static_cast<char>(c);
            text.remove_prefix(1);
        } else if (c < 0x20) {
            m_Out += "\\u00";
            m_Out += kHex[c >> 4];
            m_Out += kHex[c & 0xF];
            text.remove_prefix(1);
        } else if (std::size_t length = Utf8SequenceLength(text); length > 0) {
            m_Out.append(text.data(), length);
            text.remove_prefix(length);
        } else {
            m_Out += "\\ufffd";
            text.remove_prefix(1);
        }
    }
    m_Out += '"';
}

}  // namespace mightmaze
