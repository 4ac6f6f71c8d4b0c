#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

#include "shell/EditorState.h"
#include "shell/PictureIcon.h"
#include "shell/Toolbar.h"

using hse::ToolButton;

// The toolbar's pictures stay sharp on a screen with a device pixel ratio of 2: every button and
// its twin carry the picture drawn at twice the size, and a high-density screen gets those
// pixels rather than the small picture blown up. The state exchange keeps both sizes.
class TestToolbarPictures : public QObject {
    Q_OBJECT
private slots:
    void everyPictureComesInBothSizes();
    void doubleSizeIsUsedAtRatioTwo();
    void exchangeKeepsBothSizes();
    void applicationIconHasEverySize();
};

namespace {

bool hasBothSizes(const QIcon& icon) {
    const QList<QSize> sizes = icon.availableSizes();
    return sizes.contains(QSize(30, 30)) && sizes.contains(QSize(60, 60));
}

}  // namespace

void TestToolbarPictures::everyPictureComesInBothSizes() {
    hse::EditorState state;
    hse::Toolbar bar(state);
    for (int i = 0; i < hse::TOOL_BUTTON_COUNT; ++i) {
        const auto b = ToolButton(i);
        QVERIFY2(hasBothSizes(bar.button(b)->icon()), hse::Toolbar::buttons()[i].name);
        QVERIFY2(hasBothSizes(bar.twin(b)->icon()), hse::Toolbar::buttons()[i].twin);
    }
}

void TestToolbarPictures::doubleSizeIsUsedAtRatioTwo() {
    hse::EditorState state;
    hse::Toolbar bar(state);
    const QIcon icon = bar.button(ToolButton(0))->icon();
    const QPixmap sharp = icon.pixmap(QSize(30, 30), 2.0);
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(sharp.size(), QSize(60, 60));
    // The very pixels of the double-size drawing, not the small picture scaled up.
    QImage drawn(QStringLiteral(":/icons/open@2x.png"));
    QCOMPARE(sharp.toImage().convertToFormat(QImage::Format_ARGB32),
             drawn.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(icon.pixmap(QSize(30, 30), 1.0).size(), QSize(30, 30));
}

void TestToolbarPictures::exchangeKeepsBothSizes() {
    hse::EditorState state;
    hse::Toolbar bar(state);
    bar.SetButtonState(true, ToolButton(3));
    bar.SetButtonState(false, ToolButton(3));
    QVERIFY(hasBothSizes(bar.button(ToolButton(3))->icon()));
    QVERIFY(hasBothSizes(bar.twin(ToolButton(3))->icon()));
}

// The icon every window carries (title bar, task switcher): each size the desktop asks for is
// drawn, none blown up from a smaller one.
void TestToolbarPictures::applicationIconHasEverySize() {
    const QIcon icon = hse::ApplicationIcon();
    QCOMPARE(icon.availableSizes(),
             (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    const QImage small = icon.pixmap(QSize(16, 16)).toImage();
    QVERIFY(small.pixelColor(8, 8).alpha() > 0);
}

QTEST_MAIN(TestToolbarPictures)
#include "tst_toolbarpictures.moc"
