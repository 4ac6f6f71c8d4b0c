#include "imaging/ImageDecoder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSize>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "imaging/DecodeErrors.h"
#include "imaging/GraphicsMagick.h"
#include "imaging/ImageDecoderChecks.h"
#include "imaging/PictureBuffer.h"
#include "imaging/TargaFile.h"

namespace hse {

namespace {

// The kinds of picture the image filter offers, decided by the file's extension alone.
enum class Kind { Bmp, Dib, Gif, Jpeg, Kqp, Pcx, Pict, Png, Tga, Tiff, UtahRle, Wmf, Wpg, Unknown };

Kind kindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    struct Entry {
        const char* suffix;
        Kind kind;
    };
    static constexpr Entry entries[] = {
        {"bmp", Kind::Bmp},   {"dib", Kind::Dib},     {"gif", Kind::Gif}, {"jpg", Kind::Jpeg},
        {"jif", Kind::Jpeg},  {"jpeg", Kind::Jpeg},   {"kqp", Kind::Kqp}, {"pcx", Kind::Pcx},
        {"pic", Kind::Pict},  {"png", Kind::Png},     {"tga", Kind::Tga}, {"tif", Kind::Tiff},
        {"tiff", Kind::Tiff}, {"rle", Kind::UtahRle}, {"wmf", Kind::Wmf}, {"wpf", Kind::Wpg},
        {"wpg", Kind::Wpg},
    };
    for (const Entry& e : entries) {
        if (suffix == QLatin1String(e.suffix))
            return e.kind;
    }
    return Kind::Unknown;
}

QString openErrorText(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("The file does not exist.");
        case ENOTDIR:
            return QStringLiteral("The file does not exist: a part of its path is not a folder.");
        case EACCES:
        case EPERM:
            return QStringLiteral("You do not have permission to read the file.");
        case ENAMETOOLONG:
            return QStringLiteral("The file's name is too long.");
        case ELOOP:
            return QStringLiteral("The file's path has too many symbolic links.");
        default:
            return QStringLiteral("The file cannot be opened: %1.")
                .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// Why a file of this mode is not read, or an empty text for a regular file.
QString notRegularText(mode_t mode) {
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder, not a picture file.");
    if (S_ISFIFO(mode))
        return QStringLiteral("It is a pipe (FIFO), not a regular file, so it is not read.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("It is a device, not a regular file, so it is not read.");
    if (S_ISSOCK(mode))
        return QStringLiteral("It is a socket, not a regular file, so it is not read.");
    return QStringLiteral("It is not a regular file, so it is not read.");
}

// A file that has been checked to be a regular, non-empty file, held open for the decoders.
// It is looked at with stat before it is opened, so that opening never blocks on a pipe or
// a device, and checked again on the open descriptor, so that what is decoded is what was
// checked.
class CheckedFile {
public:
    explicit CheckedFile(const QString& path) : path_(path) {
        const QByteArray name = QFile::encodeName(path);
        struct stat info {};
        if (path.isEmpty()) {
            error_ = QStringLiteral("No file was named.");
            return;
        }
        if (::stat(name.constData(), &info) != 0) {
            error_ = openErrorText(errno);
            return;
        }
        if (error_ = notRegularText(info.st_mode); !error_.isEmpty())
            return;
        fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = openErrorText(errno);
            return;
        }
        if (::fstat(fd_, &info) != 0) {
            error_ = openErrorText(errno);
            return;
        }
        if (error_ = notRegularText(info.st_mode); !error_.isEmpty())
            return;
        size_ = qint64(info.st_size);
        if (info.st_size == 0) {
            error_ = QStringLiteral("The file is empty.");
            return;
        }
        if (!file_.open(fd_, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            error_ = QStringLiteral("The file cannot be read: %1.").arg(file_.errorString());
    }
    ~CheckedFile() {
        file_.close();
        if (fd_ >= 0)
            ::close(fd_);
    }
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QFile& file() { return file_; }
    qint64 size() const { return size_; }

    // The first bytes of the file, without moving the read position.
    QByteArray head(int count) const {
        QByteArray bytes(count, '\0');
        const ssize_t got = ::pread(fd_, bytes.data(), std::size_t(count), 0);
        bytes.resize(got > 0 ? int(got) : 0);
        return bytes;
    }

    QByteArray readAll() {
        file_.seek(0);
        return file_.readAll();
    }

    // A name for the library that opens files itself: the open descriptor, so that a file
    // renamed or replaced since the check is not what it reads.
    QString pathForLibrary() const {
        const QString self = QStringLiteral("/proc/self/fd/%1").arg(fd_);
        return QFileInfo::exists(self) ? self : QFileInfo(path_).absoluteFilePath();
    }

private:
    QString path_;
    QString error_;
    int fd_ = -1;
    qint64 size_ = 0;
    QFile file_;
};

// Images with and without alpha in the two formats that paint without conversion.
QImage toPaintFormat(QImage image) {
    const QImage::Format target =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != target)
        image.convertTo(target);
    return image;
}

void setQtAllocationLimit() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Enough for the largest picture in the widest format Qt decodes to (16 bits a
        // channel); the pixel budget itself is checked against the header before reading.
        QImageReader::setAllocationLimit(int(MAX_PICTURE_PIXELS * 8 / (1024 * 1024)));
    });
}

struct QtOutcome {
    DecodeResult result;
    bool refusedForSize = false;
};

// mostPixels: the most the file may decode to, for formats without a header check of their own.
QtOutcome decodeWithQt(CheckedFile& checked, const QByteArray& format, const QString& typeName,
                       qint64 mostPixels = MAX_PICTURE_PIXELS) {
    setQtAllocationLimit();
    QImageReader reader(&checked.file(), format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);

    const QSize size = reader.size();
    if (size.isValid() && decode_errors::exceedsLimits(size.width(), size.height()))
        return {{QImage(), decode_errors::tooLarge(size.width(), size.height())}, true};
    if (size.isValid() && qint64(size.width()) * size.height() > mostPixels) {
        return {{QImage(),
                 decode_errors::tooFewBytes(typeName, size.width(), size.height(), checked.size())},
                true};
    }

    // The reader fills an image of the right size and format in place, so the memory is
    // ours: zeroed, and for large pictures in huge pages (see AllocatePicture).
    QImage image;
    const QImage::Format pixelFormat = reader.imageFormat();
    if (size.isValid() && pixelFormat != QImage::Format_Invalid) {
        image = AllocatePicture(size, pixelFormat);
        if (image.isNull())
            return {{QImage(), decode_errors::outOfMemory(size.width(), size.height())}};
    }
    if (!reader.read(&image) || image.isNull()) {
        const QString detail =
            reader.error() == QImageReader::UnknownError ? QString() : reader.errorString();
        return {{QImage(), decode_errors::damaged(typeName, detail)}};
    }
    return {{toPaintFormat(std::move(image)), QString()}};
}

// GraphicsMagick's limits for one file: no more pixels than the file can hold, and where the
// header has been checked, no larger than it declares.
MagickBounds boundsFor(const CheckedFile& checked, const HeaderCheck& check = {}) {
    MagickBounds bounds;
    bounds.pixels = PixelsFileCanHold(checked.size());
    if (check.size.isValid()) {
        bounds.width = check.size.width();
        bounds.height = check.size.height();
        bounds.pixels = std::min(bounds.pixels, qint64(bounds.width) * bounds.height);
    }
    return bounds;
}

DecodeResult refusal(const HeaderCheck& check) {
    return {QImage(), check.refusal};
}

DecodeResult decodePcx(CheckedFile& checked) {
    const HeaderCheck check = CheckPcxHeader(checked.head(128), checked.size());
    if (check.refused())
        return refusal(check);
    return DecodeWithGraphicsMagick(checked.pathForLibrary(), "PCX", boundsFor(checked, check));
}

DecodeResult decodePict(CheckedFile& checked) {
    const HeaderCheck check = CheckPictHeader(checked.head(522), checked.size());
    if (check.refused())
        return refusal(check);
    return DecodeWithGraphicsMagick(checked.pathForLibrary(), "PICT", boundsFor(checked, check));
}

DecodeResult decodeGif(CheckedFile& checked) {
    const HeaderCheck check = CheckGifHeader(checked.readAll());
    checked.file().seek(0);
    if (check.refused())
        return refusal(check);
    return decodeWithQt(checked, "gif", QStringLiteral("GIF")).result;
}

DecodeResult decodeJpeg(CheckedFile& checked) {
    const HeaderCheck check = CheckJpegHeader(checked.head(JPEG_HEAD_BYTES), checked.size());
    if (check.refused())
        return refusal(check);
    return decodeWithQt(checked, "jpeg", QStringLiteral("JPEG")).result;
}

DecodeResult decodeMetafile(CheckedFile& checked) {
    const MetafileSize size = MetafileDrawingSize(checked.head(22));
    if (size.check.refused())
        return refusal(size.check);
    MagickBounds bounds;
    bounds.density = size.dpi;
    if (size.drawn.isValid()) {
        // a pixel of slack on each side for the library's own rounding
        bounds.width = size.drawn.width() + 1;
        bounds.height = size.drawn.height() + 1;
        bounds.pixels = qint64(bounds.width) * bounds.height;
    } else {
        bounds.width = MAX_METAFILE_SIDE;
        bounds.height = MAX_METAFILE_SIDE;
        bounds.pixels = MAX_METAFILE_PIXELS;
    }
    return DecodeWithGraphicsMagick(checked.pathForLibrary(), "WMF", bounds);
}

DecodeResult decodeBmp(CheckedFile& checked, Kind kind) {
    const QString typeName = kind == Kind::Dib ? QStringLiteral("DIB") : QStringLiteral("BMP");
    // A DIB file is usually a BMP file under another name; only one without the "BM" file
    // header is the bare bitmap that Qt's "dib" reader expects.
    const QByteArray head = checked.head(54);
    const bool fileHeader = head.startsWith("BM");
    const HeaderCheck check = CheckBmpHeader(head, checked.size(), typeName);
    if (check.refused())
        return refusal(check);
    const QByteArray format = kind == Kind::Dib && !fileHeader ? "dib" : "bmp";
    QtOutcome qt = decodeWithQt(checked, format, typeName);
    if (qt.result.ok() || qt.refusedForSize || !fileHeader)
        return qt.result;
    // Qt does not read every header (the 56-byte one with an alpha mask, for one).
    return DecodeWithGraphicsMagick(checked.pathForLibrary(), "BMP", boundsFor(checked, check),
                                    MagickAlpha::AsDecoded, typeName);
}

DecodeResult decodeTga(CheckedFile& checked) {
    const std::optional<TargaHeader> header = TargaHeader::parse(checked.head(TargaHeader::SIZE));
    if (!header) {
        return {QImage(), decode_errors::damaged(QStringLiteral("TGA"),
                                                 QStringLiteral("its header is not that of a "
                                                                "TGA picture"))};
    }
    const HeaderCheck check = CheckTargaData(checked.head(TargaHeader::SIZE), checked.size());
    if (check.refused())
        return refusal(check);
    if (header->isGrey() && header->depth == 16)
        return DecodeGrey16Targa(*header, checked.readAll());

    const MagickAlpha alpha =
        header->alphaBits() == 0 ? MagickAlpha::Opaque : MagickAlpha::AsDecoded;
    DecodeResult result =
        DecodeWithGraphicsMagick(checked.pathForLibrary(), "TGA", boundsFor(checked, check), alpha);
    if (result.ok() && header->rightToLeft())
        result.image.mirror(true, false);
    return result;
}

DecodeResult decodeChecked(CheckedFile& checked, Kind kind, const QString& path) {
    switch (kind) {
        case Kind::Bmp:
        case Kind::Dib:
            return decodeBmp(checked, kind);
        case Kind::Gif:
            return decodeGif(checked);
        case Kind::Jpeg:
            return decodeJpeg(checked);
        case Kind::Png:
            return decodeWithQt(checked, "png", QStringLiteral("PNG"),
                                PixelsCompressedFileMayHold(checked.size()))
                .result;
        case Kind::Tiff:
            return decodeWithQt(checked, "tiff", QStringLiteral("TIFF"),
                                PixelsCompressedFileMayHold(checked.size()))
                .result;
        case Kind::Tga:
            return decodeTga(checked);
        case Kind::Pcx:
            return decodePcx(checked);
        case Kind::Pict:
            return decodePict(checked);
        case Kind::UtahRle:
            return DecodeWithGraphicsMagick(checked.pathForLibrary(), "RLE", boundsFor(checked));
        case Kind::Wmf:
            return decodeMetafile(checked);
        case Kind::Wpg:
            return DecodeWithGraphicsMagick(checked.pathForLibrary(), "WPG", boundsFor(checked));
        case Kind::Kqp:
            return {QImage(),
                    QStringLiteral("KQP pictures are not a format this editor can read.")};
        case Kind::Unknown:
            break;
    }
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) {
        return {QImage(), QStringLiteral("The file's name has no extension that says what kind "
                                         "of picture it is.")};
    }
    return {QImage(),
            QStringLiteral("Files of type .%1 are not pictures this editor can read.").arg(suffix)};
}

// Whatever a header promised and whichever decoder ran, no picture over the editor's limits
// leaves here: the rest of the editor, and the hotspot file's 16-bit area size, rely on them.
DecodeResult withinLimits(DecodeResult result) {
    if (result.ok() && decode_errors::exceedsLimits(result.image.width(), result.image.height()))
        return {QImage(), decode_errors::tooLarge(result.image.width(), result.image.height())};
    return result;
}

}  // namespace

DecodeResult DecodeImageFile(const QString& path) {
    CheckedFile checked(path);
    if (!checked.ok())
        return {QImage(), checked.error()};
    return withinLimits(decodeChecked(checked, kindOf(path), path));
}

DecodeResult LoadPicture(const QString& path) {
    CheckedFile checked(path);
    if (!checked.ok())
        return {QImage(), checked.error()};
    const Kind kind = kindOf(path);
    if (kind != Kind::Bmp && kind != Kind::Dib)
        return {QImage(), QStringLiteral("The picture loader reads only BMP and DIB files.")};
    return withinLimits(decodeBmp(checked, kind));
}

}  // namespace hse
