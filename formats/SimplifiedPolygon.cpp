#include "formats/SimplifiedPolygon.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/HotSpotTypes.h"

namespace hse {

double LargestError(const SimplifiedPolygons& simplified) {
    double largest = 0;
    for (const SimplifiedPolygon& p : simplified)
        largest = std::max(largest, p.error);
    // Up to the next tenth; the allowance keeps a tenth the sums land a hair above, such as
    // 0.30000000000000004, from becoming 0.4 (and would make no error -0.0).
    return std::max(0.0, std::ceil(largest * 10 - 1e-9) / 10);
}

std::string SimplificationSummary(const SimplifiedPolygons& simplified) {
    std::size_t most = 0;
    for (const SimplifiedPolygon& p : simplified)
        most = std::max(most, p.points.size());
    // Written the same way in any locale.
    char digits[32];
    const std::string error(digits,
                            std::to_chars(digits, digits + sizeof digits, LargestError(simplified),
                                          std::chars_format::fixed, 1)
                                .ptr);
    const std::size_t n = simplified.size();
    return std::to_string(n) + (n == 1 ? " polygon of " : " polygons of up to ") +
           std::to_string(most) + " points to " + std::to_string(MAX_POINTS) + " points, within " +
           error + " px";
}

}  // namespace hse
