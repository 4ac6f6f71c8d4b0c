#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hse {

// Text in memory is UTF-8; a "character" is one Unicode code point. Text fields of hotspot
// files are fixed-width, one byte per character in Windows-1252, so files made on Windows
// read right. A character that Windows-1252 cannot hold is written as the byte 0x81 (which
// Windows-1252 leaves undefined) followed by the character's UTF-8 bytes; the reader turns
// such a run back into the character. The other bytes Windows-1252 leaves undefined read as
// characters that are written back as those bytes: 0x8D, 0x8F, 0x90 and 0x9D as the control
// characters of the same number, and a 0x81 that starts no such run as the private-use
// character U+F781. So every field's bytes, whatever they are, read and save back unchanged,
// and every text reads back as FixedField gives it.

// Number of characters (code points) in UTF-8 text.
std::size_t CharCount(std::string_view utf8);

// The text cut or blank-padded on the right to exactly `chars` characters, cut further where
// needed so that its encoded form, without the trailing blanks, fits a field of `chars` bytes.
// What FixedField returns is what a save and a later read give back.
std::string FixedField(std::string_view utf8, std::size_t chars);

// The encoded field: exactly `width` bytes, blank-padded; never splits a character.
std::string EncodeAnsiField(std::string_view utf8, std::size_t width);

// Decodes a field's bytes and blank-pads the text to `chars` characters.
std::string DecodeAnsiField(std::string_view bytes, std::size_t chars);

// Upper-cased text (Unicode simple case mapping), for comparing names in table order.
std::string UpperCase(std::string_view utf8);

}  // namespace hse
