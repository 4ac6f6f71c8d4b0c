/*
 * Tests the command that outlines each opaque area of a loaded picture as a hotspot. Each test
 * loads a picture through EditorFixture into a temporary folder. It then queues an answer for the
 * modal dialog with AnswerDialog before triggering the menu action. Finally it checks the
 * document's hotspots, its undo stack, the prompts shown and which actions stay enabled. Blobs
 * gives areas of known sizes, so each minimum area picks a known set of them.
 */
#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>

#include "core/AnsiText.h"
#include "shell/OpaqueAreasDialog.h"
#include "support/EditorFixture.h"

using namespace hse;
using namespace hse::test;

namespace {

// 80 x 60, transparent, with three opaque blobs (a 12 x 10 square, an L 14 pixels wide and
// high of 96 pixels, a 20 x 6 bar) and a 2 x 2 speck; the square is half transparent at its edge.
QImage Blobs() {
    // Pixel counts per area: the square 12 x 10 = 120, the L 14 x 4 + 4 x 14 less 16 shared = 96,
    // the bar 20 x 6 = 120, the speck 2 x 2 = 4. The bar's alpha of 200 still counts as opaque.
    QImage image(80, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(5, 5, 12, 10, QColor(255, 0, 0));
    p.fillRect(5, 15, 12, 2, QColor(255, 0, 0, 90));  // below an alpha of 127: not opaque
    p.fillRect(40, 5, 14, 4, QColor(0, 0, 255));
    p.fillRect(40, 5, 4, 14, QColor(0, 0, 255));
    p.fillRect(10, 40, 20, 6, QColor(0, 128, 0, 200));
    p.fillRect(70, 50, 2, 2, Qt::black);
    return image;
}

// Inclusive pixel bounds of an outline, built by uniting a 1 x 1 rectangle per point. A square
// spanning x 5..16 and y 5..14 gives QRect(5, 5, 12, 10). Needs at least one point, since it reads
// the first point before the loop.
QRect Bounds(const HotSpotType& h) {
    QRect r(h.Points[0].X, h.Points[0].Y, 1, 1);
    for (int i = 0; i < h.NumPoints; ++i)
        r |= QRect(h.Points[i].X, h.Points[i].Y, 1, 1);
    return r;
}

// Fills the dialog when it opens: the minimum area, what it counts then, and OK or Cancel.
void AnswerDialog(int minArea, QString* counted, bool ok = true) {
    // Queued before the action is triggered, since the dialog is modal. The count label is read
    // only after the spin box is set, so it shows the count for minArea. The pointer must stay
    // valid until the dialog has been answered.
    OnNextModal([=](QWidget* dialog) {
        auto* min = dialog->findChild<QSpinBox*>(QStringLiteral("spnMinArea"));
        min->setValue(minArea);
        *counted = dialog->findChild<QLabel*>(QStringLiteral("lblAreaCount"))->text();
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
}

}  // namespace

class TestOpaqueAreas : public QObject {
    Q_OBJECT
private slots:
    void oneHotSpotPerArea_data();
    void oneHotSpotPerArea();
    void cancelChangesNothing();
    void tableLimitIsReported();
    void offWithoutTransparency();

private:
    void load(EditorFixture& e, const QImage& picture);
    // Holds the saved picture file for every test in this object.
    QTemporaryDir folder_;
};

void TestOpaqueAreas::load(EditorFixture& e, const QImage& picture) {
    e.loadPicture(picture, folder_.filePath(QStringLiteral("blobs.png")));
}

void TestOpaqueAreas::oneHotSpotPerArea_data() {
    QTest::addColumn<int>("minArea");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QList<QRect>>("bounds");
    // Built from inclusive corners, so they match what Bounds returns for each outline.
    const QRect square(QPoint(5, 5), QPoint(16, 14));
    const QRect ell(QPoint(40, 5), QPoint(53, 18));
    const QRect bar(QPoint(10, 40), QPoint(29, 45));
    // In reading order of each area's top-left pixel.
    QTest::newRow("the speck below the minimum")
        << 64 << QStringLiteral("3 areas") << QList<QRect>{square, ell, bar};
    // The minimum is inclusive. At 4 the four-pixel speck counts, at 100 the 96-pixel L drops out,
    // and at 121 even the 120-pixel square and bar drop out.
    QTest::newRow("the speck counted")
        << 4 << QStringLiteral("4 areas") << QList<QRect>{square, ell, bar, QRect(70, 50, 2, 2)};
    QTest::newRow("the L below the minimum")
        << 100 << QStringLiteral("2 areas") << QList<QRect>{square, bar};
    QTest::newRow("none large enough") << 121 << QStringLiteral("0 areas") << QList<QRect>{};
}

void TestOpaqueAreas::oneHotSpotPerArea() {
    QFETCH(int, minArea);
    QFETCH(QString, counted);
    QFETCH(QList<QRect>, bounds);
    EditorFixture e;
    load(e, Blobs());
    QAction* command = e.action("mnuOutlineOpaqueAreas");
    QVERIFY(command->isEnabled());
    // Lets the test show that making hotspots adds exactly one undo step, and that finding nothing
    // adds none.
    const int steps = e.document().undoStack()->count();
    QString shown;
    AnswerDialog(minArea, &shown);
    command->trigger();
    QCOMPARE(shown, counted);
    QCOMPARE(e.document().count(), int(bounds.size()));
    if (bounds.isEmpty()) {
        QCOMPARE(e.boxes.prompts.last().text,
                 QStringLiteral("No opaque area of %1 pixels or more was found.").arg(minArea));
        QCOMPARE(e.document().undoStack()->count(), steps);
        return;
    }
    for (int i = 0; i < bounds.size(); ++i) {
        const HotSpotType& h = e.document().hotSpot(i);
        // The table is in name order: "Area 1", "Area 2", ... is also the areas' order.
        QCOMPARE(h.Name, FixedField("Area " + std::to_string(i + 1), NAME_CHARS));
        QVERIFY(h.NumPoints <= MAX_RECORD_POINTS);
        // Each outline is closed: its last point repeats its first.
        QCOMPARE(h.Points[h.NumPoints - 1], h.Points[0]);
        QCOMPARE(h.Enabled, int16_t(1));
        QCOMPARE(Bounds(h), bounds[i]);
    }
    QCOMPARE(e.document().undoStack()->count(), steps + 1);
    QVERIFY(e.action("mnuTestHotSpots")->isEnabled());
    // One undo removes every hotspot the command added.
    e.window().UndoCommand();
    QCOMPARE(e.document().count(), 0);
}

void TestOpaqueAreas::cancelChangesNothing() {
    EditorFixture e;
    load(e, Blobs());
    QString shown;
    AnswerDialog(64, &shown, false);
    e.action("mnuOutlineOpaqueAreas")->trigger();
    QCOMPARE(shown, QStringLiteral("3 areas"));
    QCOMPARE(e.document().count(), 0);
}

void TestOpaqueAreas::tableLimitIsReported() {
    EditorFixture e;
    load(e, Blobs());
    // Leaves room for two more hotspots. With a minimum area of 64 the dialog finds three, so one
    // is left out and reported.
    for (int i = 0; i < CREATE_LIMIT_HOTSPOTS - 2; ++i)
        e.createHotSpot(QStringLiteral("H%1").arg(i), {{60, 30}, {70, 30}, {65, 38}});
    // Clears earlier prompts so only the command's own prompt is counted.
    e.boxes.prompts.clear();
    QString shown;
    AnswerDialog(64, &shown);
    e.action("mnuOutlineOpaqueAreas")->trigger();
    QCOMPARE(e.document().count(), CREATE_LIMIT_HOTSPOTS);
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("Only 2 of the 3 outlines were made into hotspots: a table holds at "
                            "most 100 hotspots."));
    // As after the hundredth Create, no more are offered.
    QVERIFY(!e.action("mnuCreateHotSpot")->isEnabled());
    QVERIFY(!e.action("mnuOutlineOpaqueAreas")->isEnabled());
    QVERIFY(!e.action("mnuMagicWand")->isEnabled());
}

void TestOpaqueAreas::offWithoutTransparency() {
    EditorFixture e;
    // RGB32 has no alpha channel, so the outline command is off while the magic wand stays on.
    QImage solid(30, 20, QImage::Format_RGB32);
    solid.fill(Qt::gray);
    load(e, solid);
    QVERIFY(e.action("mnuMagicWand")->isEnabled());
    QVERIFY(!e.action("mnuOutlineOpaqueAreas")->isEnabled());
}

QTEST_MAIN(TestOpaqueAreas)
#include "tst_opaqueareas.moc"
