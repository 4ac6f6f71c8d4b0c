/*
 * Wraps a core hotspot table as a library document whose data is shared and never changed. open,
 * fromBytes and create each build a table and replace the caller's document only when they
 * succeed, so a failed call leaves `out` as it was. Each entry point turns an allocation failure
 * into an out-of-memory Status instead of letting it escape. Copies share one const Data, so the
 * hotspot values, the unpadded image path and the hit index are made once per table and seen by
 * every copy. hit builds the index under a mutex on first use and falls back to the linear search
 * when it cannot.
 */
#include "hsp/hsp.hpp"

#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>

#include "core/AnsiText.h"
#include "core/FileErrors.h"
#include "core/HitRule.h"
#include "core/HotSpotFile.h"
#include "core/HotSpotHit.h"
#include "core/HotSpotTable.h"
#include "core/HotSpotValues.h"
#include "core/lib/DocumentTable.h"

namespace hsp {

namespace {

// Builds a failed Status; fields other than error and message stay as a default-constructed Status
// has them, and only Parse fills offset and field.
Status Failure(int error, std::string message) {
    Status s;
    s.error = error;
    s.message = std::move(message);
    return s;
}

Status FileFailure(int error) {
    // The message is the library's text for the number followed by the number itself, as "out of
    // memory (error N)".
    return Failure(error, std::string(errorText(error)) + " (error " + std::to_string(error) + ")");
}

hse::DisabledHotSpots Core(Disabled disabled) {
    // Any Disabled value other than Counted is treated as Ignored by core.
    return disabled == Disabled::Counted ? hse::DisabledHotSpots::Counted
                                         : hse::DisabledHotSpots::Ignored;
}

// Reads the file's bytes into a table; a damaged file is refused with its offset and field.
Status Parse(std::string_view bytes, hse::HotSpotDocument& table) {
    hse::ReadFailure failure;
    // ParseHotSpotFile reports success with 0 and otherwise fills failure; the empty Status
    // returned here means success.
    if (hse::ParseHotSpotFile(table, bytes, &failure) == 0)
        return {};
    // The message starts with the byte offset and field so a reader can find the damage; offset
    // and field are also stored separately for programs that want them without parsing text.
    Status s = Failure(failure.error, "byte " + std::to_string(failure.offset) + ", " +
                                          failure.field + ": " + failure.problem + " (error " +
                                          std::to_string(failure.error) + ")");
    s.offset = failure.offset;
    s.field = failure.field;
    return s;
}

}  // namespace

// The core document, its hotspots as values, and the hit index built on first use.
struct Document::Data {
    hse::HotSpotDocument table;
    std::string imagePath;
    std::vector<Hotspot> hotspots;
    // The index is built by the first hit under the mutex; the state, read without it, spares
    // later hits the lock. No exception leaves the build: without room for the index, hits
    // answer by the linear rule.
    enum IndexState { IndexNotBuilt, IndexReady, IndexUnavailable };
    // These three are mutable because Document holds Data as const, but the index is filled lazily
    // from the const hit.
    mutable std::mutex indexMutex;
    mutable std::atomic<int> indexState{IndexNotBuilt};
    mutable hse::HotSpotIndex index;

    // Members initialise in declaration order, so imagePath and hotspots read the member table
    // after t has been moved into it, never the moved-from argument.
    explicit Data(hse::HotSpotDocument t)
        : table(std::move(t)),
          imagePath(hse::Unpadded(table.ImagePath)),
          hotspots(hse::HotSpotValues(table)) {}
};

// A default document wraps an empty core table, so its accessors have a Data to read.
Document::Document() : data_(std::make_shared<const Data>(hse::HotSpotDocument{})) {}
Document::~Document() = default;
Document::Document(const Document&) = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(const Document&) = default;
Document& Document::operator=(Document&&) noexcept = default;

Status Document::open(const std::string& path, Document& out) {
    try {
        hse::HotSpotDocument table;
        {
            // The bytes go before the values are made, so those can take their memory.
            std::string bytes;
            // A nonzero read error ends the call with that error's text, leaving out untouched.
            if (const int error = hse::ReadHotSpotFileBytes(path, bytes))
                return FileFailure(error);
            if (Status s = Parse(bytes, table); !s.ok())
                return s;
        }
        // out is replaced only here, after both the read and the parse succeeded.
        out.data_ = std::make_shared<const Data>(std::move(table));
        return {};
    } catch (const std::bad_alloc&) {
        return FileFailure(hse::ERR_OUT_OF_MEMORY);
    }
}

Status Document::fromBytes(std::string_view bytes, Document& out) {
    try {
        hse::HotSpotDocument table;
        if (Status s = Parse(bytes, table); !s.ok())
            return s;
        out.data_ = std::make_shared<const Data>(std::move(table));
        return {};
    } catch (const std::bad_alloc&) {
        return FileFailure(hse::ERR_OUT_OF_MEMORY);
    }
}

Status Document::create(int width, int height, const std::string& imagePath,
                        const std::vector<Hotspot>& hotspots, Order order, Document& out) {
    try {
        hse::HotSpotDocument table;
        // BuildHotSpotDocument returns its own Status, so its message passes through unchanged.
        if (Status s = hse::BuildHotSpotDocument(width, height, imagePath, hotspots, order, table);
            !s.ok())
            return s;
        out.data_ = std::make_shared<const Data>(std::move(table));
        return {};
    } catch (const std::bad_alloc&) {
        return FileFailure(hse::ERR_OUT_OF_MEMORY);
    }
}

Status Document::save(const std::string& path) const {
    try {
        // The save works on a copy, so the shared const table that every copy of this document
        // reads is left as it is; the size written is the table's own area.
        hse::HotSpotDocument copy = data_->table;
        const hse::SaveOutcome outcome =
            hse::SaveHotSpotFile(copy, path, data_->table.AreaWidth, data_->table.AreaHeight);
        // Only the first of the save's errors is reported.
        if (!outcome.errors.empty())
            return FileFailure(outcome.errors.front());
        return {};
    } catch (const std::bad_alloc&) {
        return FileFailure(hse::ERR_OUT_OF_MEMORY);
    }
}

Status Document::toBytes(std::string& out) const {
    try {
        std::vector<int> errors;
        // A zero reserved field is written straight from the shared table; only a nonzero one
        // costs a copy.
        if (data_->table.HeaderReserved == 0) {
            out = hse::HotSpotFileBytes(data_->table, errors);
        } else {
            hse::HotSpotDocument copy = data_->table;
            copy.HeaderReserved = 0;  // as a save writes it
            out = hse::HotSpotFileBytes(copy, errors);
        }
        if (!errors.empty())
            return FileFailure(errors.front());
        return {};
    } catch (const std::bad_alloc&) {
        return FileFailure(hse::ERR_OUT_OF_MEMORY);
    }
}

const hse::HotSpotDocument& DocumentTable::of(const Document& doc) {
    return doc.data_->table;
}

// Starts from a default Document and swaps in new Data, so the result shares nothing with other
// documents and its hit index is not built yet.
Document DocumentTable::make(hse::HotSpotDocument table) {
    Document doc;
    doc.data_ = std::make_shared<const Document::Data>(std::move(table));
    return doc;
}

int Document::width() const {
    return data_->table.AreaWidth;
}
int Document::height() const {
    return data_->table.AreaHeight;
}
const std::string& Document::imagePath() const {
    return data_->imagePath;
}
int Document::count() const {
    return int(data_->hotspots.size());
}
const std::vector<Hotspot>& Document::hotspots() const {
    return data_->hotspots;
}

int Document::hit(int32_t x, int32_t y, Disabled disabled) const {
    // Acquire pairs with the release store below, so a thread that reads IndexReady also sees the
    // finished index.
    int state = data_->indexState.load(std::memory_order_acquire);
    if (state == Data::IndexNotBuilt) {
        const std::lock_guard<std::mutex> lock(data_->indexMutex);
        // Rechecked under the lock because another thread may have finished the build between the
        // first load and taking the lock; the mutex already orders this load, so relaxed is
        // enough.
        state = data_->indexState.load(std::memory_order_relaxed);
        if (state == Data::IndexNotBuilt) {
            try {
                // A failed build leaves IndexUnavailable for good, so later hits skip the lock and
                // go straight to the linear search; the state is stored once and never returns to
                // IndexNotBuilt.
                data_->index = hse::HotSpotIndex(data_->table.HotSpots);
                state = Data::IndexReady;
            } catch (const std::bad_alloc&) {
                state = Data::IndexUnavailable;
            } catch (const std::length_error&) {
                state = Data::IndexUnavailable;
            }
            data_->indexState.store(state, std::memory_order_release);
        }
    }
    if (state == Data::IndexUnavailable)
        return hitLinear(x, y, disabled);  // no room for the index: the same answer, slower
    return data_->index.find(x, y, Core(disabled));
}

int Document::hitLinear(int32_t x, int32_t y, Disabled disabled) const {
    // Scans the core table directly; hit uses it whenever the index could not be built.
    return hse::FindHotSpotLinear(data_->table.HotSpots, x, y, Core(disabled));
}

std::vector<int> winOrder(const std::vector<Hotspot>& hotspots) {
    return hse::WinOrder(hotspots);
}

// 0 reads "no error"; any number not listed reads "unknown error".
const char* errorText(int error) {
    switch (error) {
        case 0:
            return "no error";
        case ERR_INVALID_ARGUMENT:
            return "invalid argument";
        case ERR_OVERFLOW:
            return "overflow";
        case hse::ERR_OUT_OF_MEMORY:
            return "out of memory";
        case ERR_INDEX_OUT_OF_RANGE:
            return "index out of range";
        case hse::ERR_FILE_NOT_FOUND:
            return "file not found";
        case hse::ERR_IO:
            return "input/output error";
        case hse::ERR_DISK_FULL:
            return "disk full";
        case ERR_PAST_END:
            return "input past end of file";
        case hse::ERR_BAD_FILE_NAME:
            return "bad file name";
        case hse::ERR_TOO_MANY_FILES:
            return "too many files";
        case hse::ERR_DEVICE_UNAVAILABLE:
            return "device unavailable";
        case hse::ERR_PERMISSION_DENIED:
            return "permission denied";
        case hse::ERR_PATH_ACCESS:
            return "path/file access error";
        case hse::ERR_PATH_NOT_FOUND:
            return "path not found";
        case ERR_INVALID_FORMAT:
            return "invalid file format";
        default:
            return "unknown error";
    }
}

const char* version() {
    return HSP_VERSION_STRING;
}

}  // namespace hsp
