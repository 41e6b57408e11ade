#include "designio/json_writer.h"

#include <algorithm>

namespace dovrek::designio {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool NeedsCare(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 when there is none; then
// skip is the length of its longest valid beginning (at least 1), replaced as one unit.
std::size_t Utf8Length(std::string_view text, std::size_t i, std::size_t& skip) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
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
        if (i + k >= text.size() || byte(i + k) < lo || byte(i + k) > hi) {
            skip = k;
            return 0;
        }
    }
    return length;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto plain =
            std::find_if(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                         [](char c) { return NeedsCare(static_cast<unsigned char>(c)); });
        const auto stop = static_cast<std::size_t>(plain - text.begin());
        out.append(text, i, stop - i);
        i = stop;
        if (i == text.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t skip = 0;
            const std::size_t length = Utf8Length(text, i, skip);
            if (length > 0) {
                out.append(text, i, length);
                i += length;
            } else {
                out += kReplacement;
                i += skip;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            }
        }
        ++i;
    }
    out += '"';
}

void AppendJsonStringOrNull(std::string& out, const std::string* text) {
    if (text == nullptr) {
        out += "null";
    } else {
        AppendJsonString(out, *text);
    }
}

}  // namespace dovrek::designio
