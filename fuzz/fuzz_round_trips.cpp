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

#include "core/lib/DocumentTable.h"
#include "formats/HtmlMapFormat.h"
#include "formats/JsonFormat.h"
#include "formats/LabelmeFormat.h"
#include "formats/TiledFormat.h"

namespace {

// The formats read core's table; the checks look at it as the library's document.
template <class Read>
hsp::Document Into(bool& ok, Read&& read) {
    hse::HotSpotDocument table;
    ok = read(table).ok();
    return hsp::DocumentTable::make(std::move(table));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    hsp::Document doc;
    if (!hsp::Document::fromBytes(bytes, doc).ok())
        return 0;
    std::string original;
    if (!doc.toBytes(original).ok())
        std::abort();
    const hse::HotSpotDocument& table = hsp::DocumentTable::of(doc);
    bool ok = false;

    const hsp::Document fromJson =
        Into(ok, [&](hse::HotSpotDocument& t) { return hse::ReadJson(hse::WriteJson(table), t); });
    if (!ok)
        std::abort();
    std::string again;
    if (!fromJson.toBytes(again).ok() || again != original)
        std::abort();
    std::vector<std::string> warnings;
    const hsp::Document fromMap = Into(ok, [&](hse::HotSpotDocument& t) {
        return hse::ReadTiled(hse::WriteTiled(table, doc.imagePath()), t, warnings);
    });
    if (!ok || !warnings.empty() || !fromMap.toBytes(again).ok() || again != original)
        std::abort();
    const hsp::Document fromLabelme = Into(ok, [&](hse::HotSpotDocument& t) {
        return hse::ReadLabelme(hse::WriteLabelme(table, doc.imagePath()), t);
    });
    if (!ok || !fromLabelme.toBytes(again).ok() || again != original)
        std::abort();

    std::vector<hsp::Hotspot> kept;
    for (const hsp::Hotspot& h : doc.hotspots())
        if (h.isEnabled() && h.priority < 999 && h.points.size() >= 3) {
            kept.push_back(h);
            kept.back().enabled = 1;  // a page holds enabled hotspots, not the stored word
        }
    const hsp::Document fromHtml = Into(
        ok, [&](hse::HotSpotDocument& t) { return hse::ReadHtmlMap(hse::WriteHtmlMap(table), t); });
    if (!ok || fromHtml.hotspots() != kept || fromHtml.imagePath() != doc.imagePath() ||
        fromHtml.width() != doc.width() || fromHtml.height() != doc.height())
        std::abort();
    return 0;
}
