#pragma once

#include <QImage>
#include <QSize>

namespace hse {

// Memory for decoded pictures. A large picture gets a mapping of its own, aligned to 2 MiB and
// marked for transparent huge pages, so that filling it does not fault once every 4 KiB: on a
// 24-megapixel photo the first touch of ordinary pages costs more than the decoding. Small
// pictures use Qt's own allocation. The memory starts zeroed either way, so a decoder that
// leaves pixels out (a BMP's run-length deltas) leaves them at 0, not at what the memory held
// before. Returns a null image when the memory cannot be had.
QImage AllocatePicture(QSize size, QImage::Format format);

}  // namespace hse
