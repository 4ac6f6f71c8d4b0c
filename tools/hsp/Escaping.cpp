/*
 * Escapes text for two kinds of output. AppendField and Field make a one-line field in which tab,
 * newline, carriage return, backslash and each C0, DEL or C1 control become backslash escapes,
 * while other bytes pass through unchecked. AppendJsonString makes a quoted JSON string: it checks
 * UTF-8 with SequenceLength, keeps valid sequences and replaces each byte that starts none with
 * U+FFFD.
 */
#include "Escaping.h"

#include <cstdint>

namespace hse::cli {

namespace {

constexpr char HEX[] = "0123456789abcdef";

// Writes the prefix and then two lowercase hex digits, high nibble first: 0x1b gives "1b".
void AppendHexByte(std::string& out, const char* prefix, unsigned char byte) {
    out += prefix;
    out += HEX[byte >> 4];
    out += HEX[byte & 0xf];
}

// The length of the valid UTF-8 sequence at text[i], or 0 when the byte there starts none
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    uint32_t code;
    // Leads 0x80..0xc1 (continuation bytes and the overlong two-byte leads) and 0xf5..0xff start
    // no sequence and fall to the final else.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (at(i + k) & 0x3f);
    }
    // E0 80 80 decodes to 0 and is overlong; ED A0 80 gives 0xD800, a surrogate; F4 90 80 80 gives
    // 0x110000, past the range.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return overlong || surrogate || code > 0x10ffff ? 0 : length;
}

// Whether the bytes at text[i] are a C1 control (U+0080..U+009F in UTF-8).
bool IsC1(std::string_view text, std::size_t i) {
    // U+0080..U+009F are exactly C2 80..C2 9F in UTF-8, so two bytes identify them.
    return static_cast<unsigned char>(text[i]) == 0xc2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

}  // namespace

void AppendField(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\t':
                out += "\\t";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            default:
                break;
        }
        if (c < 0x20 || c == 0x7f) {
            AppendHexByte(out, "\\x", c);
        } else if (IsC1(text, i)) {
            AppendHexByte(out, "\\x", c);
            AppendHexByte(out, "\\x", static_cast<unsigned char>(text[++i]));
        } else {
            out += char(c);
        }
    }
}

std::string Field(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendField(out, text);
    return out;
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(text, i);
        // Each bad byte gets its own replacement and decoding resumes at the next byte, so E0 80
        // 80 yields three U+FFFD.
        if (length == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (length > 1) {
            if (IsC1(text, i))
                AppendHexByte(out, "\\u00", static_cast<unsigned char>(text[i + 1]));
            else
                out.append(text.substr(i, length));
            i += length;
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
            default:
                if (c < 0x20 || c == 0x7f)
                    AppendHexByte(out, "\\u00", c);
                else
                    out += char(c);
        }
        ++i;
    }
    out += '"';
}

}  // namespace hse::cli
