// libFuzzer target for the picture decoders: the first byte of an input picks the kind of
// picture (the extension the rest is saved under), the rest is the file. Any bytes must decode
// or be refused without touching memory outside a buffer, and a picture that decodes stays
// within the editor's limits and, for a file under 16 KiB, within 256 MiB of pixels.
//
// HSE_FUZZ_FORMAT=pcx (or any extension below) fixes the kind for a run, so that each format
// can be fuzzed on its own from a corpus of its own.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "imaging/ImageDecoder.h"

namespace {

// BMP and DIB come first: both are also read by the picture loader.
constexpr const char* EXTENSIONS[] = {"bmp", "dib", "gif", "jpg", "pcx", "pic",
                                      "png", "tga", "tif", "rle", "wmf", "wpf"};
constexpr int KINDS = int(sizeof EXTENSIONS / sizeof EXTENSIONS[0]);

// The extension every input is saved under, when the run is for one format.
int fixedKind() {
    static const int kind = [] {
        const QByteArray wanted = qgetenv("HSE_FUZZ_FORMAT").toLower();
        for (int i = 0; i < KINDS; ++i) {
            if (wanted == EXTENSIONS[i])
                return i;
        }
        return -1;
    }();
    return kind;
}

QString tempPath(int kind) {
    return QStringLiteral("/tmp/hse-fuzz-picture-%1.%2")
        .arg(::getpid())
        .arg(QLatin1String(EXTENSIONS[kind]));
}

// Aborts on a result that breaks what the decoders promise.
void checkResult(const hse::DecodeResult& result, size_t fileSize) {
    if (result.ok()) {
        const qint64 width = result.image.width();
        const qint64 height = result.image.height();
        if (width > hse::MAX_PICTURE_SIDE || height > hse::MAX_PICTURE_SIDE ||
            width * height > hse::MAX_PICTURE_PIXELS)
            std::abort();  // over the editor's limits
        if (fileSize < 16 * 1024 && width * height * 4 > 256LL * 1024 * 1024)
            std::abort();  // a small file that made a huge picture
    } else if (result.error.isEmpty()) {
        std::abort();  // a failure the user is not told the reason of
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int kind = fixedKind();
    if (kind < 0) {
        if (size == 0)
            return 0;
        kind = data[0] % KINDS;
        ++data;
        --size;
    }
    const QString path = tempPath(kind);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    checkResult(hse::DecodeImageFile(path), size);
    // BMP and DIB files also reach the editor through its own picture loader.
    if (kind <= 1)
        checkResult(hse::LoadPicture(path), size);
    return 0;
}
