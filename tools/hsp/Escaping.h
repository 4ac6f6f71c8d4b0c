#pragma once

#include <string>
#include <string_view>

namespace hse::cli {

// Text from files (names, image paths, file names, input lines) made safe for the tool's
// output, where a tab separates fields and a line feed ends a record.

// Appends text as one field of a tab-separated line: a tab, line feed, carriage return and
// backslash become \t, \n, \r and \\; every other control character becomes \x and two hex
// digits per byte: C0 controls and DEL (\x1b, \x7f), and the C1 controls U+0080..U+009F as
// their two UTF-8 bytes (\xc2\x9b). Everything else, UTF-8 included, is kept as it is, so the
// original is restored by undoing these escapes.
void AppendField(std::string& out, std::string_view text);
std::string Field(std::string_view text);

// Appends text as a JSON string, quotes included: " and \ escaped, control characters
// (C0, DEL, C1) as \n, \t, \r, \b, \f or \u00XX. A byte that is not part of valid UTF-8
// (only a file name given on the command line can hold one) becomes U+FFFD, as a JSON
// document is UTF-8 throughout.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace hse::cli
