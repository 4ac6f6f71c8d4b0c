/*
 * Names the exchange formats, guesses one from a text's outline, and sends each write and read to
 * that format's own writer or reader. ExchangeFormatOfText checks only the first non-blank sign.
 * For a JSON object it runs nlohmann's SAX parser with OutlineReader, which tracks the nesting
 * depth and the root's current key and stops the parse once a root member decides the format.
 * WriteExchangeFormat and ReadExchangeFormat are switches over the enum. Svg, Page and Coco have
 * writers, but the reader switch refuses them.
 */
#include "formats/ExchangeFormat.h"

#include <nlohmann/json.hpp>

#include "core/HotSpotValues.h"
#include "formats/CocoFormat.h"
#include "formats/HtmlMapFormat.h"
#include "formats/JsonFormat.h"
#include "formats/LabelmeFormat.h"
#include "formats/SvgFormat.h"
#include "formats/TiledFormat.h"
#include "formats/WebPageFormat.h"

namespace hse {

// Exact, case-sensitive match against ExchangeFormatName, so "html" gives Html and "HTML" gives
// nothing. A format missing from this list can never be found by name.
std::optional<ExchangeFormat> ExchangeFormatNamed(std::string_view name) {
    for (ExchangeFormat f :
         {ExchangeFormat::Html, ExchangeFormat::Json, ExchangeFormat::Labelme, ExchangeFormat::Svg,
          ExchangeFormat::Page, ExchangeFormat::Tiled, ExchangeFormat::Coco})
        if (name == ExchangeFormatName(f))
            return f;
    return std::nullopt;
}

// A value outside the seven enumerators falls past the switch and gets an empty name.
const char* ExchangeFormatName(ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::Html:
            return "html";
        case ExchangeFormat::Json:
            return "json";
        case ExchangeFormat::Labelme:
            return "labelme";
        case ExchangeFormat::Svg:
            return "svg";
        case ExchangeFormat::Page:
            return "page";
        case ExchangeFormat::Tiled:
            return "tiled";
        case ExchangeFormat::Coco:
            return "coco";
    }
    return "";
}

bool CanWrite(ExchangeFormat) {
    return true;
}
bool CanRead(ExchangeFormat format) {
    return format == ExchangeFormat::Html || format == ExchangeFormat::Json ||
           format == ExchangeFormat::Labelme || format == ExchangeFormat::Tiled;
}

namespace {

// Reads a JSON text's outline up to the first member of the root that tells its format.
class OutlineReader : public nlohmann::json_sax<nlohmann::json> {
public:
    // Set by the first root member that decides. From then on every handler returns false, so no
    // later member can overwrite it.
    std::optional<ExchangeFormat> found;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    // Only a string directly in the root object decides. In {"a":{"format":"hotspots"}} the inner
    // string is at depth 2 and is ignored.
    bool string(string_t& text) override {
        if (depth_ == 1 && key_ == "format" && text == "hotspots")
            found = ExchangeFormat::Json;
        if (depth_ == 1 && key_ == "type" && text == "map")
            found = ExchangeFormat::Tiled;
        return value();
    }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    // An array held by the root's "shapes" member decides labelme whatever it contains, even when
    // it is empty.
    bool start_array(std::size_t) override {
        if (depth_ == 1 && key_ == "shapes")
            found = ExchangeFormat::Labelme;
        return open();
    }
    bool end_array() override { return close(); }
    // Keys of nested objects are not recorded, so key_ keeps naming the root member whose value is
    // being read.
    bool key(string_t& name) override {
        if (depth_ == 1)
            key_ = name;
        return true;
    }
    // A syntax error ends the read. A format found before the error is still returned, so a text
    // cut off after its deciding member is still recognised.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // Each handler's false stops the reading once the format is known.
    bool value() { return !found && depth_ > 0; }
    // Refusing to go deeper once found stops the parse at the next object or array.
    bool open() {
        if (found)
            return false;
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return !found;
    }

    int depth_ = 0;
    std::string key_;
};

}  // namespace

// Skips one UTF-8 byte order mark and the leading blanks. An empty or all-blank text gives
// nothing.
std::optional<ExchangeFormat> ExchangeFormatOfText(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")  // a byte order mark
        text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n\f");
    if (first == std::string_view::npos)
        return std::nullopt;
    // Any text whose first sign is "<" is taken as HTML, without looking further.
    if (text[first] == '<')
        return ExchangeFormat::Html;
    // A JSON array or scalar at the root decides nothing.
    if (text[first] != '{')
        return std::nullopt;
    OutlineReader outline;
    // The parse's own result is not needed. found stays empty when no root member decided,
    // including when a syntax error comes first.
    nlohmann::json::sax_parse(text.data() + first, text.data() + text.size(), &outline);
    return outline.found;
}

std::string WriteExchangeFormat(ExchangeFormat format, const HotSpotDocument& doc) {
    return WriteExchangeFormat(format, doc, std::string(Unpadded(doc.ImagePath)));
}

std::string WriteExchangeFormat(ExchangeFormat format, const HotSpotDocument& doc,
                                const std::string& imagePath) {
    switch (format) {
        case ExchangeFormat::Html:
            return WriteHtmlMap(doc, imagePath);
        case ExchangeFormat::Json:
            return WriteJson(doc, imagePath);
        case ExchangeFormat::Svg:
            // The SVG writer takes no image path, so the path given has no effect on this format.
            return WriteSvg(doc);
        case ExchangeFormat::Page:
            return WriteWebPage(doc, imagePath);
        case ExchangeFormat::Tiled:
            return WriteTiled(doc, imagePath);
        case ExchangeFormat::Coco:
            return WriteCoco(doc, imagePath);
        case ExchangeFormat::Labelme:
            return WriteLabelme(doc, imagePath);
    }
    return {};
}

// Only Page produces warnings; every other format gives an empty list.
std::vector<std::string> ExportWarnings(ExchangeFormat format, const HotSpotDocument& doc) {
    std::vector<std::string> warnings;
    if (format == ExchangeFormat::Page) {
        const std::vector<std::string> unnamed = UnnamedOnWebPage(doc);
        if (!unnamed.empty()) {
            // With two entries x and y the line ends "...cannot announce them: x, y". A blank goes
            // before the first entry and a comma and blank before each later one.
            std::string line = unnamed.size() == 1
                                   ? "1 hotspot has no name, so screen readers cannot announce it:"
                                   : std::to_string(unnamed.size()) +
                                         " hotspots have no name, so screen readers cannot "
                                         "announce them:";
            for (std::size_t i = 0; i < unnamed.size(); ++i)
                line += (i ? ", " : " ") + unnamed[i];
            warnings.push_back(std::move(line));
        }
    }
    return warnings;
}

hsp::Status ReadExchangeFormat(ExchangeFormat format, std::string_view text, HotSpotDocument& out,
                               const ReadOptions& options) {
    SimplifiedPolygons* const simplified = options.simplified;
    switch (format) {
        case ExchangeFormat::Tiled: {
            // Only the Tiled reader reports what it left out. Without the caller's list, its
            // warnings go to this local list and are dropped.
            std::vector<std::string> ignored;
            return ReadTiled(text, out, options.warnings ? *options.warnings : ignored, simplified);
        }
        case ExchangeFormat::Html:
            return ReadHtmlMap(text, out, simplified);
        case ExchangeFormat::Json:
            return ReadJson(text, out, simplified);
        case ExchangeFormat::Labelme:
            return ReadLabelme(text, out, simplified);
        case ExchangeFormat::Svg:
        case ExchangeFormat::Page:
        case ExchangeFormat::Coco:
            break;
    }
    // Reached for Svg, Page and Coco, and for a value outside the enumerators. out is not touched
    // on this path.
    hsp::Status s;
    s.error = hsp::ERR_INVALID_ARGUMENT;
    s.message = std::string(ExchangeFormatName(format)) + " is written only, never read";
    return s;
}

}  // namespace hse
