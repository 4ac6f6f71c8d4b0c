#include "formats/ExchangeFormat.h"

#include "formats/HtmlMapFormat.h"
#include "formats/JsonFormat.h"
#include "formats/LabelmeFormat.h"
#include "formats/SvgFormat.h"

namespace hse {

std::optional<ExchangeFormat> ExchangeFormatNamed(std::string_view name) {
    for (ExchangeFormat f :
         {ExchangeFormat::Html, ExchangeFormat::Json, ExchangeFormat::Labelme, ExchangeFormat::Svg})
        if (name == ExchangeFormatName(f))
            return f;
    return std::nullopt;
}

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
    }
    return "";
}

bool CanWrite(ExchangeFormat format) {
    return format != ExchangeFormat::Labelme;
}
bool CanRead(ExchangeFormat format) {
    return format != ExchangeFormat::Svg;
}

std::string WriteExchangeFormat(ExchangeFormat format, const hsp::Document& doc) {
    return WriteExchangeFormat(format, doc, doc.imagePath());
}

std::string WriteExchangeFormat(ExchangeFormat format, const hsp::Document& doc,
                                const std::string& imagePath) {
    switch (format) {
        case ExchangeFormat::Html:
            return WriteHtmlMap(doc, imagePath);
        case ExchangeFormat::Json:
            return WriteJson(doc, imagePath);
        case ExchangeFormat::Svg:
            return WriteSvg(doc);
        case ExchangeFormat::Labelme:
            break;
    }
    return {};
}

hsp::Status ReadExchangeFormat(ExchangeFormat format, std::string_view text, hsp::Document& out) {
    switch (format) {
        case ExchangeFormat::Html:
            return ReadHtmlMap(text, out);
        case ExchangeFormat::Json:
            return ReadJson(text, out);
        case ExchangeFormat::Labelme:
            return ReadLabelme(text, out);
        case ExchangeFormat::Svg:
            break;
    }
    hsp::Status s;
    s.error = hsp::ERR_INVALID_ARGUMENT;
    s.message = "SVG is written only, never read";
    return s;
}

}  // namespace hse
