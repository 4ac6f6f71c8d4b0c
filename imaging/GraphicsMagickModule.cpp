// The module that holds everything of GraphicsMagick: the editor loads it when a picture first
// needs the library, so that starting the editor never loads GraphicsMagick and the many
// libraries it brings.
#include "imaging/GraphicsMagickModule.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <magick/api.h>

#include "imaging/DecodeErrors.h"
#include "imaging/PictureBuffer.h"

namespace hse {

namespace {

// Bytes of GraphicsMagick's pixel cache for one pixel: four 16-bit channels.
constexpr qint64 MAGICK_PIXEL_BYTES = 8;

struct CoderName {
    const char* coder;
    const char* typeName;  // for the user
};
constexpr CoderName CODER_NAMES[] = {
    {"BMP", "BMP"},
    {"PCX", "PCX"},
    {"PICT", "PICT"},
    {"RLE", "Utah RLE"},
    {"TGA", "TGA"},
    {"WMF", "Windows metafile"},
    {"WPG", "WordPerfect graphics"},
};

QString typeNameOf(const char* coder) {
    for (const CoderName& c : CODER_NAMES) {
        if (std::strcmp(c.coder, coder) == 0)
            return QString::fromLatin1(c.typeName);
    }
    return QString::fromLatin1(coder);
}

bool isOurCoder(const char* name) {
    for (const char* coder : MAGICK_CODERS) {
        if (std::strcmp(coder, name) == 0)
            return true;
    }
    return false;
}

// The library reports through ExceptionInfo; nothing of it goes to the terminal.
void ignoreMessage(const ExceptionType, const char*, const char*) {}

// The program's data folder, which holds the font map for metafile text (type.mgk).
QString dataFolder;

// libwmf reports damage in a metafile straight to the terminal ("ERROR: player.c (495):
// libwmf: wmf with bizarre record size; bailing... please send it to us at ..." on standard
// error, the sizes involved on standard output), past the handlers the library lets us set.
// While it draws, both go to a file of their own, and the first complaint written there
// becomes part of the reason the user is given.
class CapturedTerminal {
public:
    CapturedTerminal() {
        flush();
        capture_ = std::tmpfile();
        if (capture_ == nullptr)
            return;
        for (int i = 0; i < 2; ++i) {
            saved_[i] = ::dup(STREAMS[i]);
            if (saved_[i] >= 0)
                ::dup2(::fileno(capture_), STREAMS[i]);
        }
    }
    ~CapturedTerminal() {
        restore();
        if (capture_ != nullptr)
            std::fclose(capture_);
    }
    CapturedTerminal(const CapturedTerminal&) = delete;
    CapturedTerminal& operator=(const CapturedTerminal&) = delete;

    // The first complaint written meanwhile, without its source position ("Unexpected EOF!").
    QString firstComplaint() {
        restore();
        if (capture_ == nullptr)
            return QString();
        char text[1024] = {};
        std::rewind(capture_);
        const std::size_t got = std::fread(text, 1, sizeof text - 1, capture_);
        const QString all = QString::fromLocal8Bit(text, qsizetype(got));
        for (const QString& line : all.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("ERROR: ")))
                continue;
            const qsizetype colon = line.indexOf(QLatin1String("): "));
            return (colon >= 0 ? line.mid(colon + 3) : line).trimmed();
        }
        return QString();
    }

private:
    static constexpr int STREAMS[2] = {STDOUT_FILENO, STDERR_FILENO};

    static void flush() {
        std::fflush(stdout);
        std::fflush(stderr);
    }
    void restore() {
        flush();
        for (int i = 0; i < 2; ++i) {
            if (saved_[i] >= 0) {
                ::dup2(saved_[i], STREAMS[i]);
                ::close(saved_[i]);
                saved_[i] = -1;
            }
        }
    }

    std::FILE* capture_ = nullptr;
    int saved_[2] = {-1, -1};
};

// Every coder not on our list is removed, so that whatever a file claims to be, only these
// few readers ever see it: no script, text, vector-delegate or other reader can run.
void unregisterOtherCoders() {
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    std::vector<std::string> others;
    if (MagickInfo** all = GetMagickInfoArray(&exception)) {
        for (MagickInfo** info = all; *info != nullptr; ++info) {
            if (!isOurCoder((*info)->name))
                others.emplace_back((*info)->name);
        }
        MagickFree(all);
    }
    DestroyExceptionInfo(&exception);
    for (const std::string& name : others)
        UnregisterMagickInfo(name.c_str());
}

void setUpMagick() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString folder = dataFolder;
        if (!folder.isEmpty())
            qputenv("MAGICK_CONFIGURE_PATH", QFile::encodeName(folder));

        ExceptionInfo exception;
        GetExceptionInfo(&exception);
        const QByteArray client = QFile::encodeName(folder + QStringLiteral("/hotspot-editor"));
        InitializeMagickEx(client.constData(), MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
        DestroyExceptionInfo(&exception);
        SetWarningHandler(ignoreMessage);
        SetErrorHandler(ignoreMessage);
        unregisterOtherCoders();

        // Nothing may go to disk or to mapped files; the rest is set for each file.
        SetMagickResourceLimit(MapResource, 0);
        SetMagickResourceLimit(DiskResource, 0);
    });
}

struct ImageInfoDeleter {
    void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
};
struct ImageDeleter {
    void operator()(Image* image) const { DestroyImageList(image); }
};

// Limits the next decode to what bounds allow. Some coders hold a second image while they
// decode (a canvas and the pixels drawn onto it), and the pixel limit counts both; a small
// allowance keeps tiny pictures clear of it.
void setLimits(const MagickBounds& bounds) {
    constexpr qint64 ALLOWANCE = 1 << 20;
    const qint64 pixels =
        std::clamp<qint64>(2 * bounds.pixels + ALLOWANCE, 1, 2 * MAX_PICTURE_PIXELS);
    SetMagickResourceLimit(PixelsResource, magick_int64_t(pixels));
    SetMagickResourceLimit(WidthResource,
                           magick_int64_t(std::clamp(bounds.width, 1, MAX_PICTURE_SIDE)));
    SetMagickResourceLimit(HeightResource,
                           magick_int64_t(std::clamp(bounds.height, 1, MAX_PICTURE_SIDE)));
    SetMagickResourceLimit(MemoryResource, magick_int64_t(pixels * MAGICK_PIXEL_BYTES));
}

// Owns an ExceptionInfo for one call.
class Exception {
public:
    Exception() { GetExceptionInfo(&info_); }
    ~Exception() { DestroyExceptionInfo(&info_); }
    Exception(const Exception&) = delete;
    Exception& operator=(const Exception&) = delete;

    ExceptionInfo* get() { return &info_; }
    bool isError() const { return info_.severity >= ErrorException; }
    bool isResourceLimit() const { return info_.severity == ResourceLimitError; }
    // The reason only: the description often holds the path the library was given.
    QString reason() const {
        return info_.reason != nullptr ? QString::fromLocal8Bit(info_.reason) : QString();
    }

private:
    ExceptionInfo info_;
};

DecodeResult decode(const QString& path, const char* coder, const MagickBounds& bounds,
                    MagickAlpha alpha, const QString& typeName) {
    if (!isOurCoder(coder))
        return {QImage(), QStringLiteral("This type of picture cannot be read.")};
    setUpMagick();
    const QString kind = typeName.isEmpty() ? typeNameOf(coder) : typeName;

    // The prefix names the coder, so the library never guesses the format from the contents.
    const QByteArray coderPath = QByteArray(coder) + ':' + QFile::encodeName(path);
    if (coderPath.size() >= MaxTextExtent)
        return {QImage(), QStringLiteral("The file's path is too long to be opened.")};
    std::unique_ptr<ImageInfo, ImageInfoDeleter> info(CloneImageInfo(nullptr));
    if (!info)
        return {QImage(), QStringLiteral("There is not enough memory to open the picture.")};
    std::memcpy(info->filename, coderPath.constData(), std::size_t(coderPath.size()) + 1);
    info->subimage = 0;
    info->subrange = 1;
    if (bounds.density > 0) {
        const QByteArray density = QByteArray::number(bounds.density, 'g', 8);
        CloneString(&info->density, (density + 'x' + density).constData());
    }
    setLimits(bounds);

    Exception exception;
    std::unique_ptr<Image, ImageDeleter> image;
    QString complaint;
    if (std::strcmp(coder, "WMF") == 0) {
        CapturedTerminal captured;
        image.reset(ReadImage(info.get(), exception.get()));
        complaint = captured.firstComplaint();
    } else {
        image.reset(ReadImage(info.get(), exception.get()));
    }
    // Warnings come with a usable picture; errors do not, even when a part was decoded.
    if (!image || exception.isError()) {
        if (exception.isResourceLimit())
            return {QImage(), decode_errors::tooLarge()};
        QString reason = exception.reason();
        if (!complaint.isEmpty())
            reason += (reason.isEmpty() ? QString() : QStringLiteral(" ")) +
                      QStringLiteral("(%1)").arg(complaint);
        return {QImage(), decode_errors::damaged(kind, reason)};
    }

    const qint64 width = qint64(image->columns);
    const qint64 height = qint64(image->rows);
    if (width <= 0 || height <= 0)
        return {QImage(), decode_errors::damaged(kind, QString())};
    if (decode_errors::exceedsLimits(width, height))
        return {QImage(), decode_errors::tooLarge(width, height)};

    QImage picture = AllocatePicture(QSize(int(width), int(height)), QImage::Format_ARGB32);
    if (picture.isNull())
        return {QImage(), decode_errors::outOfMemory(width, height)};
    if (alpha == MagickAlpha::Opaque)
        image->matte = MagickFalse;
    const bool hasAlpha = image->matte != MagickFalse;

    // "BGRA" bytes are exactly the words of QImage::Format_ARGB32 on this byte order.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    Exception dispatchException;
    if (DispatchImage(image.get(), 0, 0, image->columns, image->rows, "BGRA", CharPixel,
                      picture.bits(), dispatchException.get()) != MagickPass) {
        return {QImage(), decode_errors::damaged(kind, dispatchException.reason())};
    }
    image.reset();

    if (hasAlpha) {
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    } else {
        // Without a matte channel the library leaves the opacity it reports undefined, and
        // Format_RGB32 needs 255 in every fourth byte.
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] |= 0xFF000000u;
        }
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return {picture, QString()};
}

QStringList registeredCoders() {
    setUpMagick();
    QStringList names;
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    if (MagickInfo** all = GetMagickInfoArray(&exception)) {
        for (MagickInfo** info = all; *info != nullptr; ++info)
            names << QString::fromLatin1((*info)->name);
        MagickFree(all);
    }
    DestroyExceptionInfo(&exception);
    return names;
}

}  // namespace

}  // namespace hse

extern "C" Q_DECL_EXPORT const hse::MagickModule* hseGraphicsMagickModule() {
    static const hse::MagickModule module{hse::MAGICK_MODULE_VERSION,
                                          [](const QString& folder) { hse::dataFolder = folder; },
                                          &hse::decode, &hse::registeredCoders};
    return &module;
}
