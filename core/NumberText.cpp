/*
 * Formats numbers as decimal text with a fixed count of significant digits and reads numbers back
 * from loosely written text, with rounding, 16-bit conversion and trimming helpers alongside.
 * SignedText lets to_chars round the digits in scientific form, then places the point itself.
 * TextValue strips blanks, rebuilds the number in the form from_chars reads and settles
 * out-of-range results by decimal magnitude. No state is shared between calls.
 */
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace hse {

namespace {

// Exponent suffix such as "E+07" or "E-300": a sign and at least two digits.
std::string ExponentText(int exponent) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < 2)
        digits.insert(0, 1, '0');
    return std::string("E") + (exponent < 0 ? '-' : '+') + digits;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// "&H1F" or "&O17" after the '&': the digits run as a 16-bit signed value when it fits 16
// bits, as a 32-bit signed one when it fits 32; leading zeros do not count. A run too long
// for 32 bits gives 0, as no integer type can hold it.
double RadixValue(std::string_view s, int radix) {
    // value is at most 0xFFFFFFFF before each multiply, so it cannot overflow 64 bits; once past
    // 32 bits it is reset, and the result is 0 whatever digits follow.
    uint64_t value = 0;
    bool tooLong = false;
    for (char c : s) {
        const bool digit = radix == 16 ? IsHexDigit(c) : (c >= '0' && c <= '7');
        if (!digit)
            break;
        value = value * radix + DigitValue(c);
        if (value > 0xFFFFFFFFu) {
            tooLong = true;
            value = 0;
        }
    }
    if (tooLong)
        return 0;
    // Example: &HFFFF is 65535, which fits 16 bits and reads as -1; &H10000 is 65536 and stays
    // 65536; &HFFFFFFFF reads as -1 through the 32-bit cast; &O17 is 15.
    if (value <= 0xFFFFu)
        return static_cast<int16_t>(static_cast<uint16_t>(value));
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string SignedText(double value, Precision precision) {
    if (std::isnan(value))
        return " NaN";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : " Inf";
    if (value == 0)
        return " 0";

    // With precisionDigits - 1 digits after the point, scientific to_chars rounds to exactly
    // precisionDigits significant digits, and a carry such as 9.9999999 to 1.000000e+01 already
    // shows in the exponent.
    const int precisionDigits = precision == Precision::Single ? 7 : 15;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, precisionDigits - 1);
    // buf holds "d.ddddddde+XX": collect the digits and the decimal exponent of the first one.
    std::string digits;
    const char* p = buf;
    for (; p != res.ptr && *p != 'e'; ++p)
        if (IsDigit(*p))
            digits += *p;
    int exponent = 0;
    if (p != res.ptr) {
        ++p;
        if (*p == '+')
            ++p;
        std::from_chars(p, res.ptr, exponent);
    }
    // Example: 1.0f / 3 gives "3.333333e-01", so digits "3333333" and exponent -1, which the
    // second branch below turns into " .3333333".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int n = static_cast<int>(digits.size());

    std::string text(1, value < 0 ? '-' : ' ');
    // Example: 1234.5 gives digits "12345" and exponent 3, so " 1234.5"; 5 gives digits "5", so "
    // 5"; 1E7 in single precision has exponent 7 and takes the exponent form " 1E+07".
    if (exponent >= 0 && exponent < precisionDigits) {
        if (n <= exponent + 1) {
            text += digits;
            text.append(exponent + 1 - n, '0');
        } else {
            text += digits.substr(0, exponent + 1);
            text += '.';
            text += digits.substr(exponent + 1);
        }
    } else if (exponent < 0 && exponent >= -4 && (-exponent - 1) + n <= precisionDigits) {
        text += '.';
        text.append(-exponent - 1, '0');
        text += digits;
    } else {
        text += digits[0];
        if (n > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += ExponentText(exponent);
    }
    return text;
}

std::string PlainText(long long value) {
    return std::to_string(value);
}

double TextValue(std::string_view text) {
    // Only blank, tab and line feed are removed; any other character, a carriage return included,
    // stops the reading where it stands.
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;

    if (!s.empty() && s[0] == '&') {
        if (s.size() >= 2 && (s[1] == 'H' || s[1] == 'h'))
            return RadixValue(std::string_view(s).substr(2), 16);
        if (s.size() >= 2 && (s[1] == 'O' || s[1] == 'o'))
            return RadixValue(std::string_view(s).substr(2), 8);
        return 0;
    }

    // The number is rebuilt in the form from_chars reads, which is independent of the locale.
    std::size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            number += '-';
        ++i;
    }
    std::string intDigits, fracDigits;
    while (i < s.size() && IsDigit(s[i]))
        intDigits += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            fracDigits += s[i++];
    }
    // Texts such as "", "-", "." or "abc" have no digits and give 0.
    if (intDigits.empty() && fracDigits.empty())
        return 0;
    number += intDigits.empty() ? "0" : intDigits;
    if (!fracDigits.empty())
        number += '.' + fracDigits;

    long long exponentValue = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            if (s[j] == '-')
                exponent += '-';
            ++j;
        }
        const std::size_t firstDigit = j;
        while (j < s.size() && IsDigit(s[j]))
            exponent += s[j++];
        // An E or D without digits is not part of the number, so "1E" reads as 1; D is written as
        // e for from_chars.
        if (j > firstDigit) {
            number += 'e' + exponent;
            const auto r =
                std::from_chars(exponent.data(), exponent.data() + exponent.size(), exponentValue);
            // An exponent too long for long long keeps only its sign for the magnitude test below.
            if (r.ec == std::errc::result_out_of_range)
                exponentValue = exponent[0] == '-' ? -100000 : 100000;
        }
    }

    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves value unchanged here, so the result is chosen from magnitude: the integer
    // digits after leading zeros, or minus the position of the first non-zero fraction digit. For
    // "5e400" the test is 1 + 400 > 0, infinity; for "0.001e-400", -2 - 400, zero.
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: tell which from the decimal magnitude.
        const std::size_t intStart = intDigits.find_first_not_of('0');
        long long magnitude = 0;
        if (intStart != std::string::npos)
            magnitude = static_cast<long long>(intDigits.size() - intStart);
        else
            magnitude = -static_cast<long long>(fracDigits.find_first_not_of('0'));
        const bool negative = number[0] == '-';
        if (magnitude + exponentValue > 0)
            value = negative ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity();
        else
            value = 0;
    }
    // No "-0": a zero reads as plain 0.
    return value == 0 ? 0.0 : value;
}

// Works from the floor, so negatives round the same way: -2.5 has floor -3 and fraction .5, and -3
// is odd, so the result is -2.
double RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

int ToInt16(double value, int16_t& out) {
    const double rounded = RoundHalfEven(value);
    if (std::isnan(rounded)) {
        out = 0;
        return ERR_OVERFLOW;
    }
    // Example: -32768.5 rounds to the even -32768 and fits; 32767.5 rounds to 32768, so out
    // becomes 32767 with ERR_OVERFLOW.
    if (rounded < -32768) {
        out = -32768;
        return ERR_OVERFLOW;
    }
    if (rounded > 32767) {
        out = 32767;
        return ERR_OVERFLOW;
    }
    out = static_cast<int16_t>(rounded);
    return 0;
}

std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace hse
