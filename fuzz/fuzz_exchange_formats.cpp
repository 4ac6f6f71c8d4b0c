// libFuzzer target for the exchange format readers: the first byte picks HTML, JSON, labelme
// or a Tiled map, the rest is the text. Any text must read without touching memory outside a
// buffer; a document that reads must give bytes that read back to the same document. A reading
// that simplifies long polygons reads what the plain one reads, to the same document, and
// otherwise fails or lists what it simplified, each within a record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <hsp/hsp.hpp>

#include "core/lib/DocumentTable.h"
#include "formats/ExchangeFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    constexpr hse::ExchangeFormat FORMATS[] = {hse::ExchangeFormat::Html, hse::ExchangeFormat::Json,
                                               hse::ExchangeFormat::Labelme,
                                               hse::ExchangeFormat::Tiled};
    const hse::ExchangeFormat format = FORMATS[data[0] % 4];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    hse::HotSpotDocument plainTable, fittedTable;
    hse::SimplifiedPolygons simplified;
    const bool read = hse::ReadExchangeFormat(format, text, plainTable).ok();
    const bool readFitted =
        hse::ReadExchangeFormat(format, text, fittedTable, {.simplified = &simplified}).ok();
    const hsp::Document doc = hsp::DocumentTable::make(std::move(plainTable));
    const hsp::Document fitted = hsp::DocumentTable::make(std::move(fittedTable));
    if (read && (!readFitted || !simplified.empty() || fitted.hotspots() != doc.hotspots()))
        std::abort();
    if (readFitted && !read && simplified.empty())
        std::abort();
    for (const hse::SimplifiedPolygon& p : simplified)
        if (p.refusal.error != hsp::ERR_INDEX_OUT_OF_RANGE || p.points.size() <= 100)
            std::abort();
    if (readFitted)
        for (const hsp::Hotspot& h : fitted.hotspots())
            if (h.points.size() > 101)
                std::abort();
    if (!read)
        return 0;
    std::string bytes;
    hsp::Document back;
    if (!doc.toBytes(bytes).ok() || !hsp::Document::fromBytes(bytes, back).ok() ||
        back.hotspots() != doc.hotspots() || back.imagePath() != doc.imagePath() ||
        back.width() != doc.width() || back.height() != doc.height())
        std::abort();
    return 0;
}
