// The C interface: a handle owns one hsp::Document; every function checks its arguments and
// returns a status, and no exception leaves it.
#include "hsp/hsp.h"

#include <cstring>
#include <new>

#include "hsp/hsp.hpp"

// Every handle the open functions return owns one Document, freed by hsp_close.
struct hsp_document {
    hsp::Document doc;
};

namespace {

// The message is cut to 255 bytes and always NUL-terminated. A null error pointer is simply
// skipped, so callers may omit it.
void Report(hsp_error* error, const hsp::Status& status) {
    if (!error)
        return;
    error->number = status.error;
    error->offset = status.offset;
    std::strncpy(error->message, status.message.c_str(), sizeof error->message - 1);
    error->message[sizeof error->message - 1] = '\0';
}

// The status is reported before checking it, so a successful open also fills error, with the
// status's number and message. Only on success is the document moved into a new handle.
int Open(hsp_document** out, hsp_error* error, const hsp::Status& status, hsp::Document& doc) {
    Report(error, status);
    if (!status.ok())
        return status.error;
    *out = new (std::nothrow) hsp_document{std::move(doc)};
    // An allocation failure overwrites the earlier report, leaving error describing out-of-memory
    // rather than the open's outcome.
    if (!*out) {
        hsp::Status s;
        s.error = HSP_ERR_OUT_OF_MEMORY;
        s.message = hsp::errorText(s.error);
        Report(error, s);
        return s.error;
    }
    return HSP_OK;
}

// The hotspot at index, or null when the handle or the index is bad (status says which).
const hsp::Hotspot* At(const hsp_document* doc, int index, int& status) {
    if (!doc) {
        status = HSP_ERR_INVALID_ARGUMENT;
        return nullptr;
    }
    // The index is checked against count(), so the access below stays within hotspots().
    if (index < 0 || index >= doc->doc.count()) {
        status = HSP_ERR_INDEX_OUT_OF_RANGE;
        return nullptr;
    }
    status = HSP_OK;
    return &doc->doc.hotspots()[std::size_t(index)];
}

}  // namespace

extern "C" {

// *out is cleared before the path check, so every failure after out itself is validated leaves the
// caller's handle NULL.
int hsp_open_file(const char* path, hsp_document** out, hsp_error* error) {
    if (!out)
        return HSP_ERR_INVALID_ARGUMENT;
    *out = nullptr;
    if (!path)
        return HSP_ERR_INVALID_ARGUMENT;
    // Any exception thrown while reading is turned into the out-of-memory status, so none crosses
    // the C boundary.
    try {
        hsp::Document doc;
        const hsp::Status status = hsp::Document::open(path, doc);
        return Open(out, error, status, doc);
    } catch (...) {
        return HSP_ERR_OUT_OF_MEMORY;
    }
}

int hsp_open_memory(const void* data, size_t size, hsp_document** out, hsp_error* error) {
    if (!out)
        return HSP_ERR_INVALID_ARGUMENT;
    *out = nullptr;
    // Null data with size 0 is accepted and read as empty bytes.
    if (!data && size != 0)
        return HSP_ERR_INVALID_ARGUMENT;
    try {
        hsp::Document doc;
        const hsp::Status status = hsp::Document::fromBytes(
            std::string_view(static_cast<const char*>(data), data ? size : 0), doc);
        return Open(out, error, status, doc);
    } catch (...) {
        return HSP_ERR_OUT_OF_MEMORY;
    }
}

// Deleting a null handle does nothing, so hsp_close(NULL) returns HSP_OK.
int hsp_close(hsp_document* doc) {
    delete doc;
    return HSP_OK;
}

int hsp_area(const hsp_document* doc, int* width, int* height) {
    if (!doc || !width || !height)
        return HSP_ERR_INVALID_ARGUMENT;
    *width = doc->doc.width();
    *height = doc->doc.height();
    return HSP_OK;
}

int hsp_image_path(const hsp_document* doc, const char** path) {
    if (!doc || !path)
        return HSP_ERR_INVALID_ARGUMENT;
    *path = doc->doc.imagePath().c_str();
    return HSP_OK;
}

int hsp_count(const hsp_document* doc, int* count) {
    if (!doc || !count)
        return HSP_ERR_INVALID_ARGUMENT;
    *count = doc->doc.count();
    return HSP_OK;
}

int hsp_name(const hsp_document* doc, int index, const char** name) {
    // A null output pointer is reported as an invalid argument without looking at the handle or
    // index.
    int status = name ? HSP_OK : HSP_ERR_INVALID_ARGUMENT;
    const hsp::Hotspot* h = name ? At(doc, index, status) : nullptr;
    if (h)
        *name = h->name.c_str();
    return status;
}

int hsp_id(const hsp_document* doc, int index, int* id) {
    int status = id ? HSP_OK : HSP_ERR_INVALID_ARGUMENT;
    const hsp::Hotspot* h = id ? At(doc, index, status) : nullptr;
    if (h)
        *id = h->id;
    return status;
}

int hsp_priority(const hsp_document* doc, int index, int* priority) {
    int status = priority ? HSP_OK : HSP_ERR_INVALID_ARGUMENT;
    const hsp::Hotspot* h = priority ? At(doc, index, status) : nullptr;
    if (h)
        *priority = h->priority;
    return status;
}

int hsp_enabled(const hsp_document* doc, int index, int* enabled) {
    int status = enabled ? HSP_OK : HSP_ERR_INVALID_ARGUMENT;
    const hsp::Hotspot* h = enabled ? At(doc, index, status) : nullptr;
    if (h)
        *enabled = h->isEnabled() ? 1 : 0;
    return status;
}

int hsp_points(const hsp_document* doc, int index, hsp_point* points, size_t capacity,
               size_t* count) {
    // Points are checked before the handle, so a null points buffer with nonzero capacity fails
    // even for a bad handle.
    if (!count || (!points && capacity != 0))
        return HSP_ERR_INVALID_ARGUMENT;
    int status = HSP_OK;
    const hsp::Hotspot* h = At(doc, index, status);
    if (!h)
        return status;
    *count = h->points.size();
    for (size_t i = 0; i < capacity && i < h->points.size(); ++i)
        points[i] = {h->points[i].x, h->points[i].y};
    return HSP_OK;
}

int hsp_hit(const hsp_document* doc, int32_t x, int32_t y, int flags, int* index) {
    // Flag bits other than HSP_HIT_COUNT_DISABLED are rejected rather than ignored.
    if (!doc || !index || (flags & ~HSP_HIT_COUNT_DISABLED) != 0)
        return HSP_ERR_INVALID_ARGUMENT;
    try {
        *index = doc->doc.hit(
            x, y,
            (flags & HSP_HIT_COUNT_DISABLED) ? hsp::Disabled::Counted : hsp::Disabled::Ignored);
    } catch (...) {
        return HSP_ERR_OUT_OF_MEMORY;  // building the index can run out of memory
    }
    return HSP_OK;
}

const char* hsp_status_text(int status) {
    return hsp::errorText(status);
}

const char* hsp_version(void) {
    return hsp::version();
}

}  // extern "C"
