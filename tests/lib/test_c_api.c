/* The hotspot library's C interface, used from C as an application would. */
#include <hsp/hsp.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts failed checks. CHECK never stops the run, so every check reports and the exit status
   reflects the total. */
static int failures = 0;

/* The do/while(0) wrapper makes the macro one statement after an unbraced if; #cond prints the
   failing expression's source text. */
#define CHECK(cond)                                                        \
    do {                                                                   \
        if (!(cond)) {                                                     \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                    \
        }                                                                  \
    } while (0)

/* Writes the low byte first and returns 2, so callers can advance their offset with n +=. */
static size_t put16(unsigned char* at, int value) {
    at[0] = (unsigned char)(value & 0xFF);
    at[1] = (unsigned char)((value >> 8) & 0xFF);
    return 2;
}

/* A hotspot record: name, ID, priority, enabled and a square from (x, y) of side s. */
static size_t put_square(unsigned char* at, const char* name, int id, int priority, int enabled,
                         int x, int y, int s) {
    /* Each record is 60 bytes: a 32-byte blank-padded name, four 16-bit fields (the last being the
       point count, 5), then five 16-bit x,y pairs. */
    size_t n = 0;
    memset(at, ' ', 32);
    memcpy(at, name, strlen(name));
    n += 32;
    n += put16(at + n, id);
    n += put16(at + n, priority);
    n += put16(at + n, enabled);
    n += put16(at + n, 5);
    /* Four corners and then the first one again to close the outline. For Small at (10, 10) with
       side 10, the third point is (20, 20), as the hsp_points check expects. */
    const int xs[] = {x, x + s, x + s, x, x}, ys[] = {y, y, y + s, y + s, y};
    for (int i = 0; i < 5; ++i) {
        n += put16(at + n, xs[i]);
        n += put16(at + n, ys[i]);
    }
    return n;
}

/* A 100 by 80 area with "Big" (enabled, priority 5) and "Small" inside it (disabled,
 * priority 1). */
static size_t make_file(unsigned char* buffer) {
    /* The file is a 7-byte signature, four 16-bit header fields, a 256-byte blank-padded image
       path and two 60-byte records: 7 + 8 + 256 + 120 = 391 bytes, within main's 1024-byte buffer. */
    size_t n = 0;
    memcpy(buffer, "IQVH001", 7);
    n += 7;
    /* The first header field is the record count, 2; hsp_area is expected to report width 100 and
       height 80 from these fields. */
    n += put16(buffer + n, 2);
    n += put16(buffer + n, 0);
    n += put16(buffer + n, 80);
    n += put16(buffer + n, 100);
    memset(buffer + n, ' ', 256);
    memcpy(buffer + n, "picture.png", 11);
    n += 256;
    n += put_square(buffer + n, "Big", 0, 5, 1, 0, 0, 50);
    n += put_square(buffer + n, "Small", 7, 1, 0, 10, 10, 10);
    return n;
}

/* Exits 2 on bad usage, 1 if any check failed and 0 otherwise. */
int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FIXTURES_DIR\n", argv[0]);
        return 2;
    }
    unsigned char bytes[1024];
    const size_t size = make_file(bytes);

    hsp_document* doc = NULL;
    hsp_error error;
    CHECK(hsp_open_memory(bytes, size, &doc, &error) == HSP_OK);
    CHECK(doc != NULL && error.number == 0);
    int count = 0, width = 0, height = 0, value = 0, index = 0;
    const char* text = NULL;
    CHECK(hsp_count(doc, &count) == HSP_OK && count == 2);
    CHECK(hsp_area(doc, &width, &height) == HSP_OK && width == 100 && height == 80);
    CHECK(hsp_image_path(doc, &text) == HSP_OK && strcmp(text, "picture.png") == 0);
    CHECK(hsp_name(doc, 1, &text) == HSP_OK && strcmp(text, "Small") == 0);
    CHECK(hsp_id(doc, 1, &value) == HSP_OK && value == 7);
    CHECK(hsp_priority(doc, 0, &value) == HSP_OK && value == 5);
    CHECK(hsp_enabled(doc, 0, &value) == HSP_OK && value == 1);
    CHECK(hsp_enabled(doc, 1, &value) == HSP_OK && value == 0);

    size_t points = 0;
    /* A NULL buffer with capacity 0 only asks for the count. */
    CHECK(hsp_points(doc, 1, NULL, 0, &points) == HSP_OK && points == 5);
    hsp_point some[3];
    /* With room for 3 of the 5 points, the call fills the first three and still reports 5. */
    CHECK(hsp_points(doc, 1, some, 3, &points) == HSP_OK && points == 5);
    CHECK(some[2].x == 20 && some[2].y == 20);

    /* Disabled hotspots count only when asked; the outline belongs to the hotspot. */
    CHECK(hsp_hit(doc, 15, 15, 0, &index) == HSP_OK && index == 0);
    /* (15, 15) lies inside both Big (0..50) and Small (10..20). With the flag, the disabled Small
       is reported instead of Big. */
    CHECK(hsp_hit(doc, 15, 15, HSP_HIT_COUNT_DISABLED, &index) == HSP_OK && index == 1);
    /* (50, 50) is Big's far corner, on the outline itself, so it hits; one step right, (51, 50)
       hits nothing and gives -1. */
    CHECK(hsp_hit(doc, 50, 50, 0, &index) == HSP_OK && index == 0);
    CHECK(hsp_hit(doc, 51, 50, 0, &index) == HSP_OK && index == -1);

    /* Bad arguments and indexes are statuses, never crashes. */
    CHECK(hsp_name(doc, 2, &text) == HSP_ERR_INDEX_OUT_OF_RANGE);
    CHECK(hsp_id(doc, -1, &value) == HSP_ERR_INDEX_OUT_OF_RANGE);
    CHECK(hsp_count(NULL, &count) == HSP_ERR_INVALID_ARGUMENT);
    CHECK(hsp_count(doc, NULL) == HSP_ERR_INVALID_ARGUMENT);
    /* A NULL buffer is accepted only together with capacity 0. */
    CHECK(hsp_points(doc, 0, NULL, 4, &points) == HSP_ERR_INVALID_ARGUMENT);
    CHECK(hsp_hit(doc, 0, 0, 8, &index) == HSP_ERR_INVALID_ARGUMENT);
    CHECK(hsp_close(doc) == HSP_OK);
    CHECK(hsp_close(NULL) == HSP_OK);

    /* Damaged and missing files say what is wrong and where. */
    char path[4096];
    snprintf(path, sizeof path, "%s/hsp/points-200.hsp", argv[1]);
    /* A non-NULL value here is what lets the doc == NULL check prove that the failing open wrote
       NULL. */
    doc = (hsp_document*)&error; /* must be reset to NULL */
    CHECK(hsp_open_file(path, &doc, &error) == HSP_ERR_INDEX_OUT_OF_RANGE);
    CHECK(doc == NULL);
    CHECK(error.number == 9 && error.offset == 365);
    CHECK(strstr(error.message, "NumPoints of record 2") != NULL);
    snprintf(path, sizeof path, "%s/hsp/no-such-file.hsp", argv[1]);
    /* The error pointer may be NULL when details are not wanted. */
    CHECK(hsp_open_file(path, &doc, NULL) == HSP_ERR_FILE_NOT_FOUND);
    /* Only 100 of the 391 bytes are given, so reading stops inside the image path field. */
    CHECK(hsp_open_memory(bytes, 100, &doc, &error) == HSP_ERR_PAST_END);
    CHECK(strcmp(hsp_status_text(HSP_ERR_PAST_END), "input past end of file") == 0);
    CHECK(hsp_open_memory(NULL, 5, &doc, NULL) == HSP_ERR_INVALID_ARGUMENT);

    /* A file on disk reads the same as its bytes. */
    snprintf(path, sizeof path, "%s/hsp/tail-after-records.hsp", argv[1]);
    CHECK(hsp_open_file(path, &doc, NULL) == HSP_OK);
    CHECK(hsp_name(doc, 0, &text) == HSP_OK && strcmp(text, "A") == 0);
    CHECK(hsp_hit(doc, 25, 20, 0, &index) == HSP_OK && index == 0);
    hsp_close(doc);

    /* The header's version macro and the linked library's string must agree. */
    CHECK(strcmp(hsp_version(), HSP_VERSION_STRING) == 0);
    if (failures == 0)
        printf("all C interface checks passed\n");
    return failures == 0 ? 0 : 1;
}
