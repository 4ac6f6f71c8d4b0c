#include "core/AnsiText.h"

#include <algorithm>

#include <locale.h>
#include <wctype.h>

#include <array>
#include <optional>

namespace hse {

namespace {

constexpr unsigned char ESCAPE_BYTE = 0x81;
constexpr char32_t REPLACEMENT = 0xFFFD;
// What a 0x81 that starts no escape reads as: a private-use character that is written back
// as that single byte. (U+0081 itself cannot be that character: the earlier writer stored it
// escaped, and such files must keep reading as U+0081.)
constexpr char32_t LONE_ESCAPE_BYTE = 0xF781;

// Windows-1252 bytes 0x80..0x9F. Of the five bytes the code page leaves undefined, 0x8D,
// 0x8F, 0x90 and 0x9D stand for the control characters of the same number, and 0x81 for
// LONE_ESCAPE_BYTE.
constexpr std::array<char32_t, 32> CP1252_HIGH = {
    0x20AC, LONE_ESCAPE_BYTE, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030,           0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018,           0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122,           0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One character read from UTF-8 and the bytes it took.
struct Decoded {
    char32_t cp;
    std::size_t length;
    bool valid;
};

// One code point of UTF-8 at s[i]; a malformed or truncated sequence is one byte read as
// U+FFFD, so every byte of any input is accounted for.
Decoded DecodeUtf8(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80)
        return {b0, 1, true};
    std::size_t length = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;  // no overlong forms
        if (b0 == 0xED)
            hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return {REPLACEMENT, 1, false};
    }
    if (s.size() - i < length)
        return {REPLACEMENT, 1, false};
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF))
            return {REPLACEMENT, 1, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, length, true};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The single Windows-1252 byte for cp, if there is one. U+0081 has none (0x81 is the escape
// byte and LONE_ESCAPE_BYTE's), so that character is always escaped.
std::optional<unsigned char> AnsiByte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    if (cp == ESCAPE_BYTE)
        return std::nullopt;
    for (std::size_t k = 0; k < CP1252_HIGH.size(); ++k)
        if (CP1252_HIGH[k] == cp)
            return static_cast<unsigned char>(0x80 + k);
    return std::nullopt;
}

std::size_t Utf8Length(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Bytes the character takes in a field.
std::size_t EncodedLength(char32_t cp) {
    return AnsiByte(cp) ? 1 : 1 + Utf8Length(cp);
}

void AppendEncoded(std::string& out, char32_t cp) {
    if (const auto b = AnsiByte(cp)) {
        out += static_cast<char>(*b);
    } else {
        out += static_cast<char>(ESCAPE_BYTE);
        AppendUtf8(out, cp);
    }
}

// Walks the characters of utf8 that fit a field of `bytes` bytes, stopping before the first
// one that would not fit; trailing blanks never count, since the field is blank-padded anyway.
template <class F>
void ForEachFittingChar(std::string_view utf8, std::size_t maxChars, std::size_t bytes, F&& f) {
    std::size_t used = 0;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size() && chars < maxChars;) {
        const Decoded d = DecodeUtf8(utf8, i);
        if (d.cp == ' ') {
            ++used;
        } else {
            const std::size_t needed = used + EncodedLength(d.cp);
            if (needed > bytes)
                break;
            used = needed;
        }
        f(d.cp);
        ++chars;
        i += d.length;
    }
}

locale_t Utf8Locale() {
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "C.utf8", locale_t(0));
        return l;
    }();
    return locale;
}

char32_t UpperChar(char32_t cp) {
    if (const locale_t l = Utf8Locale())
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), l));
    // Without a UTF-8 locale only ASCII letters change.
    return (cp >= 'a' && cp <= 'z') ? cp - 'a' + 'A' : cp;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::size_t CharCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i += DecodeUtf8(utf8, i).length)
        ++count;
    return count;
}

std::string FixedField(std::string_view utf8, std::size_t chars) {
    // Defined as what a field gives back, so that it holds for every text. Beyond cutting,
    // this matters for one kind of text no file reads as: LONE_ESCAPE_BYTE followed by
    // characters whose bytes spell an escape; it reads back as the escaped character.
    return DecodeAnsiField(EncodeAnsiField(utf8, chars), chars);
}

std::string EncodeAnsiField(std::string_view utf8, std::size_t width) {
    // ASCII, the usual content, is its own encoding, a byte a character.
    if (IsAscii(utf8)) {
        std::string out(utf8.substr(0, width));
        out.resize(width, ' ');
        return out;
    }
    std::string out;
    ForEachFittingChar(utf8, width, width, [&](char32_t cp) { AppendEncoded(out, cp); });
    // Anything past the width is trailing blanks.
    out.resize(width, ' ');
    return out;
}

std::string DecodeAnsiField(std::string_view bytes, std::size_t chars) {
    // ASCII, the usual content, decodes to itself.
    const std::string_view head = bytes.substr(0, chars);
    if (IsAscii(head)) {
        std::string out;
        out.reserve(chars);
        out.append(head);
        out.append(chars - head.size(), ' ');
        return out;
    }
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes.size() && count < chars; ++count) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == ESCAPE_BYTE && i + 1 < bytes.size()) {
            const Decoded d = DecodeUtf8(bytes, i + 1);
            // Only what the writer escapes counts as an escape; anything else after 0x81 is
            // text of its own.
            if (d.valid && !AnsiByte(d.cp)) {
                AppendUtf8(out, d.cp);
                i += 1 + d.length;
                continue;
            }
        }
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? CP1252_HIGH[b - 0x80] : char32_t(b));
        ++i;
    }
    out.append(chars - count, ' ');
    return out;
}

std::string UpperCase(std::string_view utf8) {
    // In ASCII only the letters a to z have capitals.
    if (IsAscii(utf8)) {
        std::string out(utf8);
        for (char& c : out)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return out;
    }
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeUtf8(utf8, i);
        AppendUtf8(out, UpperChar(d.cp));
        i += d.length;
    }
    return out;
}

}  // namespace hse
