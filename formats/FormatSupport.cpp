#include "formats/FormatSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>
#include <unordered_set>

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
    std::unordered_set<std::string> taken(hotspots.size());
    for (const hsp::Hotspot& h : hotspots)
        taken.insert(h.name);
    std::unordered_set<std::string> seen(hotspots.size());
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
    return hsp::winOrder(hotspots);
}

std::string EscapeMarkup(std::string_view text) {
    std::string out;
    AppendMarkup(out, text);
    return out;
}

void AppendMarkup(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size());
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
}

namespace {

// A pair takes at most 25 characters ("[-2147483648,-2147483648]"), its separator one more.
// AppendPoints takes that much room for each point while it writes them.
constexpr std::size_t MAX_PAIR_CHARS = 26;

}  // namespace

void AppendPoints(std::string& out, const std::vector<hsp::Point>& points, PointList list) {
    const bool brackets = list == PointList::JsonPairs;
    const char between = list == PointList::SvgPoints ? ' ' : ',';
    const std::size_t start = out.size();
    out.resize(start + points.size() * MAX_PAIR_CHARS);
    char* p = out.data() + start;
    char* const end = out.data() + out.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i)
            *p++ = between;
        if (brackets)
            *p++ = '[';
        p = std::to_chars(p, end, points[i].x).ptr;
        *p++ = ',';
        p = std::to_chars(p, end, points[i].y).ptr;
        if (brackets)
            *p++ = ']';
    }
    out.resize(std::size_t(p - out.data()));
}

void ReserveText(std::string& out, const std::vector<hsp::Hotspot>& hotspots, PointList list,
                 std::size_t markup) {
    // Pairs of four-digit coordinates with their separator, and names with a few escapes.
    const std::size_t pair = list == PointList::JsonPairs ? 12 : 10;
    std::size_t size = out.size(), longest = 0;
    for (const hsp::Hotspot& h : hotspots) {
        size += markup + 2 * h.name.size() + pair * h.points.size();
        longest = std::max(longest, h.points.size());
    }
    // And the room AppendPoints takes while it writes the longest list, so that writing the
    // last hotspot does not outgrow the block.
    out.reserve(size + longest * MAX_PAIR_CHARS);
}

void RunTogether(const std::function<void()>& first, const std::function<void()>& second) {
    std::thread other;
    try {
        other = std::thread(second);
    } catch (const std::system_error&) {
        first();
        second();
        return;
    }
    first();
    other.join();
}

std::string ToPoint(double x, double y, hsp::Point& out) {
    if (ToPixel(x, out.x) && ToPixel(y, out.y))
        return {};
    if (!std::isfinite(x) || !std::isfinite(y))
        return "a coordinate is not a finite number";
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

hsp::Status ParseJson(std::string_view text, nlohmann::json& root) {
    // nlohmann's reader takes a NUL byte for the end of the text, and would read what stands
    // before one as the whole file.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::string_view before = text.substr(0, nul);
        const std::size_t lineStart = before.rfind('\n') + 1;  // 0 on the first line
        return Refusal("", "parse error at line " +
                               std::to_string(1 + std::count(before.begin(), before.end(), '\n')) +
                               ", column " + std::to_string(nul - lineStart + 1) +
                               ": a NUL byte, which JSON text never holds");
    }
    try {
        root = nlohmann::json::parse(text.begin(), text.end());
        return {};
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number beyond a double (out_of_range). nlohmann's text reads
        // "[json.exception.parse_error.101] parse error at line 3, ...".
        std::string what = e.what();
        if (const auto at = what.find("] "); at != std::string::npos)
            what = what.substr(at + 2);
        return Refusal("", what);
    }
}

}  // namespace hse::formats
