/*
 * Drives the QVImage widget through its two ways of taking a picture: a file path decoded by
 * setPath, or an image handed to setPicture. For each, it checks the picture held, the path, the
 * error text and the handle that identifies the image data. A failed decode returns false, drops
 * any earlier picture and leaves a message that a later success clears. It also checks that the
 * widget paints the picture stretched to its size and reports pointer movement.
 */
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "platform/QVImage.h"

using namespace hse;

namespace {

// HSE_FIXTURES_DIR must be a string literal, since it is joined to the subfolder by
// adjacent-literal concatenation.
QString fixture(const QString& name) {
    return QStringLiteral(HSE_FIXTURES_DIR "/images/") + name;
}

}  // namespace

class TestQVImage : public QObject {
    Q_OBJECT

private slots:
    void pathDecodesAndHoldsThePicture_data();
    void pathDecodesAndHoldsThePicture();
    void emptyPathHoldsNoPicture();
    void undecodableFileDropsThePicture();
    void assignedPictureIsHeld();
    void handleIdentifiesAPicture();
    void paintsThePictureScaledToItsSize();
    void pointerMovementIsReported();
};

void TestQVImage::pathDecodesAndHoldsThePicture_data() {
    QTest::addColumn<QString>("file");
    // BMP and DIB paths come here too, not only through the picture loader.
    QTest::newRow("BMP") << "rgb24.bmp";
    QTest::newRow("BMP that needs the fallback decoder") << "rgb565_v3.bmp";
    QTest::newRow("DIB") << "bm_header.dib";
    QTest::newRow("PNG") << "rgb.png";
    QTest::newRow("PCX") << "rgb.pcx";
}

void TestQVImage::pathDecodesAndHoldsThePicture() {
    QFETCH(QString, file);
    QVImage control;
    QVERIFY2(control.setPath(fixture(file)), qPrintable(control.lastError()));
    QCOMPARE(control.path(), fixture(file));
    QVERIFY(control.lastError().isEmpty());
    // Every fixture holds the same 16x12 picture with a red top-left pixel, so one set of checks
    // serves each format; accepting red of 240 or more allows small decoder differences.
    QCOMPARE(control.picture().size(), QSize(16, 12));
    QVERIFY(QVImage::handleOf(control.picture()) != 0);
    const QColor topLeft = control.picture().pixelColor(0, 0);
    QVERIFY(topLeft.red() >= 240 && topLeft.green() == 0 && topLeft.blue() == 0);
}

void TestQVImage::emptyPathHoldsNoPicture() {
    QVImage control;
    QVERIFY(control.setPath(fixture("rgb.png")));
    QVERIFY(control.setPath(QString()));
    QVERIFY(control.path().isEmpty());
    QVERIFY(control.picture().isNull());
    // handleOf gives zero for a null image, so an emptied control shows no picture by handle as
    // well as by isNull.
    QCOMPARE(QVImage::handleOf(control.picture()), quintptr(0));
    QVERIFY(control.lastError().isEmpty());
}

void TestQVImage::undecodableFileDropsThePicture() {
    QVImage control;
    QVERIFY(control.setPath(fixture("rgb.png")));
    QVERIFY(!control.setPath(fixture("garbage.jpg")));
    QCOMPARE(QVImage::handleOf(control.picture()), quintptr(0));
    QVERIFY(!control.lastError().isEmpty());

    // A later good path clears the error again.
    QVERIFY(control.setPath(fixture("rgb.png")));
    QVERIFY(control.lastError().isEmpty());
}

void TestQVImage::assignedPictureIsHeld() {
    QImage picture(5, 7, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVImage control;
    control.setPicture(picture);
    // Equal handles mean the control holds the very image passed in, sharing its data, not a
    // converted copy.
    QCOMPARE(QVImage::handleOf(control.picture()), QVImage::handleOf(picture));
    QCOMPARE(control.picture().size(), QSize(5, 7));

    control.setPicture(QImage());
    QCOMPARE(QVImage::handleOf(control.picture()), quintptr(0));
}

void TestQVImage::handleIdentifiesAPicture() {
    QImage a(2, 2, QImage::Format_RGB32);
    a.fill(Qt::red);
    QImage b(2, 2, QImage::Format_RGB32);
    b.fill(Qt::red);
    const QImage copyOfA = a;
    QVERIFY(QVImage::handleOf(a) != 0);
    // A copy shares its source's handle while an image with identical pixels does not, so the
    // handle follows the shared image data, not its content.
    QCOMPARE(QVImage::handleOf(copyOfA), QVImage::handleOf(a));
    QVERIFY(QVImage::handleOf(a) != QVImage::handleOf(b));
    QCOMPARE(QVImage::handleOf(QImage()), quintptr(0));
}

void TestQVImage::paintsThePictureScaledToItsSize() {
    QVImage control;
    QVERIFY(control.setPath(fixture("rgb.png")));
    control.resize(64, 48);
    const QImage shown = control.grab().toImage();
    QCOMPARE(shown.size(), QSize(64, 48));
    // each block of the 16x12 picture covers a 32x24 quarter of the widget
    QCOMPARE(shown.pixelColor(2, 2), QColor(Qt::red));
    // Sampling two pixels in from each corner keeps well inside one 32x24 block, away from the
    // edges where scaling could blend colours.
    QCOMPARE(shown.pixelColor(61, 2), QColor(Qt::green));
    QCOMPARE(shown.pixelColor(2, 45), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(61, 45), QColor(Qt::white));
}

void TestQVImage::pointerMovementIsReported() {
    QVImage control;
    control.resize(40, 30);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // Without mouse tracking, moves with no button pressed, which is what mouseMove sends, would
    // not reach the widget.
    QVERIFY(control.hasMouseTracking());
    QSignalSpy moved(&control, &QVImage::pointerMoved);
    QTest::mouseMove(&control, QPoint(10, 10));
    QTest::mouseMove(&control, QPoint(20, 15));
    // Only at least one report is required; how many signals each move gives is left open.
    QVERIFY(moved.count() >= 1);
}

QTEST_MAIN(TestQVImage)
#include "tst_qvimage.moc"
