#include "formats/FormatSupport.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace hse::formats {

hsp::Status Refusal(const std::string& where, const std::string& what, int error) {
    hsp::Status s;
    s.error = error;
    s.message = where.empty() ? what : where + ": " + what;
    return s;
}

hsp::Status Build(int width, int height, const std::string& imagePath,
                  const std::vector<hsp::Hotspot>& hotspots, hsp::Order order,
                  const std::vector<std::string>& where, hsp::Document& out) {
    hsp::Document doc;
    hsp::Status s = hsp::Document::create(width, height, imagePath, hotspots, order, doc);
    if (!s.ok()) {
        if (s.hotspot >= 0 && std::size_t(s.hotspot) < where.size()) {
            // The library's message starts with "hotspot N, "; name the element instead.
            const std::string& m = s.message;
            const auto comma = m.find(", ");
            s.message = where[std::size_t(s.hotspot)] + ": " +
                        (comma == std::string::npos ? m : m.substr(comma + 2));
        }
        return s;
    }
    out = std::move(doc);
    return {};
}

void SuffixRepeatedNames(std::vector<hsp::Hotspot>& hotspots) {
    std::set<std::string> taken;
    for (const hsp::Hotspot& h : hotspots)
        taken.insert(h.name);
    std::set<std::string> seen;
    for (hsp::Hotspot& h : hotspots) {
        if (seen.insert(h.name).second)
            continue;
        for (int n = 2;; ++n) {
            std::string candidate = h.name + " " + std::to_string(n);
            if (!taken.count(candidate)) {
                taken.insert(candidate);
                seen.insert(candidate);
                h.name = std::move(candidate);
                break;
            }
        }
    }
}

std::vector<int> WinOrder(const std::vector<hsp::Hotspot>& hotspots) {
    std::vector<int> order;
    for (int i = 0; i < int(hotspots.size()); ++i) {
        const hsp::Hotspot& h = hotspots[std::size_t(i)];
        if (h.priority < 999 && h.points.size() >= 3)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return hotspots[std::size_t(a)].priority < hotspots[std::size_t(b)].priority;
    });
    return order;
}

std::string EscapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

std::string ToPoint(double x, double y, hsp::Point& out) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return "a coordinate is not a finite number";
    // The default rounding mode rounds half to even.
    const double rx = std::nearbyint(x), ry = std::nearbyint(y);
    if (rx < -32768 || rx > 32767 || ry < -32768 || ry > 32767) {
        const auto text = [](double v) {
            std::string t = std::to_string(v);
            t.erase(t.find_last_not_of('0') + 1);
            if (!t.empty() && t.back() == '.')
                t.pop_back();
            return t;
        };
        return "(" + text(x) + ", " + text(y) +
               ") lies outside the 16-bit range -32768..32767 a file holds";
    }
    out = {int32_t(rx), int32_t(ry)};
    return {};
}

}  // namespace hse::formats
