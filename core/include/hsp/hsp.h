#ifndef HSP_H
#define HSP_H

/* The hotspot library's C interface: an opaque document handle, and every function returns a
 * status, 0 (HSP_OK) on success or an error number. Names are UTF-8. */

#include <hsp/export.h>
#include <hsp/version.h>

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    HSP_OK = 0,
    HSP_ERR_INVALID_ARGUMENT = 5, /* a null pointer, or a value the function does not take */
    HSP_ERR_OUT_OF_MEMORY = 7,
    HSP_ERR_INDEX_OUT_OF_RANGE = 9, /* a hotspot index, or a count in the file */
    HSP_ERR_FILE_NOT_FOUND = 53,
    HSP_ERR_PAST_END = 62, /* the file ends inside a field */
    HSP_ERR_PATH_NOT_FOUND = 76
    /* other file-system failures carry their own numbers: 70 permission denied, 75 not a
     * regular file, 57 input/output error, ... */
};

/* hsp_hit flags. */
enum {
    HSP_HIT_COUNT_DISABLED = 1 /* let disabled hotspots win, as the editor's Test mode does */
};

typedef struct hsp_document hsp_document;

typedef struct hsp_point {
    int32_t x;
    int32_t y;
} hsp_point;

/* Where and why opening failed; filled by the open functions when given. */
typedef struct hsp_error {
    int number;
    size_t offset;     /* the byte at which the field the reader could not use starts */
    char message[256]; /* the reason, NUL-terminated, cut to fit */
} hsp_error;

/* Opens a hotspot file, or a file's bytes in memory (copied; data may be freed afterwards).
 * On success *out is a new handle for hsp_close; on failure *out is NULL. error may be NULL. */
HSP_EXPORT int hsp_open_file(const char* path, hsp_document** out, hsp_error* error);
HSP_EXPORT int hsp_open_memory(const void* data, size_t size, hsp_document** out, hsp_error* error);
/* Frees the handle; a NULL handle is allowed. */
HSP_EXPORT int hsp_close(hsp_document* doc);

HSP_EXPORT int hsp_area(const hsp_document* doc, int* width, int* height);
/* The image path (UTF-8, "" when there is none); valid until hsp_close. */
HSP_EXPORT int hsp_image_path(const hsp_document* doc, const char** path);
HSP_EXPORT int hsp_count(const hsp_document* doc, int* count);

/* A hotspot's fields, index 0..count-1. The name is valid until hsp_close. */
HSP_EXPORT int hsp_name(const hsp_document* doc, int index, const char** name);
HSP_EXPORT int hsp_id(const hsp_document* doc, int index, int* id);
HSP_EXPORT int hsp_priority(const hsp_document* doc, int index, int* priority);
HSP_EXPORT int hsp_enabled(const hsp_document* doc, int index, int* enabled); /* 0 or 1 */
/* Copies up to capacity points to points (which may be NULL when capacity is 0) and sets
 * *count to the hotspot's number of points. */
HSP_EXPORT int hsp_points(const hsp_document* doc, int index, hsp_point* points, size_t capacity,
                          size_t* count);

/* Sets *index to the hotspot the pixel (x, y) falls in, or -1 for none: the lowest priority
 * wins, the first in table order on a tie, 999 or more never wins, a pixel on an outline
 * belongs to the hotspot. Disabled hotspots do not count unless flags has
 * HSP_HIT_COUNT_DISABLED. */
HSP_EXPORT int hsp_hit(const hsp_document* doc, int32_t x, int32_t y, int flags, int* index);

/* A short text for a status number. */
HSP_EXPORT const char* hsp_status_text(int status);
/* The library's version, "major.minor.patch". */
HSP_EXPORT const char* hsp_version(void);

#ifdef __cplusplus
}
#endif

#endif
