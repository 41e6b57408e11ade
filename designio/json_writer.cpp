/*
 * Turns text and simple values into JSON appended to a caller's string. Escaping is done by
 * WriteJsonString, which writes through a raw pointer into room measured beforehand;
 * AppendJsonString makes that room and trims what is left over. JsonWriter adds the punctuation
 * with one flag, separate_: openings and keys clear it, values and closings set it, and a comma
 * goes out before the next key, value or opening while it is set. Nesting is not tracked, so calls
 * must come in the order of the JSON text.
 */
#include "designio/json_writer.h"

#include <algorithm>
#include <array>

namespace dovrek::designio {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Bytes that cannot be copied as they are: control characters, the quote, the backslash,
// and every byte of a multi-byte sequence (checked for UTF-8).
constexpr std::array<bool, 256> kNeedsCare = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[std::size_t(c)] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    }
    return table;
}();

// The parameter is unsigned so that the index stays within 0 to 255; a plain char can be negative
// from 0x80 on.
bool NeedsCare(unsigned char c) {
    return kNeedsCare[c];
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 when there is none; then
// skip is the length of its longest valid beginning (at least 1), replaced as one unit.
std::size_t Utf8Length(std::string_view text, std::size_t i, std::size_t& skip) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left to the last branch: they could only begin an overlong form of an
    // ASCII character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Four leads narrow the second byte. After E0 and F0 the raised low end shuts out overlong
        // forms; after ED the lowered high end shuts out surrogates, and after F4 code points
        // above U+10FFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        skip = 1;
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        // The size is tested first, so a sequence cut off by the end of the text is never read
        // past it. For E2 82 followed by a quote the test fails at k = 2: skip is 2, both bytes
        // become one U+FFFD, and the quote is then handled by itself.
        if (i + k >= text.size() || byte(i + k) < lo || byte(i + k) > hi) {
            skip = k;
            return 0;
        }
    }
    return length;
}

}  // namespace

// Does no bounds check. The room suffices because a control character grows to at most six bytes
// and a malformed byte to three.
char* WriteJsonString(char* p, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    *p++ = '"';
    const char* in = text.data();
    const char* const end = in + text.size();
    while (in != end) {
        const auto c = static_cast<unsigned char>(*in);
        if (!NeedsCare(c)) {
            *p++ = *in++;
            continue;
        }
        if (c >= 0x80) {
            std::size_t skip = 0;
            const auto at = static_cast<std::size_t>(in - text.data());
            const std::size_t length = Utf8Length(text, at, skip);
            if (length > 0) {
                p = std::copy(in, in + length, p);
                in += length;
            } else {
                p = std::copy(kReplacement.begin(), kReplacement.end(), p);
                in += skip;
            }
            continue;
        }
        *p++ = '\\';
        switch (c) {
            case '"':
            case '\\':
                *p++ = static_cast<char>(c);
                break;
            case '\n':
                *p++ = 'n';
                break;
            case '\t':
                *p++ = 't';
                break;
            case '\r':
                *p++ = 'r';
                break;
            case '\b':
                *p++ = 'b';
                break;
            case '\f':
                *p++ = 'f';
                break;
            // Only control characters without a short escape get here, all below 0x20, so the
            // first two hex digits are zero: 0x1F ends in 001f.
            default:
                *p++ = 'u';
                *p++ = '0';
                *p++ = '0';
                *p++ = kHex[c >> 4];
                *p++ = kHex[c & 0xF];
        }
        ++in;
    }
    *p++ = '"';
    return p;
}

// text must not be a view into out, since the first resize may move the buffer it points to.
void AppendJsonString(std::string& out, std::string_view text) {
    const std::size_t old = out.size();
    // Room for the worst case, then a cut to what was written: "ab" asks for 14 bytes and keeps 4.
    out.resize(old + JsonStringBound(text.size()));
    char* const end = WriteJsonString(out.data() + old, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void AppendJsonStringOrNull(std::string& out, const std::string* text) {
    if (text == nullptr) {
        out += "null";
    } else {
        AppendJsonString(out, *text);
    }
}

void JsonWriter::Separate() {
    if (separate_) {
        out_ += ',';
    }
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    out_ += '{';
    separate_ = false;
    return *this;
}

// No Separate here, so no comma lands before the brace and an empty object comes out as {}.
JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    separate_ = true;
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    out_ += '[';
    separate_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    separate_ = true;
    return *this;
}

// The flag is cleared after the colon so that the value follows without a comma; the value sets it
// again for the next key.
JsonWriter& JsonWriter::Key(std::string_view key) {
    Separate();
    AppendJsonString(out_, key);
    out_ += ':';
    separate_ = false;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    return Value([&](std::string& out) { AppendJsonString(out, text); });
}

JsonWriter& JsonWriter::StringOrNull(const std::string* text) {
    return Value([&](std::string& out) { AppendJsonStringOrNull(out, text); });
}

JsonWriter& JsonWriter::Null() {
    return Raw("null");
}

JsonWriter& JsonWriter::Bool(bool value) {
    return Raw(value ? "true" : "false");
}

JsonWriter& JsonWriter::Int(long long value) {
    return Raw(std::to_string(value));
}

JsonWriter& JsonWriter::Raw(std::string_view json) {
    return Value([&](std::string& out) { out += json; });
}

}  // namespace dovrek::designio
