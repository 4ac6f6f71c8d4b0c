#include "formats/HtmlMapFormat.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>

#include "formats/FormatSupport.h"

namespace hse {

using formats::EscapeMarkup;
using formats::Refusal;

namespace {

constexpr const char* MAP_NAME = "hotspots";

// A list of numbers as browsers read coords: separated by commas, blanks or semicolons.
bool ParseNumbers(std::string_view text, std::vector<double>& out, std::string& bad) {
    static constexpr auto SEPARATORS = [] {
        std::array<bool, 256> table{};
        for (const unsigned char c : {',', ';', ' ', '\t', '\n', '\r', '\f'})
            table[c] = true;
        return table;
    }();
    const auto separator = [](char c) { return SEPARATORS[static_cast<unsigned char>(c)]; };
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (separator(*p)) {
            ++p;
            continue;
        }
        // Most coords are whole numbers of a few digits: those are read in this one pass.
        const bool negative = *p == '-';
        const char* const digits = p + negative;
        const char* q = digits;
        uint32_t whole = 0;  // wraps past nine digits, which go the slow way below
        for (unsigned d; q < end && (d = unsigned(*q - '0')) < 10; ++q)
            whole = whole * 10 + d;
        if (std::size_t(q - digits) - 1 < 9 && (q == end || separator(*q))) {
            out.push_back(negative ? -double(whole) : double(whole));
            p = q;
            continue;
        }
        // Anything else up to the next separator is read as a decimal number.
        const char* tokenEnd = p;
        while (tokenEnd < end && !separator(*tokenEnd))
            ++tokenEnd;
        double v = 0;
        const auto [stop, error] = std::from_chars(p, tokenEnd, v);
        if (error != std::errc() || stop != tokenEnd || !std::isfinite(v)) {
            // from_chars takes no leading '+'; strtod does.
            const std::string copy(p, tokenEnd);
            char* copyStop = nullptr;
            v = std::strtod(copy.c_str(), &copyStop);
            if (copyStop != copy.c_str() + copy.size() || !std::isfinite(v)) {
                bad = copy;
                return false;
            }
        }
        out.push_back(v);
        p = tokenEnd;
    }
    return true;
}

bool ParseWhole(const std::optional<std::string>& text, long long& out) {
    if (!text || text->empty())
        return false;
    const std::string copy(*text);
    char* end = nullptr;
    out = std::strtoll(copy.c_str(), &end, 10);
    return *end == '\0';
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// An <area>'s attributes as the page gives them, with the line the element starts on.
struct AreaText {
    std::size_t line = 0;
    std::optional<std::string> shape, coords, alt, title, id, priority, name, order;
};

// Makes the hotspot of the area k (counting from 0), or refuses it; `at` names the element.
// c is room for the coords, kept from one area to the next. A poly of more points than a record
// holds is refused, or simplified and listed where simplified is given.
hsp::Status ReadArea(const AreaText& t, std::size_t k, std::vector<double>& c, hsp::Hotspot& h,
                     std::string& at, SimplifiedPolygons* simplified) {
    at = "line " + std::to_string(t.line) + ", <area> " + std::to_string(k + 1);
    const auto shapeText = t.shape;
    const std::string shape = Lower(shapeText.value_or("rect"));
    c.clear();
    std::string bad;
    if (!ParseNumbers(t.coords.value_or(""), c, bad))
        return Refusal(at, "coords holds \"" + bad + "\", which is not a number");

    std::string problem;
    // Adds a point in pixels, or notes what is wrong with it. The usual point needs no
    // message, so ToPoint is asked only for one that fails; the pixels stay in registers.
    const auto add = [&](double x, double y) {
        int32_t px = 0, py = 0;
        if (!formats::ToPixel(x, px) || !formats::ToPixel(y, py)) {
            hsp::Point p;
            problem = formats::ToPoint(x, y, p);
            return false;
        }
        h.points.push_back({px, py});
        return true;
    };
    bool added = true;
    std::optional<hsp::Status> tooLong;
    if (shape == "poly" || shape == "polygon") {
        if (c.size() % 2 != 0)
            return Refusal(at, "coords of a poly holds an odd number of values (" +
                                   std::to_string(c.size()) + ")");
        if (c.size() < 6)
            return Refusal(at, "a poly needs at least three points, coords has " +
                                   std::to_string(c.size() / 2));
        if (c.size() / 2 > std::size_t(MAX_RECORD_POINTS)) {
            tooLong = Refusal(
                at, std::to_string(c.size() / 2) + " points are more than the 101 a record holds",
                hsp::ERR_INDEX_OUT_OF_RANGE);
            if (!simplified)
                return *tooLong;
        }
        h.points.reserve(c.size() / 2);
        for (std::size_t j = 0; added && j < c.size(); j += 2)
            added = add(c[j], c[j + 1]);
    } else if (shape == "rect" || shape == "rectangle") {
        if (c.size() != 4)
            return Refusal(at, "a rect needs four coords (left, top, right, bottom), not " +
                                   std::to_string(c.size()));
        added = add(c[0], c[1]) && add(c[2], c[1]) && add(c[2], c[3]) && add(c[0], c[3]) &&
                add(c[0], c[1]);
    } else if (shape == "circle" || shape == "circ") {
        if (c.size() != 3)
            return Refusal(
                at, "a circle needs three coords (x, y, radius), not " + std::to_string(c.size()));
        if (c[2] <= 0)
            return Refusal(at, "a circle's radius must be above 0");
        const int n = CircleVertices(c[2]);
        for (int j = 0; added && j <= n; ++j) {
            const double a = 2 * M_PI * (j % n) / n;  // the last closes the outline
            added = add(c[0] + c[2] * std::cos(a), c[1] + c[2] * std::sin(a));
        }
    } else {
        return Refusal(
            at, "shape \"" + std::string(*shapeText) + "\" is not one of poly, rect and circle");
    }
    if (!added)
        return Refusal(at + ", point " + std::to_string(h.points.size() + 1), problem,
                       hsp::ERR_OVERFLOW);
    if (tooLong)
        formats::SimplifyLongPolygon(h.points, formats::Closing::AsGiven, std::move(*tooLong),
                                     *simplified);
    const std::string alt = t.alt.value_or(""), title = t.title.value_or("");
    h.name = t.name           ? formats::PercentDecoded(*t.name)
             : !alt.empty()   ? alt
             : !title.empty() ? title
                              : "area " + std::to_string(k + 1);
    long long value = 0;
    const auto idText = t.id;
    if (idText && !ParseWhole(idText, value))
        return Refusal(at, "data-id \"" + std::string(*idText) + "\" is not a whole number");
    h.id = idText ? int(std::clamp<long long>(value, INT32_MIN, INT32_MAX)) : 0;
    const auto priorityText = t.priority;
    if (priorityText && !ParseWhole(priorityText, value))
        return Refusal(
            at, "data-priority \"" + std::string(*priorityText) + "\" is not a whole number");
    // Without a priority, the first area wins, as in a browser.
    h.priority = priorityText ? int(std::clamp<long long>(value, INT32_MIN, INT32_MAX))
                              : int(std::min<std::size_t>(k + 1, 998));
    if (!priorityText && k + 1 > 998)
        return Refusal(at,
                       "more than 998 areas without data-priority cannot keep the "
                       "browser's order of wins");
    return {};
}

// What the reader takes from a page: the areas of its first <map>, and the <img> elements that
// name a map, read by libxml2's HTML parser as events (no tree is built).
class PageReader {
public:
    static constexpr std::size_t MAX_DEPTH = 512;

    struct Image {
        std::string usemap;
        std::optional<std::string> src, path, width, height;
    };

    // Reads the page; false when the parser could not be set up.
    bool read(std::string_view page) {
        page_ = page;
        if (page.size() > std::size_t(INT_MAX))
            return false;
        if (page.empty())  // the parser makes no context for nothing; there is no map in it
            return true;
        const std::unique_ptr<htmlParserCtxt, void (*)(htmlParserCtxtPtr)> context(
            htmlCreateMemoryParserCtxt(page.data(), int(page.size())), &htmlFreeParserCtxt);
        if (!context || !context->sax)
            return false;
        context_ = context.get();
        // The parser's own handlers would build a tree; these take only what the reader needs.
        htmlSAXHandler& sax = *context->sax;
        std::memset(&sax, 0, sizeof sax);
        sax.startElement = &PageReader::started;
        sax.endElement = &PageReader::ended;
        sax.characters = &PageReader::text;
        sax.ignorableWhitespace = &PageReader::text;
        sax.cdataBlock = &PageReader::text;
        sax.warning = &PageReader::ignore;
        sax.error = &PageReader::ignore;
        sax.fatalError = &PageReader::ignore;
        sax.initialized = XML_SAX2_MAGIC;
        sax.serror = &PageReader::ignoreStructured;
        context->userData = this;
        // The page is UTF-8 whatever it declares; nothing is fetched.
        htmlCtxtUseOptions(context.get(), HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC |
                                              HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
        xmlSwitchEncoding(context.get(), XML_CHAR_ENCODING_UTF8);
        htmlParseDocument(context.get());
        context_ = nullptr;
        return !outOfMemory_;
    }

    bool outOfMemory() const { return outOfMemory_; }
    // The line of the element below MAX_DEPTH levels of nesting where the parse stopped, or 0.
    std::size_t tooDeep() const { return tooDeep_; }
    bool hasMap() const { return mapSeen_; }
    const std::optional<std::string>& mapName() const { return mapName_; }
    std::vector<AreaText>& areas() { return areas_; }
    const std::vector<Image>& images() const { return images_; }

private:
    static PageReader& Of(void* context) { return *static_cast<PageReader*>(context); }

    static std::optional<std::string> Attribute(const xmlChar** attributes, const char* name) {
        for (const xmlChar** a = attributes; a && a[0]; a += 2)
            if (std::strcmp(reinterpret_cast<const char*>(a[0]), name) == 0)
                return std::string(a[1] ? reinterpret_cast<const char*>(a[1]) : "");
        return std::nullopt;
    }

    // Elements whose content a browser reads as text: what they hold is no <area> or <img>.
    static bool HoldsText(const char* name) {
        for (const char* t : {"textarea", "title", "xmp", "iframe", "noembed", "noframes",
                              "plaintext", "script", "style"})
            if (std::strcmp(name, t) == 0)
                return true;
        return false;
    }

    static void started(void* context, const xmlChar* tag, const xmlChar** attributes) {
        PageReader& r = Of(context);
        try {
            r.start(reinterpret_cast<const char*>(tag), attributes);
        } catch (const std::bad_alloc&) {
            r.stop(true);
        }
    }
    static void ended(void* context, const xmlChar*) {
        PageReader& r = Of(context);
        if (r.depth_ == 0)
            return;
        if (r.depth_ == r.mapDepth_)
            r.mapDepth_ = 0;
        if (r.depth_ == r.textDepth_)
            r.textDepth_ = 0;
        --r.depth_;
    }
    static void text(void* context, const xmlChar*, int) {
        PageReader& r = Of(context);
        // Text is one level below its element.
        if (r.depth_ + 1 > MAX_DEPTH && !r.tooDeep_) {
            r.tooDeep_ = r.line(r.elementStart_);
            r.stop(false);
        }
    }
    static void ignore(void*, const char*, ...) {}
    static void ignoreStructured(void*, xmlErrorPtr) {}

    void stop(bool outOfMemory) {
        outOfMemory_ = outOfMemory_ || outOfMemory;
        if (context_)
            xmlStopParser(context_);
    }

    void start(const char* tag, const xmlChar** attributes) {
        ++depth_;
        elementStart_ = tagStart(tag);
        // The element lies below its parents and the document.
        if (depth_ > MAX_DEPTH) {
            tooDeep_ = line(elementStart_);
            stop(false);
            return;
        }
        if (textDepth_)
            return;
        if (HoldsText(tag)) {
            textDepth_ = depth_;
            return;
        }
        if (std::strcmp(tag, "map") == 0) {
            if (!mapSeen_) {
                mapSeen_ = true;
                mapDepth_ = depth_;
                mapName_ = Attribute(attributes, "name");
            }
        } else if (std::strcmp(tag, "area") == 0) {
            if (mapDepth_) {
                AreaText& t = areas_.emplace_back();
                t.line = line(elementStart_);
                t.shape = Attribute(attributes, "shape");
                t.coords = Attribute(attributes, "coords");
                t.alt = Attribute(attributes, "alt");
                t.title = Attribute(attributes, "title");
                t.id = Attribute(attributes, "data-id");
                t.priority = Attribute(attributes, "data-priority");
                t.name = Attribute(attributes, "data-name");
                t.order = Attribute(attributes, "data-order");
            }
        } else if (std::strcmp(tag, "img") == 0) {
            if (auto usemap = Attribute(attributes, "usemap"))
                images_.push_back({std::move(*usemap), Attribute(attributes, "src"),
                                   Attribute(attributes, "data-path"),
                                   Attribute(attributes, "width"),
                                   Attribute(attributes, "height")});
        }
    }

    // Where the tag just read starts in the page. The parser tells where it is (at the tag's
    // end); the tag starts at the last "<" before that followed by its name.
    std::size_t tagStart(const char* tag) const {
        const long consumed = xmlByteConsumed(context_);
        std::size_t end = consumed < 0 ? 0 : std::min(std::size_t(consumed), page_.size());
        const std::size_t length = std::strlen(tag);
        for (std::size_t at = page_.rfind('<', end); at != std::string_view::npos && at > 0;
             at = page_.rfind('<', at - 1)) {
            if (at + 1 + length <= page_.size() &&
                std::equal(tag, tag + length, page_.begin() + std::ptrdiff_t(at + 1),
                           [](char lower, char c) {
                               return c == lower ||
                                      (c >= 'A' && c <= 'Z' && c - 'A' + 'a' == lower);
                           }))
                return at;
            if (end - at > 65536)  // a tag as long as this is no tag we look for
                break;
        }
        return end;
    }

    // The line on which the page's byte `at` lies, counting from 1. Lines end at a line feed, a
    // carriage return, or the pair of both. Elements come in page order, so the count goes on
    // from the last one.
    std::size_t line(std::size_t at) {
        at = std::min(at, page_.size());
        if (at < counted_) {
            counted_ = 0;
            line_ = 1;
        }
        const char* const from = page_.data() + counted_;
        const char* const to = page_.data() + at;
        for (const char* n = from;
             (n = static_cast<const char*>(std::memchr(n, '\n', std::size_t(to - n)))); ++n)
            ++line_;
        for (const char* c = from;
             (c = static_cast<const char*>(std::memchr(c, '\r', std::size_t(to - c)))); ++c)
            if (c + 1 == page_.data() + page_.size() || c[1] != '\n')
                ++line_;
        counted_ = at;
        return line_;
    }

    std::string_view page_;
    htmlParserCtxtPtr context_ = nullptr;
    std::size_t depth_ = 0, mapDepth_ = 0, textDepth_ = 0;
    std::size_t elementStart_ = 0;
    std::size_t tooDeep_ = 0;
    bool mapSeen_ = false, outOfMemory_ = false;
    std::optional<std::string> mapName_;
    std::vector<AreaText> areas_;
    std::vector<Image> images_;
    std::size_t counted_ = 0, line_ = 1;
};

// Appends text as an attribute value that gives it back as it is: its C0 controls and "%" as
// %XX, then escaped as markup.
void AppendCarried(std::string& out, std::string_view text) {
    std::string encoded;
    formats::AppendPercentEncoded(encoded, text);
    formats::AppendMarkup(out, encoded);
}

}  // namespace

int CircleVertices(double radius) {
    for (int n = 8; n < 100; ++n)
        if (radius * (1 - std::cos(M_PI / n)) <= 0.5)
            return n;
    return 100;
}

std::string WriteHtmlMap(const HotSpotDocument& doc) {
    return WriteHtmlMap(doc, std::string(Unpadded(doc.ImagePath)));
}

std::string WriteHtmlMap(const HotSpotDocument& doc, const std::string& imagePath) {
    const std::vector<hsp::Hotspot> hotspots = HotSpotValues(doc);
    std::map<int, int> idUses;
    for (const hsp::Hotspot& h : hotspots)
        ++idUses[h.id];
    std::vector<int> areas;
    std::unordered_map<std::string_view, int> nameUses;
    for (int i : formats::WinOrder(hotspots))
        if (hotspots[std::size_t(i)].isEnabled()) {
            areas.push_back(i);
            ++nameUses[hotspots[std::size_t(i)].name];
        }
    // A reader puts the areas, which come in order of wins, into name order (equal names as
    // they come), where equal priorities go to the first. A table in another order (a file made
    // elsewhere, or equal names in another order) gives each area its place in the table, so
    // that it comes back as it was and the same hotspot wins.
    bool nameOrder = true;
    {
        std::vector<hsp::Hotspot> byWins, byTable;
        for (int i : areas)
            byWins.push_back(hotspots[std::size_t(i)]);
        std::vector<int> table = areas;
        std::sort(table.begin(), table.end());
        for (int i : table)
            byTable.push_back(hotspots[std::size_t(i)]);
        HotSpotDocument read;
        if (BuildHotSpotDocument(doc.AreaWidth, doc.AreaHeight,
                                 std::string(Unpadded(doc.ImagePath)), byWins, hsp::Order::ByName,
                                 read)
                .ok())
            nameOrder = HotSpotValues(read) == byTable;
    }
    std::string out =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Hotspots</title>\n"
        "</head>\n<body>\n";
    out += "<img src=\"" + EscapeMarkup(imagePath) + "\" width=\"" + std::to_string(doc.AreaWidth) +
           "\" height=\"" + std::to_string(doc.AreaHeight) + "\" usemap=\"#" + MAP_NAME +
           "\" alt=\"\"";
    // A path that markup cannot carry as it is goes beside src in a form it can.
    if (!formats::MarkupCarries(imagePath)) {
        out += " data-path=\"";
        AppendCarried(out, imagePath);
        out += '"';
    }
    out += ">\n";
    out += std::string("<map name=\"") + MAP_NAME + "\">\n";
    formats::ReserveText(out, hotspots, formats::PointList::HtmlCoords, 120);
    for (int i : areas) {
        const hsp::Hotspot& h = hotspots[std::size_t(i)];
        out += "  <area shape=\"poly\" coords=\"";
        formats::AppendPoints(out, h.points, formats::PointList::HtmlCoords);
        out += "\" alt=\"";
        const std::size_t name = out.size();
        formats::AppendMarkup(out, h.name);
        const std::size_t nameEnd = out.size();
        out += "\" title=\"";
        out.append(out, name, nameEnd - name);
        out += '"';
        if (idUses[h.id] == 1) {
            out += " id=\"hotspot-";
            formats::AppendNumber(out, h.id);
            out += '"';
        }
        out += " data-id=\"";
        formats::AppendNumber(out, h.id);
        out += "\" data-priority=\"";
        formats::AppendNumber(out, h.priority);
        out += '"';
        // A name that alt cannot give back as it is (one markup cannot carry, an empty one, or
        // one that a reader would number because it repeats) is given as it is to be.
        if (h.name.empty() || nameUses[h.name] > 1 || !formats::MarkupCarries(h.name)) {
            out += " data-name=\"";
            AppendCarried(out, h.name);
            out += '"';
        }
        if (!nameOrder) {
            out += " data-order=\"";
            formats::AppendNumber(out, i);
            out += '"';
        }
        out += ">\n";
    }
    out += "</map>\n</body>\n</html>\n";
    return out;
}

hsp::Status ReadHtmlMap(std::string_view html, HotSpotDocument& out,
                        SimplifiedPolygons* simplified) {
    // The parser would read the rest of a page as Latin-1 from the first byte that is not
    // UTF-8; a browser reads each such byte as U+FFFD, and so does this reader.
    std::string repaired;
    if (!formats::ValidUtf8(html)) {
        repaired = formats::RepairUtf8(html);
        html = repaired;
    }
    PageReader page;
    if (!page.read(html)) {
        if (page.outOfMemory())
            throw std::bad_alloc();
        return Refusal("", "the page could not be parsed");
    }
    if (page.tooDeep())
        return Refusal(
            "line " + std::to_string(page.tooDeep()),
            "elements nest more than " + std::to_string(PageReader::MAX_DEPTH) + " levels deep");
    if (!page.hasMap())
        return Refusal("", "the page has no <map> element");

    // The <img> that uses the map, if any.
    const PageReader::Image* img = nullptr;
    if (const auto& mapName = page.mapName())
        for (const PageReader::Image& candidate : page.images())
            if (candidate.usemap.size() == mapName->size() + 1 && candidate.usemap.front() == '#' &&
                candidate.usemap.compare(1, std::string::npos, *mapName) == 0) {
                img = &candidate;
                break;
            }
    std::string imagePath;
    std::optional<long long> width, height;
    if (img) {
        imagePath = img->path ? formats::PercentDecoded(*img->path) : img->src.value_or("");
        long long value = 0;
        if (ParseWhole(img->width, value))
            width = value;
        if (ParseWhole(img->height, value))
            height = value;
    }

    const std::vector<AreaText>& texts = page.areas();
    std::vector<hsp::Hotspot> hotspots(texts.size());
    std::vector<std::string> where(texts.size());
    long long maxX = 0, maxY = 0;  // the area the points need
    SimplifiedPolygons found;
    {
        std::vector<double> c;
        c.reserve(2 * std::size_t(MAX_RECORD_POINTS));
        for (std::size_t k = 0; k < texts.size(); ++k) {
            HSE_RETURN_IF_FAILED(
                ReadArea(texts[k], k, c, hotspots[k], where[k], simplified ? &found : nullptr));
            for (const hsp::Point& p : hotspots[k].points) {
                maxX = std::max<long long>(maxX, p.x + 1);
                maxY = std::max<long long>(maxY, p.y + 1);
            }
        }
    }
    // Areas without data-id take the lowest IDs no other area uses.
    std::vector<bool> used(hotspots.size());
    for (std::size_t k = 0; k < hotspots.size(); ++k)
        if (texts[k].id && hotspots[k].id >= 0 && hotspots[k].id < int(hotspots.size()))
            used[std::size_t(hotspots[k].id)] = true;
    int next = 0;
    for (std::size_t k = 0; k < hotspots.size(); ++k) {
        if (texts[k].id)
            continue;
        while (next < int(used.size()) && used[std::size_t(next)])
            ++next;
        hotspots[k].id = next++;
    }
    std::vector<bool> kept(hotspots.size());
    for (std::size_t k = 0; k < hotspots.size(); ++k)
        kept[k] = texts[k].name.has_value();
    formats::SuffixRepeatedNames(hotspots, kept);
    // Areas that all give their place in the table go there; any other page's hotspots go into
    // name order.
    hsp::Order order = hsp::Order::ByName;
    std::vector<long long> places(hotspots.size());
    if (!hotspots.empty() && std::all_of(texts.begin(), texts.end(), [&](const AreaText& t) {
            return ParseWhole(t.order, places[std::size_t(&t - texts.data())]);
        })) {
        std::vector<std::size_t> byPlace(hotspots.size());
        for (std::size_t k = 0; k < byPlace.size(); ++k)
            byPlace[k] = k;
        std::stable_sort(byPlace.begin(), byPlace.end(),
                         [&](std::size_t a, std::size_t b) { return places[a] < places[b]; });
        std::vector<hsp::Hotspot> placed(hotspots.size());
        std::vector<std::string> placedWhere(hotspots.size());
        for (std::size_t k = 0; k < byPlace.size(); ++k) {
            placed[k] = std::move(hotspots[byPlace[k]]);
            placedWhere[k] = std::move(where[byPlace[k]]);
        }
        hotspots = std::move(placed);
        where = std::move(placedWhere);
        order = hsp::Order::AsGiven;
    }
    // Without a size on the <img>, the area is what the points need: up to the largest
    // coordinate the file holds, where a point lies on the last pixel.
    const auto side = [](long long v) {
        return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    HSE_RETURN_IF_FAILED(formats::Build(side(width ? *width : std::min<long long>(maxX, 32767)),
                                        side(height ? *height : std::min<long long>(maxY, 32767)),
                                        imagePath, hotspots, order, where, out));
    if (simplified)
        *simplified = std::move(found);
    return {};
}

}  // namespace hse
