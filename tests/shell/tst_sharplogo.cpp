#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include "shell/AboutDialog.h"

// On a screen with a device pixel ratio of 2 the About box shows its logo from the drawing made
// at twice the size, at the logo's usual place and size, rather than the small drawing blown up.
class TestSharpLogo : public QObject {
    Q_OBJECT
private slots:
    void logoUsesDoubleDrawing();
};

void TestSharpLogo::logoUsesDoubleDrawing() {
    hse::AboutDialog about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.devicePixelRatioF(), 2.0);
    const QPixmap shown = about.logo()->pixmap();
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(100, 100));
    QCOMPARE(about.logo()->size(), QSize(100, 100));
    const QImage drawn(QStringLiteral(":/about/logo@2x.png"));
    // The pixmap may hold its pixels premultiplied (it does on some machines), and turning
    // them back into plain ones is not exact where a pixel is partly transparent: both are
    // compared premultiplied.
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

int main(int argc, char** argv) {
    // A high-density screen, before the application makes its screens.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestSharpLogo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharplogo.moc"
