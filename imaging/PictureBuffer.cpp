#include "imaging/PictureBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace hse {

namespace {

constexpr std::size_t HUGE_PAGE = std::size_t(2) << 20;
// Below this a picture fits in a few huge pages at most and the saving is not worth a mapping.
constexpr std::size_t MAPPED_PICTURE_BYTES = 4 * HUGE_PAGE;

struct Mapping {
    void* start;
    std::size_t length;
};

void releaseMapping(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// Maps length bytes (a multiple of HUGE_PAGE) starting on a HUGE_PAGE boundary.
void* mapAligned(std::size_t length) {
    const std::size_t reserved = length + HUGE_PAGE;
    void* raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (base + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    if (aligned > base)
        munmap(raw, aligned - base);
    const std::uintptr_t end = base + reserved;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    void* start = reinterpret_cast<void*>(aligned);
    madvise(start, length, MADV_HUGEPAGE);  // advice only: without huge pages it still works
    return start;
}

}  // namespace

QImage AllocatePicture(QSize size, QImage::Format format) {
    if (size.isEmpty())
        return QImage();
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = ((qint64(size.width()) * depth + 31) / 32) * 4;
    const qint64 bytes = bytesPerLine * size.height();
    if (bytesPerLine > INT32_MAX || bytes < qint64(MAPPED_PICTURE_BYTES)) {
        QImage image(size, format);
        if (!image.isNull())
            image.fill(0);
        return image;
    }

    const std::size_t length = (std::size_t(bytes) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    void* start = mapAligned(length);  // fresh anonymous memory reads as zero
    if (start == nullptr)
        return QImage();
    auto* mapping = new (std::nothrow) Mapping{start, length};
    if (mapping == nullptr) {
        munmap(start, length);
        return QImage();
    }
    return QImage(static_cast<uchar*>(start), size.width(), size.height(), bytesPerLine, format,
                  releaseMapping, mapping);
}

}  // namespace hse
