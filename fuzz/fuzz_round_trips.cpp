// libFuzzer target for the exchange formats' round trips: the input is a hotspot file's bytes.
// Every file that reads must come back from our JSON, a Tiled map and a labelme file to the
// same bytes, and from an HTML page
// with every hotspot that can win as it was (name, ID, priority, points, table order), with the
// same image path and area. A difference aborts.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <hsp/hsp.hpp>

#include "formats/HtmlMapFormat.h"
#include "formats/JsonFormat.h"
#include "formats/LabelmeFormat.h"
#include "formats/TiledFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    hsp::Document doc;
    if (!hsp::Document::fromBytes(bytes, doc).ok())
        return 0;
    std::string original;
    if (!doc.toBytes(original).ok())
        std::abort();

    hsp::Document fromJson;
    if (!hse::ReadJson(hse::WriteJson(doc), fromJson).ok())
        std::abort();
    std::string again;
    if (!fromJson.toBytes(again).ok() || again != original)
        std::abort();
    hsp::Document fromMap;
    std::vector<std::string> warnings;
    if (!hse::ReadTiled(hse::WriteTiled(doc, doc.imagePath()), fromMap, warnings).ok() ||
        !warnings.empty() || !fromMap.toBytes(again).ok() || again != original)
        std::abort();
    hsp::Document fromLabelme;
    if (!hse::ReadLabelme(hse::WriteLabelme(doc, doc.imagePath()), fromLabelme).ok() ||
        !fromLabelme.toBytes(again).ok() || again != original)
        std::abort();

    std::vector<hsp::Hotspot> kept;
    for (const hsp::Hotspot& h : doc.hotspots())
        if (h.isEnabled() && h.priority < 999 && h.points.size() >= 3) {
            kept.push_back(h);
            kept.back().enabled = 1;  // a page holds enabled hotspots, not the stored word
        }
    hsp::Document fromHtml;
    if (!hse::ReadHtmlMap(hse::WriteHtmlMap(doc), fromHtml).ok() || fromHtml.hotspots() != kept ||
        fromHtml.imagePath() != doc.imagePath() || fromHtml.width() != doc.width() ||
        fromHtml.height() != doc.height())
        std::abort();
    return 0;
}
