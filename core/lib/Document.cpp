#include "hsp/hsp.hpp"

#include <atomic>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>

#include "core/AnsiText.h"
#include "core/FileErrors.h"
#include "core/HitRule.h"
#include "core/HotSpotFile.h"
#include "core/HotSpotHit.h"
#include "core/HotSpotTable.h"

namespace hsp {

namespace {

std::string_view TrimRight(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool Fits16(long long value) {
    return value >= std::numeric_limits<int16_t>::min() &&
           value <= std::numeric_limits<int16_t>::max();
}

Status Failure(int error, std::string message, int hotspot = -1, std::string field = {}) {
    Status s;
    s.error = error;
    s.message = std::move(message);
    s.hotspot = hotspot;
    s.field = std::move(field);
    return s;
}

Status FileFailure(int error) {
    return Failure(error, std::string(errorText(error)) + " (error " + std::to_string(error) + ")");
}

// Whether text survives being stored as `stored`, its form in a field (FixedField).
bool Survives(std::string_view text, std::string_view stored) {
    return TrimRight(stored) == TrimRight(text);
}

hse::DisabledHotSpots Core(Disabled disabled) {
    return disabled == Disabled::Counted ? hse::DisabledHotSpots::Counted
                                         : hse::DisabledHotSpots::Ignored;
}

// Reads the file's bytes into a table; a damaged file is refused with its offset and field.
Status Parse(std::string_view bytes, hse::HotSpotDocument& table) {
    hse::ReadFailure failure;
    if (hse::ParseHotSpotFile(table, bytes, &failure) == 0)
        return {};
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
    mutable std::mutex indexMutex;
    mutable std::atomic<int> indexState{IndexNotBuilt};
    mutable hse::HotSpotIndex index;

    explicit Data(hse::HotSpotDocument t) : table(std::move(t)) {
        imagePath = std::string(TrimRight(table.ImagePath));
        hotspots.reserve(table.HotSpots.size());
        for (const hse::HotSpotType& h : table.HotSpots) {
            Hotspot v;
            v.name = std::string(TrimRight(h.Name));
            v.id = h.ID;
            v.priority = h.Priority;
            v.enabled = h.Enabled;
            const std::size_t n = std::size_t(hse::UsablePoints(h));
            v.points.resize(n);
            for (std::size_t j = 0; j < n; ++j)
                v.points[j] = {h.Points[j].X, h.Points[j].Y};
            hotspots.push_back(std::move(v));
        }
    }
};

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
            if (const int error = hse::ReadHotSpotFileBytes(path, bytes))
                return FileFailure(error);
            if (Status s = Parse(bytes, table); !s.ok())
                return s;
        }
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
        if (!Fits16(width) || !Fits16(height))
            return Failure(ERR_OVERFLOW,
                           "the area of " + std::to_string(width) + " by " +
                               std::to_string(height) +
                               " pixels is outside what a file holds "
                               "(-32768..32767)",
                           -1, "area");
        hse::HotSpotDocument table;
        table.AreaWidth = width;
        table.AreaHeight = height;
        table.ImagePath = hse::FixedField(imagePath, hse::IMAGE_PATH_CHARS);
        if (!Survives(imagePath, table.ImagePath))
            return Failure(ERR_OVERFLOW, "the image path is longer than the 256 bytes a file holds",
                           -1, "image path");
        std::vector<hse::HotSpotType> records;
        records.reserve(hotspots.size());
        for (std::size_t i = 0; i < hotspots.size(); ++i) {
            const Hotspot& v = hotspots[i];
            const int index = int(i);
            const auto fail = [&](int error, const std::string& field, const std::string& what) {
                return Failure(error,
                               "hotspot " + std::to_string(index) + ", " + field + ": " + what,
                               index, field);
            };
            hse::HotSpotType h;
            h.Name = hse::FixedField(v.name, hse::NAME_CHARS);
            if (!Survives(v.name, h.Name))
                return fail(ERR_OVERFLOW, "name",
                            "\"" + v.name + "\" is longer than the 32 characters a record holds");
            for (const auto& [field, value] : {std::pair<const char*, int>{"ID", v.id},
                                               {"priority", v.priority},
                                               {"enabled", v.enabled}})
                if (!Fits16(value))
                    return fail(ERR_OVERFLOW, field,
                                std::to_string(value) + " is outside -32768..32767");
            if (v.points.size() > std::size_t(hse::MAX_RECORD_POINTS))
                return fail(ERR_INDEX_OUT_OF_RANGE, "points",
                            std::to_string(v.points.size()) +
                                " points are more than the 101 a record holds");
            h.ID = int16_t(v.id);
            h.Priority = int16_t(v.priority);
            h.Enabled = int16_t(v.enabled);
            h.NumPoints = int16_t(v.points.size());
            for (std::size_t j = 0; j < v.points.size(); ++j) {
                const Point& p = v.points[j];
                if (!Fits16(p.x) || !Fits16(p.y))
                    return fail(ERR_OVERFLOW, "point " + std::to_string(j + 1),
                                "(" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                    ") is outside -32768..32767");
                h.Points[j] = {p.x, p.y};
            }
            records.push_back(std::move(h));
        }
        if (order == Order::ByName)
            hse::AddHotSpots(table, std::move(records));
        else
            table.HotSpots = std::move(records);
        if (table.HotSpots.size() > std::size_t(std::numeric_limits<int16_t>::max()))
            return Failure(ERR_OVERFLOW,
                           std::to_string(table.HotSpots.size()) +
                               " hotspots are more than the 32767 a file holds",
                           -1, "count");
        table.Modified = false;
        out.data_ = std::make_shared<const Data>(std::move(table));
        return {};
    } catch (const std::bad_alloc&) {
        return FileFailure(hse::ERR_OUT_OF_MEMORY);
    }
}

Status Document::save(const std::string& path) const {
    try {
        hse::HotSpotDocument copy = data_->table;
        const hse::SaveOutcome outcome =
            hse::SaveHotSpotFile(copy, path, data_->table.AreaWidth, data_->table.AreaHeight);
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
    int state = data_->indexState.load(std::memory_order_acquire);
    if (state == Data::IndexNotBuilt) {
        const std::lock_guard<std::mutex> lock(data_->indexMutex);
        state = data_->indexState.load(std::memory_order_relaxed);
        if (state == Data::IndexNotBuilt) {
            try {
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
    return hse::FindHotSpotLinear(data_->table.HotSpots, x, y, Core(disabled));
}

std::vector<int> winOrder(const std::vector<Hotspot>& hotspots) {
    std::vector<int> order;
    for (int i = 0; i < int(hotspots.size()); ++i)
        if (hotspots[std::size_t(i)].points.size() >= std::size_t(MIN_AREA_POINTS))
            order.push_back(i);
    hse::SortInWinOrder(
        order, [&](int i) { return hotspots[std::size_t(i)].priority; },
        hse::NeverWinning::Excluded);
    return order;
}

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
