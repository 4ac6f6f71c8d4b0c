#include "formats/HtmlMapFormat.h"

// The parser's own headers: where a page is cut in two, the reader looks at the tree's state.
#include <myhtml/myhtml.h>
#include <myhtml/tree.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>

#include "formats/FormatSupport.h"

namespace hse {

using formats::EscapeMarkup;
using formats::Refusal;

namespace {

constexpr const char* MAP_NAME = "hotspots";

// One parse of a page, or of a part of it, by MyHTML, a parser that builds the tree as the HTML
// standard describes, with what the reader asks of it.
class Page {
public:
    // Parses page from start on, after prefix: markup of the reader's own that the parse sees
    // first. Lines are counted in the whole page. end() ends the parse.
    explicit Page(std::string_view page, std::size_t start = 0, std::string_view prefix = {})
        : page_(page), shift_(std::ptrdiff_t(start) - std::ptrdiff_t(prefix.size())) {
        // One thread: the tokenizer and the tree builder take turns, with no threads started.
        if (!myhtml_ || !tree_ ||
            myhtml_init(myhtml_.get(), MyHTML_OPTIONS_PARSE_MODE_SINGLE, 1, 0) !=
                MyHTML_STATUS_OK ||
            myhtml_tree_init(tree_.get(), myhtml_.get()) != MyHTML_STATUS_OK)
            return;
        myhtml_encoding_set(tree_.get(), MyENCODING_UTF_8);
        myhtml_callback_tree_node_insert_set(tree_.get(), &Page::inserted, this);
        if (!prefix.empty() && !feed(prefix.data(), prefix.size()))
            return;
        // Building the tree costs time in proportion to the depth of the open elements at
        // every element, so a page of nothing but nested elements would take minutes. The
        // page goes in piece by piece, and one that nests deeper than any real page is refused
        // as soon as it does. Ending a parse that no chunk began crashes MyHTML, so an empty
        // page goes in as one empty chunk.
        const std::string_view text = page.substr(start);
        std::size_t at = 0;
        do {
            const std::size_t size = std::min(CHUNK_BYTES, text.size() - at);
            if (!feed(text.empty() ? "" : text.data() + at, size))
                return;
            if (tooDeep_)
                return;
            at += size;
        } while (at < text.size());
        fed_ = true;
    }

    // MyHTML holds the page's address for its calls back.
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    void end() { parsed_ = fed_ && myhtml_parse_chunk_end(tree_.get()) == MyHTML_STATUS_OK; }

    // Whether the parse so far, not yet ended, leaves the page's first <map> open right within
    // <body>, with nothing else pending: the tokenizer between two tags, no formatting element
    // to reopen, no form, template or table, and a document without quirks. What follows then
    // parses as it would after "<!DOCTYPE html><map>" on a page of its own.
    bool leavesTheMapOpen() const {
        const myhtml_tree_t& t = *tree_;
        if (!fed_ || t.state != MyHTML_TOKENIZER_STATE_DATA ||
            t.insert_mode != MyHTML_INSERTION_MODE_IN_BODY ||
            t.compat_mode != MyHTML_TREE_COMPAT_MODE_NO_QUIRKS || t.foster_parenting ||
            t.node_form || t.active_formatting->length != 0 || t.template_insertion->length != 0 ||
            t.open_elements->length != 3)
            return false;
        const std::vector<myhtml_tree_node_t*> maps = elements(MyHTML_TAG_MAP);
        myhtml_tree_node_t* const* open = t.open_elements->list;
        const auto is = [](myhtml_tree_node_t* node, myhtml_tag_id_t tag) {
            return myhtml_node_tag_id(node) == tag &&
                   myhtml_node_namespace(node) == MyHTML_NAMESPACE_HTML;
        };
        return !maps.empty() && is(open[0], MyHTML_TAG_HTML) && is(open[1], MyHTML_TAG_BODY) &&
               open[2] == maps.front();
    }

    static constexpr std::size_t MAX_DEPTH = 512;

    // The first node below MAX_DEPTH levels of nesting, where the parse stopped, or null.
    myhtml_tree_node_t* tooDeep() const { return tooDeep_; }

    bool parsed() const { return parsed_; }

    // The elements with this tag in document order, within scope if it is given.
    std::vector<myhtml_tree_node_t*> elements(myhtml_tag_id_t tag,
                                              myhtml_tree_node_t* scope = nullptr) const {
        mystatus_t status = MyHTML_STATUS_OK;
        const std::unique_ptr<myhtml_collection_t, Destroy<myhtml_collection_destroy>> found(
            scope ? myhtml_get_nodes_by_tag_id_in_scope(tree_.get(), nullptr, scope, tag, &status)
                  : myhtml_get_nodes_by_tag_id(tree_.get(), nullptr, tag, &status));
        std::vector<myhtml_tree_node_t*> nodes(found ? found->length : 0);
        if (!nodes.empty())
            std::copy_n(found->list, nodes.size(), nodes.begin());
        return nodes;
    }

    // An attribute's value (references resolved), or nothing when the element has none.
    static std::optional<std::string_view> attribute(myhtml_tree_node_t* node,
                                                     std::string_view name) {
        myhtml_tree_attr_t* a = myhtml_attribute_by_key(node, name.data(), name.size());
        if (!a)
            return std::nullopt;
        std::size_t length = 0;
        const char* value = myhtml_attribute_value(a, &length);
        return value ? std::string_view(value, length) : std::string_view();
    }

    // The line on which an element starts, counting from 1. Lines end at a line feed, a
    // carriage return, or the pair of both. Elements are asked for in document order, so the
    // count goes on from the last one.
    std::size_t line(myhtml_tree_node_t* node) {
        const std::ptrdiff_t position =
            std::ptrdiff_t(textPosition(myhtml_node_element_position(node).begin)) + shift_;
        const std::size_t at =
            std::size_t(std::clamp<std::ptrdiff_t>(position, 0, std::ptrdiff_t(page_.size())));
        if (at <= counted_)
            return line_;
        const char* const from = page_.data() + counted_;
        const char* const to = page_.data() + at;
        for (const char* n = from;
             (n = static_cast<const char*>(std::memchr(n, '\n', std::size_t(to - n)))); ++n)
            ++line_;
        for (const char* r = from;
             (r = static_cast<const char*>(std::memchr(r, '\r', std::size_t(to - r)))); ++r)
            if (r + 1 == page_.data() + page_.size() || r[1] != '\n')
                ++line_;
        counted_ = at;
        return line_;
    }

private:
    bool feed(const char* piece, std::size_t size) {
        pieces_.push_back(fedBytes_);
        fedBytes_ += size;
        return myhtml_parse_chunk(tree_.get(), piece, size) == MyHTML_STATUS_OK;
    }

    // Where an element starts in the parsed text. MyHTML gives the position with the start of
    // the piece the element begins in added once more; the pieces' positions so given,
    // from twice a piece's start to its start plus the next one's, follow one another.
    std::size_t textPosition(std::size_t given) const {
        const auto after = std::upper_bound(
            pieces_.begin(), pieces_.end(), given,
            [](std::size_t position, std::size_t start) { return position < 2 * start; });
        return after == pieces_.begin() ? given : given - *(after - 1);
    }

    // Notes the first node inserted below MAX_DEPTH ancestors; the walk up stops there.
    static void inserted(myhtml_tree_t*, myhtml_tree_node_t* node, void* context) {
        Page& page = *static_cast<Page*>(context);
        if (page.tooDeep_)
            return;
        std::size_t depth = 0;
        for (myhtml_tree_node_t* n = myhtml_node_parent(node); n && depth <= MAX_DEPTH;
             n = myhtml_node_parent(n))
            ++depth;
        if (depth > MAX_DEPTH)  // the element, rather than its text
            page.tooDeep_ =
                myhtml_node_tag_id(node) == MyHTML_TAG__TEXT ? myhtml_node_parent(node) : node;
    }

    template <auto Free>
    struct Destroy {
        template <typename T>
        void operator()(T* p) const {
            Free(p);
        }
    };

    std::string_view page_;
    std::ptrdiff_t shift_;  // from a position in the parsed text to one in the page
    // The tree goes before the parser it was made with.
    std::unique_ptr<myhtml_t, Destroy<myhtml_destroy>> myhtml_{myhtml_create()};
    std::unique_ptr<myhtml_tree_t, Destroy<myhtml_tree_destroy>> tree_{myhtml_tree_create()};
    static constexpr std::size_t CHUNK_BYTES = 32768;
    std::vector<std::size_t> pieces_;  // where each piece given to the parser starts
    std::size_t fedBytes_ = 0;
    bool fed_ = false, parsed_ = false;
    myhtml_tree_node_t* tooDeep_ = nullptr;
    std::size_t counted_ = 0, line_ = 1;
};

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

bool ParseWhole(std::optional<std::string_view> text, long long& out) {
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
    std::optional<std::string_view> shape, coords, alt, title, id, priority;
};

// Makes the hotspot of the area k (counting from 0), or refuses it; `at` names the element.
// c is room for the coords, kept from one area to the next.
hsp::Status ReadArea(const AreaText& t, std::size_t k, std::vector<double>& c, hsp::Hotspot& h,
                     std::string& at) {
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
    if (shape == "poly" || shape == "polygon") {
        if (c.size() % 2 != 0)
            return Refusal(at, "coords of a poly holds an odd number of values (" +
                                   std::to_string(c.size()) + ")");
        if (c.size() < 6)
            return Refusal(at, "a poly needs at least three points, coords has " +
                                   std::to_string(c.size() / 2));
        if (c.size() / 2 > std::size_t(hsp::MAX_RECORD_POINTS))
            return Refusal(
                at, std::to_string(c.size() / 2) + " points are more than the 101 a record holds",
                hsp::ERR_INDEX_OUT_OF_RANGE);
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
    const std::string_view alt = t.alt.value_or(""), title = t.title.value_or("");
    h.name = !alt.empty()     ? std::string(alt)
             : !title.empty() ? std::string(title)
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

// The hotspots of a run of areas, in order, up to the first that is refused.
struct Areas {
    std::vector<hsp::Hotspot> hotspots;
    std::vector<std::string> where;
    std::vector<bool> hasId;
    long long maxX = 0, maxY = 0;  // the area the points need
    hsp::Status failure;
    bool outOfMemory = false;

    void append(Areas&& more) {
        std::move(more.hotspots.begin(), more.hotspots.end(), std::back_inserter(hotspots));
        std::move(more.where.begin(), more.where.end(), std::back_inserter(where));
        hasId.insert(hasId.end(), more.hasId.begin(), more.hasId.end());
        maxX = std::max(maxX, more.maxX);
        maxY = std::max(maxY, more.maxY);
        failure = std::move(more.failure);
        outOfMemory = outOfMemory || more.outOfMemory;
    }
};

// Areas from this many on are made in two halves at once.
constexpr std::size_t SPLIT_AREAS = 64;

// Makes the hotspots of the areas from begin to end; it may run on a thread of its own.
void ReadAreas(const std::vector<AreaText>& texts, std::size_t begin, std::size_t end,
               Areas& out) noexcept {
    try {
        std::vector<double> c;
        c.reserve(2 * 101);
        std::string at;
        for (std::size_t k = begin; k < end; ++k) {
            hsp::Hotspot h;
            out.failure = ReadArea(texts[k], k, c, h, at);
            if (!out.failure.ok())
                return;
            for (const hsp::Point& p : h.points) {
                out.maxX = std::max<long long>(out.maxX, p.x + 1);
                out.maxY = std::max<long long>(out.maxY, p.y + 1);
            }
            out.hasId.push_back(texts[k].id.has_value());
            out.hotspots.push_back(std::move(h));
            out.where.push_back(at);
        }
    } catch (const std::bad_alloc&) {
        out.outOfMemory = true;
    }
}

// A parse of the page, or of a part of it, and what the reader takes from it.
struct Part {
    std::unique_ptr<Page> page;
    myhtml_tree_node_t* map = nullptr;  // the first <map>
    std::vector<AreaText> areas;        // its areas
    std::vector<myhtml_tree_node_t*> images;
};

// Ends the part's parse and takes its first map's areas and its images.
void Take(Part& part) {
    Page& page = *part.page;
    page.end();
    if (page.tooDeep() || !page.parsed())
        return;
    const std::vector<myhtml_tree_node_t*> maps = page.elements(MyHTML_TAG_MAP);
    if (maps.empty())
        return;
    part.map = maps.front();
    const std::vector<myhtml_tree_node_t*> areas = page.elements(MyHTML_TAG_AREA, part.map);
    part.areas.resize(areas.size());
    for (std::size_t k = 0; k < areas.size(); ++k) {
        AreaText& t = part.areas[k];
        t.line = page.line(areas[k]);
        t.shape = Page::attribute(areas[k], "shape");
        t.coords = Page::attribute(areas[k], "coords");
        t.alt = Page::attribute(areas[k], "alt");
        t.title = Page::attribute(areas[k], "title");
        t.id = Page::attribute(areas[k], "data-id");
        t.priority = Page::attribute(areas[k], "data-priority");
    }
    part.images = page.elements(MyHTML_TAG_IMG);
}

// Pages this long are parsed in two parts at once.
constexpr std::size_t SPLIT_BYTES = 64 * 1024;

// Where a page may be cut in two: before the first "<area" from its middle on. A guess, which
// the parse of the first part confirms or refutes.
std::size_t CutBeforeArea(std::string_view html) {
    for (std::size_t at = html.find('<', html.size() / 2); at != std::string_view::npos;
         at = html.find('<', at + 1)) {
        if (html.size() - at < 6)
            break;
        const char after = html[at + 5];
        if (std::equal(html.begin() + at + 1, html.begin() + at + 5, "area",
                       [](char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }) &&
            (after == ' ' || after == '\t' || after == '\n' || after == '\r' || after == '\f' ||
             after == '/' || after == '>'))
            return at;
    }
    return std::string_view::npos;
}

// The page parsed as one part, or a long page as two at once, each on a thread: the text up
// to an <area> near the middle, and the rest after "<!DOCTYPE html><map>". The second stands
// for the rest of the page only where the first leaves the page's first map open and nothing
// else pending; for any other cut the page is parsed again as one.
std::vector<Part> ParseInParts(std::string_view html) {
    std::vector<Part> parts(1);
    const std::size_t cut =
        html.size() >= SPLIT_BYTES ? CutBeforeArea(html) : std::string_view::npos;
    if (cut != std::string_view::npos) {
        parts.resize(2);
        bool open = false;
        bool outOfMemory[2] = {false, false};  // each written by its own thread
        formats::RunTogether(
            [&] {
                try {
                    parts[0].page = std::make_unique<Page>(html.substr(0, cut));
                    open = parts[0].page->leavesTheMapOpen();
                    if (open)
                        Take(parts[0]);
                } catch (const std::bad_alloc&) {
                    outOfMemory[0] = true;
                }
            },
            [&] {
                try {
                    parts[1].page = std::make_unique<Page>(html, cut, "<!DOCTYPE html><map>");
                    Take(parts[1]);
                } catch (const std::bad_alloc&) {
                    outOfMemory[1] = true;
                }
            });
        if (outOfMemory[0] || outOfMemory[1])
            throw std::bad_alloc();
        if (open)
            return parts;
        parts.resize(1);
        parts[0] = Part{};
    }
    parts[0].page = std::make_unique<Page>(html);
    Take(parts[0]);
    return parts;
}

}  // namespace

int CircleVertices(double radius) {
    for (int n = 8; n < 100; ++n)
        if (radius * (1 - std::cos(M_PI / n)) <= 0.5)
            return n;
    return 100;
}

std::string WriteHtmlMap(const hsp::Document& doc) {
    const auto& hotspots = doc.hotspots();
    std::map<int, int> idUses;
    for (const hsp::Hotspot& h : hotspots)
        ++idUses[h.id];
    std::string out =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Hotspots</title>\n"
        "</head>\n<body>\n";
    out += "<img src=\"" + EscapeMarkup(doc.imagePath()) + "\" width=\"" +
           std::to_string(doc.width()) + "\" height=\"" + std::to_string(doc.height()) +
           "\" usemap=\"#" + MAP_NAME + "\" alt=\"\">\n";
    out += std::string("<map name=\"") + MAP_NAME + "\">\n";
    formats::ReserveText(out, hotspots, formats::PointList::HtmlCoords, 120);
    for (int i : formats::WinOrder(hotspots)) {
        const hsp::Hotspot& h = hotspots[std::size_t(i)];
        if (!h.isEnabled())
            continue;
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
        out += "\">\n";
    }
    out += "</map>\n</body>\n</html>\n";
    return out;
}

hsp::Status ReadHtmlMap(std::string_view html, hsp::Document& out) {
    std::vector<Part> parts = ParseInParts(html);
    for (Part& part : parts) {
        if (myhtml_tree_node_t* deep = part.page->tooDeep())
            return Refusal(
                "line " + std::to_string(part.page->line(deep)),
                "elements nest more than " + std::to_string(Page::MAX_DEPTH) + " levels deep");
        if (!part.page->parsed())
            return Refusal("", "the page could not be parsed");
    }
    if (!parts.front().map)
        return Refusal("", "the page has no <map> element");

    // The <img> that uses the map, if any.
    myhtml_tree_node_t* img = nullptr;
    if (const auto mapName = Page::attribute(parts.front().map, "name"))
        for (const Part& part : parts)
            for (myhtml_tree_node_t* candidate : part.images) {
                const auto usemap = Page::attribute(candidate, "usemap");
                if (!img && usemap && usemap->size() == mapName->size() + 1 &&
                    usemap->front() == '#' && usemap->substr(1) == *mapName)
                    img = candidate;
            }
    std::string imagePath;
    long long width = -1, height = -1;
    if (img) {
        imagePath = Page::attribute(img, "src").value_or("");
        ParseWhole(Page::attribute(img, "width"), width);
        ParseWhole(Page::attribute(img, "height"), height);
    }

    // The areas are made from their attributes in two halves at once when there are many.
    std::vector<AreaText>& texts = parts.front().areas;
    for (std::size_t k = 1; k < parts.size(); ++k)
        texts.insert(texts.end(), parts[k].areas.begin(), parts[k].areas.end());
    Areas first, second;
    if (texts.size() < SPLIT_AREAS) {
        ReadAreas(texts, 0, texts.size(), first);
    } else {
        const std::size_t half = texts.size() / 2;
        formats::RunTogether([&] { ReadAreas(texts, 0, half, first); },
                             [&] { ReadAreas(texts, half, texts.size(), second); });
        if (first.failure.ok())
            first.append(std::move(second));
    }
    if (first.outOfMemory)
        throw std::bad_alloc();
    if (!first.failure.ok())
        return first.failure;
    std::vector<hsp::Hotspot>& hotspots = first.hotspots;
    const std::vector<bool>& hasId = first.hasId;
    const long long maxX = first.maxX, maxY = first.maxY;
    // Areas without data-id take the lowest IDs no other area uses.
    std::vector<bool> used;
    for (std::size_t k = 0; k < hotspots.size(); ++k)
        if (hasId[k] && hotspots[k].id >= 0 && hotspots[k].id < int(hotspots.size())) {
            used.resize(hotspots.size());
            used[std::size_t(hotspots[k].id)] = true;
        }
    used.resize(hotspots.size());
    int next = 0;
    for (std::size_t k = 0; k < hotspots.size(); ++k) {
        if (hasId[k])
            continue;
        while (next < int(used.size()) && used[std::size_t(next)])
            ++next;
        hotspots[k].id = next++;
    }
    formats::SuffixRepeatedNames(hotspots);
    const auto side = [](long long v) {
        return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    return formats::Build(side(width >= 0 ? width : maxX), side(height >= 0 ? height : maxY),
                          imagePath, hotspots, hsp::Order::ByName, first.where, out);
}

}  // namespace hse
