#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "imaging/GraphicsMagick.h"
#include "imaging/ImageDecoder.h"
#include "imaging/ImageDecoderChecks.h"

using namespace hse;

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(HSE_FIXTURES_DIR "/images/") + name;
}

QByteArray fixtureBytes(const QString& name) {
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

constexpr QRgb RED = 0xFFFF0000;
constexpr QRgb GREEN = 0xFF00FF00;
constexpr QRgb BLUE = 0xFF0000FF;
constexpr QRgb WHITE = 0xFFFFFFFF;
constexpr QRgb CLEAR = 0x00000000;

QRgb grey(int value) {
    return qRgb(value, value, value);
}

bool near(QRgb actual, QRgb expected, int tolerance) {
    if (qAlpha(expected) == 0)
        return qAlpha(actual) == 0;
    return qAlpha(actual) == qAlpha(expected) && qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// The process's peak resident memory in KiB, after resetting it to the current use when reset.
long peakKb(bool reset) {
    if (reset) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            return -1;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// A short digest of an image's format and of every pixel's colour as Qt reads it, so that
// bytes a format leaves unused (the fourth byte of Format_RGB32) do not count.
QString pixelDigest(const QImage& image) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QList<QRgb> values{QRgb(image.format())};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            values << image.pixel(x, y);
    }
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(values.constData()),
                                values.size() * qsizetype(sizeof(QRgb))));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// Whether a library whose file name contains name is mapped into this process.
bool isMapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

QString describe(QRgb c) {
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0'));
}

}  // namespace

class TestImageDecoder : public QObject {
    Q_OBJECT

private slots:
    void graphicsMagickLoadsOnFirstUse();
    void decodesEveryFixture_data();
    void decodesEveryFixture();
    void metafileTextIsDrawn();
    void fixturesKeepTheirPixels_data();
    void fixturesKeepTheirPixels();
    void damagedFilesFail_data();
    void damagedFilesFail();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void refusesAFifoWithoutBlocking();
    void refusesHugePictures_data();
    void refusesHugePictures();
    void refusesWhatTheDataCannotHold_data();
    void refusesWhatTheDataCannotHold();
    void refusesWhatTheHeaderCannotVouchFor_data();
    void refusesWhatTheHeaderCannotVouchFor();
    void checksFollowTheDecoders_data();
    void checksFollowTheDecoders();
    void drawsHugeMetafilesSmaller_data();
    void drawsHugeMetafilesSmaller();
    void typeIsDecidedByExtension_data();
    void typeIsDecidedByExtension();
    void dibWithoutFileHeader();
    void onlyOurCodersAreRegistered();
    void damagedMetafilesKeepTheTerminalQuiet_data();
    void damagedMetafilesKeepTheTerminalQuiet();
    void pictureLoaderReadsBmpAndDib_data();
    void pictureLoaderReadsBmpAndDib();
    void pictureLoaderRefusesOtherTypes();
};

void TestImageDecoder::graphicsMagickLoadsOnFirstUse() {
    // Runs first: nothing has needed GraphicsMagick yet.
    QVERIFY(!isMapped("libGraphicsMagick"));
    QVERIFY(DecodeImageFile(fixture("rgb.png")).ok());
    QVERIFY(!isMapped("libGraphicsMagick"));

    const QString module = FindGraphicsMagickModule();
    QVERIFY2(!module.isEmpty(), qPrintable(GraphicsMagickModuleFolders().join(", ")));
    QCOMPARE(QFileInfo(module).absolutePath(), GraphicsMagickModuleFolders().first());
    const DecodeResult pcx = DecodeImageFile(fixture("rgb.pcx"));
    QVERIFY2(pcx.ok(), qPrintable(pcx.error));
    QVERIFY(isMapped("libGraphicsMagick"));
}

void TestImageDecoder::decodesEveryFixture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QRgb>>("corners");  // top-left, top-right, bottom-left, bottom-right
    QTest::addColumn<int>("tolerance");

    const QList<QRgb> pattern{RED, GREEN, BLUE, WHITE};
    QTest::newRow("BMP 24-bit") << "rgb24.bmp" << pattern << 0;
    QTest::newRow("BMP RLE8 with delta escapes") << "rle8_delta.bmp" << pattern << 0;
    // 5 and 6 bits a channel: full intensity comes back as 247..255 depending on scaling
    QTest::newRow("BMP 5-6-5 with 56-byte header") << "rgb565_v3.bmp" << pattern << 8;
    QTest::newRow("DIB starting with BM") << "bm_header.dib" << pattern << 0;
    QTest::newRow("GIF") << "palette.gif" << pattern << 0;
    QTest::newRow("JPEG .jpg") << "photo.jpg" << pattern << 24;
    QTest::newRow("JPEG .jif") << "photo.jif" << pattern << 24;
    QTest::newRow("PCX") << "rgb.pcx" << pattern << 0;
    QTest::newRow("PICT .pic") << "quickdraw.pic" << pattern << 0;
    QTest::newRow("PNG") << "rgb.png" << pattern << 0;
    QTest::newRow("PNG with alpha") << "alpha.png" << QList<QRgb>{RED, GREEN, BLUE, CLEAR} << 0;
    QTest::newRow("TGA uncompressed") << "uncompressed.tga" << pattern << 0;
    QTest::newRow("TGA run-length") << "rle.tga" << pattern << 0;
    QTest::newRow("TGA right-to-left origin") << "right_to_left.tga" << pattern << 0;
    QTest::newRow("TGA 32-bit, no alpha bits") << "bgrx32_no_alpha.tga" << pattern << 0;
    QTest::newRow("TGA 32-bit with alpha")
        << "bgra32_alpha.tga" << QList<QRgb>{RED, GREEN, BLUE, CLEAR} << 0;
    QTest::newRow("TGA 16-bit grey with alpha")
        << "grey16.tga" << QList<QRgb>{grey(0x40), grey(0x80), grey(0xC0), CLEAR} << 0;
    QTest::newRow("TGA 16-bit grey, run-length, no alpha bits")
        << "grey16_rle.tga" << QList<QRgb>{grey(0x40), grey(0x80), grey(0xC0), grey(0xFF)} << 0;
    QTest::newRow("TIFF") << "lzw.tif" << pattern << 0;
    QTest::newRow("Utah RLE") << "utah.rle" << pattern << 0;
    // drawn with anti-aliasing, which tints the outermost pixels a little
    QTest::newRow("WMF rectangles") << "quadrants.wmf" << pattern << 24;
    QTest::newRow("WPG .wpf") << "wordperfect.wpf" << pattern << 0;
}

void TestImageDecoder::decodesEveryFixture() {
    QFETCH(QString, file);
    QFETCH(QList<QRgb>, corners);
    QFETCH(int, tolerance);

    const DecodeResult result = DecodeImageFile(fixture(file));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    const QImage& image = result.image;
    QCOMPARE(image.size(), QSize(16, 12));

    const bool alpha =
        std::any_of(corners.begin(), corners.end(), [](QRgb c) { return qAlpha(c) != 255; });
    QCOMPARE(image.format(), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);

    const QPoint at[] = {{0, 0}, {15, 0}, {0, 11}, {15, 11}};
    const char* names[] = {"top-left", "top-right", "bottom-left", "bottom-right"};
    for (int i = 0; i < 4; ++i) {
        const QRgb actual = image.pixelColor(at[i]).rgba();
        QVERIFY2(
            near(actual, corners[i], tolerance),
            qPrintable(QStringLiteral("%1 is %2, expected %3")
                           .arg(QLatin1String(names[i]), describe(actual), describe(corners[i]))));
    }
}

void TestImageDecoder::metafileTextIsDrawn() {
    // The text needs the font map shipped beside the program; without it the file fails.
    const DecodeResult result = DecodeImageFile(fixture("text.wmf"));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.size(), QSize(16, 12));
    int dark = 0;
    for (int y = 6; y < 12; ++y) {
        for (int x = 8; x < 16; ++x)
            dark += qGray(result.image.pixel(x, y)) < 160 ? 1 : 0;
    }
    QVERIFY2(dark >= 3, "no text drawn over the white block");
}

void TestImageDecoder::fixturesKeepTheirPixels_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("digest");

    // Every good picture, pinned to the exact pixels it decodes to, so that a change to the
    // checks in front of the decoders cannot move a single one of them unnoticed.
    QTest::newRow("rgb24.bmp") << "rgb24.bmp"
                               << "c6679a4109f4ff92";
    QTest::newRow("rle8_delta.bmp") << "rle8_delta.bmp"
                                    << "c6679a4109f4ff92";
    QTest::newRow("rgb565_v3.bmp") << "rgb565_v3.bmp"
                                   << "6a571e4f1adce2d2";
    QTest::newRow("bm_header.dib") << "bm_header.dib"
                                   << "c6679a4109f4ff92";
    QTest::newRow("palette.gif") << "palette.gif"
                                 << "c6679a4109f4ff92";
    QTest::newRow("photo.jpg") << "photo.jpg"
                               << "bbb3c92ab95afe31";
    QTest::newRow("photo.jif") << "photo.jif"
                               << "bbb3c92ab95afe31";
    QTest::newRow("rgb.pcx") << "rgb.pcx"
                             << "c6679a4109f4ff92";
    QTest::newRow("quickdraw.pic") << "quickdraw.pic"
                                   << "c6679a4109f4ff92";
    QTest::newRow("rgb.png") << "rgb.png"
                             << "c6679a4109f4ff92";
    QTest::newRow("alpha.png") << "alpha.png"
                               << "39dad69e86116ff1";
    QTest::newRow("uncompressed.tga") << "uncompressed.tga"
                                      << "c6679a4109f4ff92";
    QTest::newRow("rle.tga") << "rle.tga"
                             << "c6679a4109f4ff92";
    QTest::newRow("right_to_left.tga") << "right_to_left.tga"
                                       << "c6679a4109f4ff92";
    QTest::newRow("bgrx32_no_alpha.tga") << "bgrx32_no_alpha.tga"
                                         << "c6679a4109f4ff92";
    QTest::newRow("bgra32_alpha.tga") << "bgra32_alpha.tga"
                                      << "39dad69e86116ff1";
    QTest::newRow("grey16.tga") << "grey16.tga"
                                << "cece01ff0b747e92";
    QTest::newRow("grey16_rle.tga") << "grey16_rle.tga"
                                    << "eed3dbde3ed66e21";
    QTest::newRow("lzw.tif") << "lzw.tif"
                             << "c6679a4109f4ff92";
    QTest::newRow("utah.rle") << "utah.rle"
                              << "c6679a4109f4ff92";
    QTest::newRow("quadrants.wmf") << "quadrants.wmf"
                                   << "54c2dfe49f80b4a5";
    QTest::newRow("text.wmf") << "text.wmf"
                              << "067541331671a1b5";
    QTest::newRow("wordperfect.wpf") << "wordperfect.wpf"
                                     << "c6679a4109f4ff92";
}

void TestImageDecoder::fixturesKeepTheirPixels() {
    QFETCH(QString, file);
    QFETCH(QString, digest);

    const DecodeResult result = DecodeImageFile(fixture(file));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.size(), QSize(16, 12));
    QCOMPARE(pixelDigest(result.image), digest);
    // Qt's opaque format needs 255 in every unused fourth byte; painting relies on it.
    if (result.image.format() == QImage::Format_RGB32) {
        for (int y = 0; y < result.image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(result.image.constScanLine(y));
            for (int x = 0; x < result.image.width(); ++x)
                QCOMPARE(qAlpha(row[x]), 255);
        }
    }
}

void TestImageDecoder::damagedFilesFail_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");  // a part the reason must contain

    QTest::newRow("truncated PNG") << "truncated.png"
                                   << "damaged or is not a valid PNG";
    QTest::newRow("text named .jpg") << "garbage.jpg"
                                     << "damaged or is not a valid JPEG";
    QTest::newRow("empty PCX") << "empty.pcx"
                               << "empty";
    QTest::newRow("KQP") << "picture.kqp"
                         << "KQP";
    QTest::newRow("missing file") << "no-such-file.png"
                                  << "does not exist";
}

void TestImageDecoder::damagedFilesFail() {
    QFETCH(QString, file);
    QFETCH(QString, reason);

    const DecodeResult result = DecodeImageFile(fixture(file));
    QVERIFY(!result.ok());
    QVERIFY(result.image.isNull());
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
}

void TestImageDecoder::refusesWhatIsNotARegularFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder with a picture's name") << "folder.png"
                                                  << "folder";
    QTest::newRow("device") << "/dev/null"
                            << "device";
    QTest::newRow("no name") << ""
                             << "No file";
}

void TestImageDecoder::refusesWhatIsNotARegularFile() {
    QFETCH(QString, path);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    if (path.endsWith(QLatin1String(".png")))
        path = dir.filePath(path);

    const DecodeResult result = DecodeImageFile(path);
    QVERIFY(result.image.isNull());
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
}

void TestImageDecoder::refusesAFifoWithoutBlocking() {
    // Opening a pipe nobody writes to would wait for ever; the check must come first.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    for (auto decode : {&DecodeImageFile, &LoadPicture}) {
        const DecodeResult result = decode(fifo);
        QVERIFY(result.image.isNull());
        QVERIFY2(result.error.contains(QLatin1String("pipe")), qPrintable(result.error));
    }
}

void TestImageDecoder::refusesHugePictures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("size");  // empty when the decoder does not say

    QTest::newRow("PNG, Qt's reader") << QString("huge.png") << QString("100000 x 100000");
    QTest::newRow("BMP Qt cannot read") << QString("huge_v3.bmp") << QString("100000 x 100000");
    QTest::newRow("PCX") << QString("huge.pcx") << QString("60000 x 60000");
    QTest::newRow("TGA") << QString("huge.tga") << QString("65535 x 65535");
    QTest::newRow("WMF, GraphicsMagick's limits") << QString("huge.wmf") << QString();
}

void TestImageDecoder::refusesHugePictures() {
    QFETCH(QString, file);
    QFETCH(QString, size);

    const long before = peakKb(true);
    const DecodeResult result = DecodeImageFile(fixture(file));
    const long after = peakKb(false);
    QVERIFY(result.image.isNull());
    QVERIFY2(result.error.contains(QLatin1String("too large")), qPrintable(result.error));
    QVERIFY2(result.error.contains(size), qPrintable(result.error));
    // Refused from the header: nothing near the declared size was ever touched.
    if (before < 0 || after < 0)
        QSKIP("the peak memory of the process cannot be read here");
    QVERIFY2(after - before < 32 * 1024,
             qPrintable(QStringLiteral("peak rose by %1 KiB").arg(after - before)));
}

void TestImageDecoder::refusesWhatTheDataCannotHold_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");

    // A few bytes each, whose headers promise pictures of hundreds of megapixels.
    const QString incomplete = QStringLiteral(
        "its data ends before the picture of %1 pixels is "
        "complete");
    QTest::newRow("GIF of 34 bytes, 24832 x 8959 screen and frame")
        << "screen_24832x8959.gif" << incomplete.arg("24832 x 8959");
    QTest::newRow("GIF of 62 bytes without the signature")
        << "no_signature.gif"
        << "does not start with the GIF signature";
    QTest::newRow("RLE8 BMP that ends its bitmap at once")
        << "rle8_end_of_bitmap.bmp" << incomplete.arg("16384 x 16384");
    QTest::newRow("24-bit BMP of 69 bytes")
        << "short_rows_24.bmp" << incomplete.arg("12335 x 12544");
    QTest::newRow("PICT frame of 564 bytes")
        << "frame_22869x10240.pic" << incomplete.arg("22869 x 10240");
    QTest::newRow("TGA header without pixels")
        << "no_pixels.tga" << incomplete.arg("15000 x 15000");
    QTest::newRow("JPEG of 176 bytes, 16000 x 16000")
        << "header_16000x16000.jpg" << incomplete.arg("16000 x 16000");
    // Qt's own readers stop at the end of the data: nothing of the size is allocated.
    QTest::newRow("PNG of 113 bytes, 16000 x 16000") << "header_16000x16000.png" << QString();
    QTest::newRow("TIFF, 16000 x 16000 over 64 x 64 pixels")
        << "header_16000x16000.tif" << QString();
    // True pictures, but of far more pixels than files of their length are taken to hold:
    // the editor would paint them in 1 GB and 282 MB.
    QTest::newRow("TIFF of 2128 bytes, a blank 16000 x 16000 fax page")
        << "fax_16000x16000.tif"
        << "its 2128 bytes are too few for a picture of 16000 x 16000";
    QTest::newRow("PNG of 8636 bytes, 16000 x 4400 one-bit pixels")
        << "blank_16000x4400.png"
        << "its 8636 bytes are too few for a picture of 16000 x 4400";
}

void TestImageDecoder::refusesWhatTheDataCannotHold() {
    QFETCH(QString, file);
    QFETCH(QString, reason);

    const long before = peakKb(true);
    const DecodeResult result = DecodeImageFile(fixture(file));
    const long after = peakKb(false);
    QVERIFY(result.image.isNull());
    QVERIFY2(result.error.contains(QLatin1String("damaged")), qPrintable(result.error));
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    if (before < 0 || after < 0)
        QSKIP("the peak memory of the process cannot be read here");
    QVERIFY2(after - before < 32 * 1024,
             qPrintable(QStringLiteral("peak rose by %1 KiB").arg(after - before)));
}

void TestImageDecoder::refusesWhatTheHeaderCannotVouchFor_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");

    // Found by fuzzing: each of these got past the checks and decoded to up to a gigabyte of
    // pixels, or to a picture longer than the longest side allowed.
    const QString header = QStringLiteral("its bitmap header of %1 bytes is not one that %2");
    QTest::newRow("BMP, bitmap header of 2 bytes")
        << "bmp-small-header-1.bmp" << header.arg("2", "BMP");
    QTest::newRow("BMP, bitmap header of 1610627328 bytes")
        << "bmp-small-header-2.bmp" << header.arg("1610627328", "BMP");
    QTest::newRow("BMP, bitmap header of 0 bytes")
        << "bmp-small-header-3.bmp" << header.arg("0", "BMP");
    QTest::newRow("BMP of 45 bytes that decoded to 1 x 32768")
        << "bmp-1x32768.bmp" << header.arg("17", "BMP");
    QTest::newRow("DIB of 13 bytes") << "dib-short-1.dib" << header.arg("788594754", "DIB");
    QTest::newRow("DIB of 13 bytes, another")
        << "dib-short-2.dib" << header.arg("788594754", "DIB");
    QTest::newRow("GIF with a screen 0 high and a frame 0 wide")
        << "gif-zero-screen-height.gif"
        << "its data ends before the picture of 5928 x 13056 pixels is complete";
    QTest::newRow("JPEG with a byte the decoder skips before its first table")
        << "jpeg-skipped-bytes.jpg"
        << "its data ends before the picture of 16000 x 16000 pixels is complete";
}

void TestImageDecoder::refusesWhatTheHeaderCannotVouchFor() {
    QFETCH(QString, file);
    QFETCH(QString, reason);

    // The editor's own loader reads BMP and DIB files as well; both must refuse.
    QList<DecodeResult (*)(const QString&)> decoders{&DecodeImageFile};
    if (file.endsWith(QLatin1String(".bmp")) || file.endsWith(QLatin1String(".dib")))
        decoders << &LoadPicture;
    for (auto decode : decoders) {
        const long before = peakKb(true);
        const DecodeResult result = decode(fixture(file));
        const long after = peakKb(false);
        QVERIFY2(result.image.isNull(), qPrintable(QStringLiteral("decoded to %1 x %2")
                                                       .arg(result.image.width())
                                                       .arg(result.image.height())));
        QVERIFY2(result.error.contains(QLatin1String("damaged")), qPrintable(result.error));
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        if (before < 0 || after < 0)
            QSKIP("the peak memory of the process cannot be read here");
        QVERIFY2(after - before < 32 * 1024,
                 qPrintable(QStringLiteral("peak rose by %1 KiB").arg(after - before)));
    }
}

namespace {
enum class Edit { Overwrite, Insert, Truncate };
}
Q_DECLARE_METATYPE(Edit)

void TestImageDecoder::checksFollowTheDecoders_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");      // valid when the file decodes
    QTest::addColumn<QString>("reason");  // a part of the refusal otherwise

    // A good picture changed in one place, on either side of what the checks refuse: what the
    // decoders read in full stays readable, what they would size by a guess is refused.
    const QSize good(16, 12);
    const QByteArray zero2("\0\0", 2);
    // palette.gif: the logical screen's sides at 6 and 8; its one frame covers the screen.
    QTest::newRow("GIF screen 0 high, taken from the frame")
        << "palette.gif"
        << "a.gif" << Edit::Overwrite << 8 << zero2 << good << QString();
    QTest::newRow("GIF screen 0 x 0, taken from the frame")
        << "palette.gif"
        << "a.gif" << Edit::Overwrite << 6 << QByteArray(4, '\0') << good << QString();
    // photo.jpg: a table marker at 20; the frame header at 158, its height at 163.
    QTest::newRow("JPEG with bytes before a marker, which the decoder skips")
        << "photo.jpg"
        << "a.jpg" << Edit::Insert << 20 << QByteArray("\0\x41\0", 3) << good << QString();
    QTest::newRow("JPEG with fill bytes before a marker")
        << "photo.jpg"
        << "a.jpg" << Edit::Insert << 20 << QByteArray("\xff\xff\xff", 3) << good << QString();
    QTest::newRow("JPEG frame 0 high")
        << "photo.jpg"
        << "a.jpg" << Edit::Overwrite << 163 << zero2 << QSize() << "its frame is 16 x 0 pixels";
    // rgb24.bmp: the bitmap header's length at 14, the width at 18, the height at 22, the
    // depth at 28 and the compression at 30.
    QTest::newRow("BMP stored top-down") << "rgb24.bmp"
                                         << "a.bmp" << Edit::Overwrite << 22
                                         << QByteArray("\xf4\xff\xff\xff", 4) << good << QString();
    QTest::newRow("BMP bitmap header of 20 bytes")
        << "rgb24.bmp"
        << "a.bmp" << Edit::Overwrite << 14 << QByteArray("\x14", 1) << QSize()
        << "its bitmap header of 20 bytes is not one that BMP pictures have";
    QTest::newRow("BMP width -16")
        << "rgb24.bmp"
        << "a.bmp" << Edit::Overwrite << 18 << QByteArray("\xf0\xff\xff\xff", 4) << QSize()
        << "a size of -16 x 12 pixels";
    QTest::newRow("BMP width 0") << "rgb24.bmp"
                                 << "a.bmp" << Edit::Overwrite << 18 << zero2 << QSize()
                                 << "a size of 0 x 12 pixels";
    QTest::newRow("BMP of 3 bits a pixel")
        << "rgb24.bmp"
        << "a.bmp" << Edit::Overwrite << 28 << QByteArray("\x03", 1) << QSize()
        << "3 bits a pixel is not a depth that BMP pictures have";
    QTest::newRow("BMP compression 7")
        << "rgb24.bmp"
        << "a.bmp" << Edit::Overwrite << 30 << QByteArray("\x07", 1) << QSize()
        << "its compression 7 is not one that BMP pictures use";
    QTest::newRow("BMP cut inside its bitmap header")
        << "rgb24.bmp"
        << "a.bmp" << Edit::Truncate << 30 << QByteArray() << QSize()
        << "it ends inside its bitmap header";
    // rgb.pcx: the left edge at 4; a header of 128 bytes.
    QTest::newRow("PCX left edge right of its right edge")
        << "rgb.pcx"
        << "a.pcx" << Edit::Overwrite << 4 << QByteArray("\x20", 1) << QSize()
        << "its header gives a size of -16 x 12 pixels";
    QTest::newRow("PCX without its signature")
        << "rgb.pcx"
        << "a.pcx" << Edit::Overwrite << 0 << QByteArray("P", 1) << QSize()
        << "it does not start with the PCX signature";
    QTest::newRow("PCX cut inside its header") << "rgb.pcx"
                                               << "a.pcx" << Edit::Truncate << 100 << QByteArray()
                                               << QSize() << "it ends inside its header";
    QTest::newRow("DIB of 3 bytes") << "rgb24.bmp"
                                    << "a.dib" << Edit::Truncate << 3 << QByteArray() << QSize()
                                    << "it ends before its bitmap header";
}

void TestImageDecoder::checksFollowTheDecoders() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(Edit, edit);
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QString, reason);

    QByteArray file = fixtureBytes(source);
    QVERIFY(file.size() >= at + bytes.size());
    switch (edit) {
        case Edit::Overwrite:
            file.replace(at, bytes.size(), bytes);
            break;
        case Edit::Insert:
            file.insert(at, bytes);
            break;
        case Edit::Truncate:
            file.truncate(at);
            break;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, file));

    const DecodeResult result = DecodeImageFile(path);
    if (size.isValid()) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.image.size(), size);
        QVERIFY(near(result.image.pixelColor(0, 0).rgb(), RED, 24) ||
                near(result.image.pixelColor(0, 0).rgb(), BLUE, 24));
    } else {
        QVERIFY(result.image.isNull());
        QVERIFY2(result.error.contains(QLatin1String("damaged")), qPrintable(result.error));
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    }
}

void TestImageDecoder::drawsHugeMetafilesSmaller_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");

    // Stated as 23040 x 7008 and 16000 x 16000 pixels at 96 dots per inch; drawn at the same
    // proportions within the bounds for metafiles.
    QTest::newRow("one unit per inch") << "one_unit_per_inch.wmf" << QSize(3710, 1129);
    QTest::newRow("square") << "square_16000.wmf" << QSize(2048, 2048);
}

void TestImageDecoder::drawsHugeMetafilesSmaller() {
    QFETCH(QString, file);
    QFETCH(QSize, size);

    const DecodeResult result = DecodeImageFile(fixture(file));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.size(), size);
    QVERIFY(qMax(size.width(), size.height()) <= MAX_METAFILE_SIDE);
    QVERIFY(qint64(size.width()) * size.height() <= MAX_METAFILE_PIXELS);
    // The whole picture is drawn, only smaller: the four blocks of the 4:3 drawing, centred in
    // the frame, each hold their colour.
    const int drawnWidth = qMin(size.width(), size.height() * 4 / 3);
    const int drawnHeight = drawnWidth * 3 / 4;
    const int left = (size.width() - drawnWidth) / 2;
    const int top = (size.height() - drawnHeight) / 2;
    const QPoint at[] = {{left + drawnWidth / 4, top + drawnHeight / 4},
                         {left + drawnWidth * 3 / 4, top + drawnHeight / 4},
                         {left + drawnWidth / 4, top + drawnHeight * 3 / 4},
                         {left + drawnWidth * 3 / 4, top + drawnHeight * 3 / 4}};
    const QRgb colours[] = {RED, GREEN, BLUE, WHITE};
    for (int i = 0; i < 4; ++i) {
        const QRgb actual = result.image.pixel(at[i]);
        QVERIFY2(near(actual, colours[i], 24), qPrintable(describe(actual)));
    }
}

void TestImageDecoder::typeIsDecidedByExtension_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("decodes");

    QTest::newRow("upper-case .JPG") << "photo.jpg"
                                     << "PHOTO.JPG" << true;
    QTest::newRow("mixed-case .Wmf") << "quadrants.wmf"
                                     << "Picture.Wmf" << true;
    QTest::newRow("mixed-case .Tga") << "right_to_left.tga"
                                     << "Mirror.Tga" << true;
    // The contents are never used to pick a reader: a PNG under a PCX name is a bad PCX.
    QTest::newRow("PNG named .pcx") << "rgb.png"
                                    << "fake.pcx" << false;
    QTest::newRow("BMP named .png") << "rgb24.bmp"
                                    << "fake.png" << false;
    QTest::newRow("PNG named .wmf") << "rgb.png"
                                    << "fake.wmf" << false;
    QTest::newRow("unknown extension") << "rgb.png"
                                       << "picture.xyz" << false;
    QTest::newRow("no extension") << "rgb.png"
                                  << "picture" << false;
}

void TestImageDecoder::typeIsDecidedByExtension() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(bool, decodes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, fixtureBytes(source)));

    const DecodeResult result = DecodeImageFile(path);
    QCOMPARE(result.ok(), decodes);
    if (decodes) {
        QCOMPARE(result.image.size(), QSize(16, 12));
        QVERIFY(near(result.image.pixelColor(0, 0).rgb(), RED, 24));
    } else {
        QVERIFY(!result.error.isEmpty());
    }
}

void TestImageDecoder::dibWithoutFileHeader() {
    // A bare DIB (the bitmap header and pixels, without the 14-byte "BM" file header).
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bare.dib"));
    QVERIFY(writeFile(path, fixtureBytes(QStringLiteral("rgb24.bmp")).mid(14)));

    const DecodeResult result = DecodeImageFile(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.size(), QSize(16, 12));
    QCOMPARE(result.image.pixelColor(0, 0).rgb(), RED);
    QCOMPARE(result.image.pixelColor(0, 11).rgb(), BLUE);
}

void TestImageDecoder::onlyOurCodersAreRegistered() {
    QStringList registered = RegisteredMagickCoders();
    QStringList ours;
    for (const char* coder : MAGICK_CODERS)
        ours << QString::fromLatin1(coder);
    registered.sort();
    ours.sort();
    QCOMPARE(registered, ours);
}

void TestImageDecoder::damagedMetafilesKeepTheTerminalQuiet_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("complaint");  // libwmf's, passed on to the user

    QTest::newRow("record of 65535 words") << "bizarre_record.wmf"
                                           << "libwmf: wmf with bizarre record size; bailing...";
    QTest::newRow("object out of range") << "object_out_of_range.wmf"
                                         << "Object out of range!";
}

void TestImageDecoder::damagedMetafilesKeepTheTerminalQuiet() {
    QFETCH(QString, file);
    QFETCH(QString, complaint);

    // Standard output and error go to a file of the test's while the metafile is decoded.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray terminal = QFile::encodeName(dir.filePath(QStringLiteral("terminal.txt")));
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    const int capture = ::open(terminal.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(savedOut >= 0 && savedErr >= 0 && capture >= 0);
    ::dup2(capture, STDOUT_FILENO);
    ::dup2(capture, STDERR_FILENO);
    ::close(capture);
    const DecodeResult result = DecodeImageFile(fixture(file));
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);

    QVERIFY(result.image.isNull());
    QVERIFY2(result.error.contains(QLatin1String("damaged")), qPrintable(result.error));
    QVERIFY2(result.error.contains(complaint), qPrintable(result.error));
    QFile written(QFile::decodeName(terminal));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray());
}

void TestImageDecoder::pictureLoaderReadsBmpAndDib_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("BMP") << "rgb24.bmp";
    QTest::newRow("BMP Qt cannot read") << "rgb565_v3.bmp";
    QTest::newRow("RLE8 BMP with delta escapes") << "rle8_delta.bmp";
    QTest::newRow("DIB") << "bm_header.dib";
}

void TestImageDecoder::pictureLoaderReadsBmpAndDib() {
    QFETCH(QString, file);
    const DecodeResult result = LoadPicture(fixture(file));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.size(), QSize(16, 12));
    QVERIFY(near(result.image.pixelColor(15, 0).rgb(), GREEN, 8));
    QVERIFY(near(result.image.pixelColor(0, 11).rgb(), BLUE, 8));
}

void TestImageDecoder::pictureLoaderRefusesOtherTypes() {
    const DecodeResult png = LoadPicture(fixture("rgb.png"));
    QVERIFY(png.image.isNull());
    QVERIFY2(png.error.contains(QLatin1String("BMP and DIB")), qPrintable(png.error));

    const DecodeResult missing = LoadPicture(fixture("no-such-file.bmp"));
    QVERIFY(missing.image.isNull());
    QVERIFY2(missing.error.contains(QLatin1String("does not exist")), qPrintable(missing.error));
}

QTEST_MAIN(TestImageDecoder)
#include "tst_imagedecoder.moc"
