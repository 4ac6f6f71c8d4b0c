#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hse {

// How many significant digits SignedText keeps: 7 for single-precision values, 15 for double.
enum class Precision { Single, Double };

// A number as decimal text: one leading blank when not negative, "-" when negative; rounded to
// the precision's significant digits; trailing zeros after the point dropped; no point for a
// whole value; no 0 before the point between -1 and 1 (".25"); an exponent form ("1E+16",
// "-1.5E-07") for values too large or too small for those digits.
// SignedText(5) == " 5", SignedText(-0.5) == "-.5", SignedText(1.0f / 3) == " .3333333".
std::string SignedText(double value, Precision precision = Precision::Single);

// A whole number as decimal text without a leading blank: PlainText(12) == "12".
std::string PlainText(long long value);

// The numeric value at the start of a text. Blanks, tabs and line feeds are skipped anywhere
// ("1 2" is 12); an optional sign, digits, a decimal point and digits, and an exponent (E or D)
// are read; reading stops at the first character that cannot continue the number; "&H" and
// "&O" introduce hexadecimal and octal numbers; a text that starts with no number gives 0.
double TextValue(std::string_view text);

// Rounds to the nearest whole value, ties to even (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// The overflow error number of a 16-bit conversion.
inline constexpr int ERR_OVERFLOW = 6;

// Rounds half to even and stores the result in `out`. Returns 0, or ERR_OVERFLOW when the
// rounded value lies outside -32768..32767; `out` is then clamped into that range.
int ToInt16(double value, int16_t& out);

// Removes leading and trailing blanks (the space character only; tabs stay).
std::string Trim(std::string_view text);

}  // namespace hse
