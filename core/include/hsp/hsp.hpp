#pragma once

// The hotspot library's C++ interface: read a hotspot file (.hsp), look at its hotspots, ask
// which hotspot a pixel falls in, build a document and write it. Nothing here throws; every
// operation that can fail returns a Status.

#include <hsp/export.h>
#include <hsp/limits.h>
#include <hsp/values.h>
#include <hsp/version.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hsp {

// The limits of the file and the editor (MAX_RECORD_POINTS, NAME_CHARS, NEVER_WINS_PRIORITY,
// ...), as hsp::MAX_RECORD_POINTS or hsp::limits::MAX_RECORD_POINTS. <hsp/values.h> holds the
// values: Status and its error numbers, Point, Hotspot and the Order a document is built in.
using namespace limits;

struct DocumentTable;

// Whether a hit test lets disabled hotspots win. By default they do not.
enum class Disabled { Ignored, Counted };

// One hotspot file's content. A value: copies share the same immutable data and are cheap.
class HSP_EXPORT Document {
public:
    // An empty document: no area, no image, no hotspots.
    Document();
    ~Document();
    Document(const Document&);
    Document(Document&&) noexcept;
    Document& operator=(const Document&);
    Document& operator=(Document&&) noexcept;

    // Reads a hotspot file. On failure out is left as it was.
    static Status open(const std::string& path, Document& out);
    // Reads a hotspot file's bytes from memory.
    static Status fromBytes(std::string_view bytes, Document& out);
    // Builds a document from values, checking that each fits its field in the file: the area
    // sides and every ID, priority, enabled word and coordinate in 16 bits, at most 101 points
    // a hotspot, a name of at most 32 characters and an image path of at most 256 (in their
    // stored Windows-1252 form). Nothing is cut: a value that does not fit is an error.
    static Status create(int width, int height, const std::string& imagePath,
                         const std::vector<Hotspot>& hotspots, Order order, Document& out);

    // Writes the document as a hotspot file.
    Status save(const std::string& path) const;
    // The bytes save writes, in memory: what fromBytes reads back.
    Status toBytes(std::string& out) const;

    int width() const;
    int height() const;
    const std::string& imagePath() const;  // without padding; empty when there is none
    int count() const;
    const std::vector<Hotspot>& hotspots() const;

    // The index of the hotspot the pixel (x, y) falls in, or -1: among the hotspots whose
    // polygon contains the pixel (even-odd rule; a pixel on the outline belongs to it; fewer
    // than three points contain nothing) the lowest priority wins, the first in table order on
    // a tie; a priority of 999 or more never wins. A spatial index is built on the first call
    // and kept for the document's lifetime, its size bounded by the hotspots' edges (without
    // memory for it, the answer comes from the linear rule); calls from several threads are
    // safe.
    int hit(int32_t x, int32_t y, Disabled disabled = Disabled::Ignored) const;
    // The same answer, found by testing every hotspot in turn (for comparison).
    int hitLinear(int32_t x, int32_t y, Disabled disabled = Disabled::Ignored) const;

    struct Data;

private:
    friend struct DocumentTable;
    std::shared_ptr<const Data> data_;
};

// The indices of the hotspots in the order they win a pixel they share, as hit decides it:
// the lowest priority first, table order on a tie. Those that can never win (a priority of
// 999 or more, fewer than three points) are left out.
HSP_EXPORT std::vector<int> winOrder(const std::vector<Hotspot>& hotspots);

// A short text for an error number ("file not found", "input past end of file", ...).
HSP_EXPORT const char* errorText(int error);

// The library's version, "major.minor.patch".
HSP_EXPORT const char* version();

}  // namespace hsp
