/*
 * Checks that hse::EditorStyle hands out the same standard icons as the style it wraps. Each data
 * row names a standard pixmap, a square extent and a device pixel ratio. The test compares the
 * icons' sizes first, then the pixmaps drawn from both, pixel by pixel, in one common image
 * format.
 */
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QTest>

#include "shell/EditorStyle.h"

// The editor's style reads the menu bar's overflow arrows when they are first drawn; drawn, they
// are the platform style's own, at every size and pixel ratio, and every other icon is untouched.
class TestEditorStyle : public QObject {
    Q_OBJECT
private slots:
    void iconsMatchBaseStyle_data();
    void iconsMatchBaseStyle();
};

void TestEditorStyle::iconsMatchBaseStyle_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("extent");
    QTest::addColumn<double>("ratio");
    // The first four rows are the toolbar extension arrows, at two extents, two ratios and both
    // orientations; the last row is a standard pixmap other than the arrows.
    QTest::newRow("horizontal arrow")
        << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 16 << 1.0;
    QTest::newRow("horizontal arrow, ratio 2")
        << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 16 << 2.0;
    QTest::newRow("horizontal arrow, large")
        << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 32 << 1.0;
    QTest::newRow("vertical arrow") << int(QStyle::SP_ToolBarVerticalExtensionButton) << 16 << 1.0;
    QTest::newRow("question") << int(QStyle::SP_MessageBoxQuestion) << 32 << 1.0;
}

void TestEditorStyle::iconsMatchBaseStyle() {
    QFETCH(int, which);
    QFETCH(int, extent);
    QFETCH(double, ratio);
    hse::EditorStyle style;
    // The column holds the enum as an int, so it is cast back here.
    const auto pixmap = QStyle::StandardPixmap(which);
    const QIcon mine = style.standardIcon(pixmap);
    const QIcon base = style.baseStyle()->standardIcon(pixmap);
    QVERIFY(!mine.isNull());
    QCOMPARE(mine.availableSizes(), base.availableSizes());
    const QSize size(extent, extent);
    // Both icons must report the same size for the request before their drawn pixmaps are
    // compared.
    QCOMPARE(mine.actualSize(size), base.actualSize(size));
    const QPixmap drawn = mine.pixmap(size, ratio);
    const QPixmap expected = base.pixmap(size, ratio);
    // Without this check, two null pixmaps would compare equal and the row would pass without
    // anything being drawn.
    QVERIFY(!expected.isNull());
    QCOMPARE(drawn.devicePixelRatio(), expected.devicePixelRatio());
    // Both images are converted to ARGB32, so a difference in storage format alone cannot make
    // them unequal.
    QCOMPARE(drawn.toImage().convertToFormat(QImage::Format_ARGB32),
             expected.toImage().convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(TestEditorStyle)
#include "tst_editorstyle.moc"
