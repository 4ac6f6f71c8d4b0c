#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <hsp/hsp.hpp>

// Returns the Status of expr from the enclosing function when it is a failure.
#define HSE_RETURN_IF_FAILED(expr)    \
    do {                              \
        hsp::Status status_ = (expr); \
        if (!status_.ok())            \
            return status_;           \
    } while (false)

namespace hse::formats {

// Helpers the exchange formats share.

// A Status of ERR_INVALID_FORMAT (or the given error) with the message "where: what".
hsp::Status Refusal(const std::string& where, const std::string& what,
                    int error = hsp::ERR_INVALID_FORMAT);

// Builds the document from values; a value that does not fit the file is refused with the
// element it came from (where[i] names the element of hotspot i).
hsp::Status Build(int width, int height, const std::string& imagePath,
                  const std::vector<hsp::Hotspot>& hotspots, hsp::Order order,
                  const std::vector<std::string>& where, hsp::Document& out);

// Makes repeated names unique by appending " 2", " 3", ... to the later ones.
void SuffixRepeatedNames(std::vector<hsp::Hotspot>& hotspots);

// The hotspots in the order they win a pixel they share: priority, then table order; those
// that can never win (priority of 999 or more, fewer than three points) are left out.
std::vector<int> WinOrder(const std::vector<hsp::Hotspot>& hotspots);

// Text for an attribute value or element content of HTML and XML. Characters XML cannot
// carry (C0 controls other than tab, line feed and return) become U+FFFD.
std::string EscapeMarkup(std::string_view text);

// A point from coordinates as a format gives them, rounded half to even to whole pixels.
// Returns an empty text, or what is wrong: not a finite number, or outside the 16-bit range
// a file holds.
std::string ToPoint(double x, double y, hsp::Point& out);

}  // namespace hse::formats
