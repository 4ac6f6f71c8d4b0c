/*
 * Helpers the format readers and writers share: refusals that name the offending element, document
 * building, and fitting over-long polygons. They also make repeated names unique, escape text for
 * markup and percent encoding, write point lists, check and repair UTF-8, and convert coordinates
 * to pixels. Writers call ReserveText once before writing their hotspots, so that each
 * AppendPoints call, which briefly grows the string by its worst case, stays within that one
 * block.
 */
#include "formats/FormatSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "core/HotSpotTypes.h"
#include "core/HotSpotValues.h"
#include "core/Simplify.h"

namespace hse::formats {

// An empty where leaves the message as just what, with no ": " prefix.
hsp::Status Refusal(const std::string& where, const std::string& what, int error) {
    hsp::Status s;
    s.error = error;
    s.message = where.empty() ? what : where + ": " + what;
    return s;
}

hsp::Status Build(int width, int height, const std::string& imagePath,
                  const std::vector<hsp::Hotspot>& hotspots, hsp::Order order,
                  const std::vector<std::string>& where, HotSpotDocument& out) {
    // Builds into a local document and moves it to out only on success, so a failed build leaves
    // out as it was.
    HotSpotDocument doc;
    hsp::Status s = BuildHotSpotDocument(width, height, imagePath, hotspots, order, doc);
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

void SimplifyLongPolygon(std::vector<hsp::Point>& points, Closing closing, hsp::Status refusal,
                         SimplifiedPolygons& simplified) {
    // Decided before points is swapped away, because afterwards points holds the simplified
    // outline.
    const bool closed =
        closing == Closing::Closed || (!points.empty() && points.front() == points.back());
    std::vector<HSPoint> outline(points.size());
    std::transform(points.begin(), points.end(), outline.begin(), [](const hsp::Point& p) {
        return HSPoint{p.x, p.y};
    });
    const SimplifiedOutline fitted = SimplifyOutline(outline, MAX_POINTS);
    SimplifiedPolygon& listed = simplified.emplace_back();
    listed.error = fitted.error;
    listed.refusal = std::move(refusal);
    // The listed entry keeps the original points; points is then refilled with the fitted outline.
    listed.points.swap(points);
    points.clear();
    points.reserve(fitted.points.size() + 1);
    for (const HSPoint& p : fitted.points)
        points.push_back({p.X, p.Y});
    if (closed && !points.empty())
        points.push_back(points.front());
}

void SuffixRepeatedNames(std::vector<hsp::Hotspot>& hotspots, const std::vector<bool>& kept) {
    // Holds every incoming name, so a suffix never matches any name in the list, including names
    // further down.
    std::unordered_set<std::string> taken(hotspots.size());
    for (const hsp::Hotspot& h : hotspots)
        taken.insert(h.name);
    std::unordered_set<std::string> seen(hotspots.size());
    for (std::size_t i = 0; i < hotspots.size(); ++i) {
        hsp::Hotspot& h = hotspots[i];
        // seen.insert always runs first, so kept names also count as seen. For "A", "A", "A 2",
        // the second "A" skips "A 2" because that name is taken and becomes "A 3".
        if (seen.insert(h.name).second || (i < kept.size() && kept[i]))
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
    return hse::WinOrder(hotspots);
}

// Only bytes below 0x20 count, apart from tab, line feed and return; bytes from 0x7F up pass.
bool MarkupCarries(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
}

void AppendPercentEncoded(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A tab becomes "%09" and "%" becomes "%25", with uppercase hex digits. Bytes from 0x80 up
        // pass unchanged, so UTF-8 stays intact.
        if (byte < 0x20 || c == '%') {
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 15];
        } else {
            out += c;
        }
    }
}

std::string PercentDecoded(std::string_view text) {
    const auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Any valid %XX is decoded, not only the ones AppendPercentEncoded writes: "%41" gives
        // "A". A "%" with fewer than two hex digits after it is copied as it is.
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            out += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EscapeMarkup(std::string_view text) {
    std::string out;
    AppendMarkup(out, text);
    return out;
}

void AppendMarkup(std::string& out, std::string_view text) {
    // Reserves at least one byte per input byte; escapes that are longer still grow the string.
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
            // As references, so that no parser folds them into blanks or line feeds.
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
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

// Grows out by the worst case of 26 bytes per point and writes digits straight into it with
// to_chars. It then cuts the string back to what was written. For SvgPoints, (1,2),(3,4) gives
// "1,2 3,4".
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
        // For markup 120, a five-byte name and ten HtmlCoords points, this adds 120 + 10 + 100 =
        // 230 bytes.
        size += markup + 2 * h.name.size() + pair * h.points.size();
        longest = std::max(longest, h.points.size());
    }
    // And the room AppendPoints takes while it writes the longest list, so that writing the
    // last hotspot does not outgrow the block.
    out.reserve(size + longest * MAX_PAIR_CHARS);
}

namespace {

// The length of the UTF-8 character at p (before end), or 0 when none starts there.
std::size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
    // Bytes below 0x80 are one-byte characters; a continuation byte or another invalid lead byte
    // gives 0.
    const unsigned c = *p;
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
    // C0 and C1 are left out because they can only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 2;
        // The limits on the second byte rule out overlong forms after E0 and F0, surrogates after
        // ED, and code points past U+10FFFF after F4.
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 3;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A character of n+1 bytes needs n more bytes before end.
    if (std::size_t(end - p) <= n || p[1] < lo || p[1] > hi)
        return 0;
    for (std::size_t k = 2; k <= n; ++k)
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    return n + 1;
}

}  // namespace

// An empty text is valid.
bool ValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const std::size_t n = Utf8Length(p, end);
        if (n == 0)
            return false;
        p += n;
    }
    return true;
}

std::string RepairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const std::size_t n = Utf8Length(p, end);
        // Each bad byte is replaced on its own: a cut-off E2 82 becomes two U+FFFD, since 82
        // cannot start a character.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++p;
        } else {
            out.append(reinterpret_cast<const char*>(p), n);
            p += n;
        }
    }
    return out;
}

// ToPixel stops at the first failure, so out.x may already be set when the y coordinate fails.
std::string ToPoint(double x, double y, hsp::Point& out) {
    if (ToPixel(x, out.x) && ToPixel(y, out.y))
        return {};
    if (!std::isfinite(x) || !std::isfinite(y))
        return "a coordinate is not a finite number";
    // to_string gives six decimals; stripping trailing zeros and then a trailing point turns
    // 40000.500000 into 40000.5 and 40000.000000 into 40000.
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

}  // namespace hse::formats
