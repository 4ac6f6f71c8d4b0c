/*
 * Checks how hotspots are painted over the picture, first through standalone renders and then
 * through a live editor window. Render builds a PictureRenderer over an InvertLayer and, when
 * given hotspots, adds an underlay that paints them, so the tests can compare a picture with or
 * without inverted segments and with or without hotspots, pixel by pixel. Pattern gives every
 * pixel a colour unlike its neighbours, so a shifted or missing pixel changes the comparison.
 * PaintSpy filters a widget's paint events and collects their regions, so a test can check what a
 * document change repainted. initTestCase moves user settings into a temporary directory before
 * any test opens a QSettings.
 */
#include <cstdlib>
#include <vector>

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "editing/Document.h"
#include "editing/InvertLayer.h"
#include "editing/ViewTransform.h"
#include "shell/HotSpotOverlay.h"
#include "shell/PictureRenderer.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"

using namespace hse;
using namespace hse::test;

// Registering Zoom and Mode as metatypes lets them be used as QTest data columns and read back
// with QFETCH.
Q_DECLARE_METATYPE(hse::Zoom)
Q_DECLARE_METATYPE(hse::Mode)

namespace {

// How far apart two colours are: the sum of the channels' differences.
int Distance(QRgb a, QRgb b) {
    // White against mid-grey gives 127 × 3 = 381, and the largest possible distance is 765.
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// A picture whose every pixel differs from its neighbours, so a misplaced pixel shows.
QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + 3 * y) & 255));
    return image;
}

// The picture through the view with the layer's segments over it, and with every hotspot
// under them when `hotSpots` is given.
QImage Render(const InvertLayer& layer, const QImage& picture, const ViewTransform& view,
              const std::vector<HotSpotType>* hotSpots) {
    QImage canvas(view.contentSize(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    PictureRenderer renderer(layer);
    // Without hotspots the renderer gets no underlay, so the render shows only the picture and the
    // layer. The lambda captures the hotspots and the view by reference, which is valid because
    // the renderer is used only inside this function.
    if (hotSpots)
        renderer.setUnderlay([&](QPainter& painter, const QRect& area) {
            PaintHotSpots(painter, *hotSpots, {}, view, area);
        });
    QPainter p(&canvas);
    renderer.paint(p, picture, canvas.rect(), view, QColor(0xd4, 0xd0, 0xc8));
    return canvas;
}

}  // namespace

// The regions the box is asked to paint.
class PaintSpy : public QObject {
public:
    // The spy has no parent, so its owner must keep it alive while the box paints.
    explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
    // Union of every paint event's region received since the filter was installed.
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the box still paint normally, so the spy only observes.
        return false;
    }
};

// Every hotspot drawn over the picture: its look over any picture, the inverted drawing kept
// exact over it, and when the editor shows it.
class TestHotSpotOverlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void seenOverEveryPicture_data();
    void seenOverEveryPicture();
    void invertedDrawingStaysOnTop_data();
    void invertedDrawingStaysOnTop();
    void aRepaintOfManyPlacesMatchesAWholeOne_data();
    void aRepaintOfManyPlacesMatchesAWholeOne();
    void keptShapesFollowTheTable();
    void shownByMode_data();
    void shownByMode();
    void showHotSpotsIsRemembered();
    void aChangeRepaintsAllItChanges_data();
    void aChangeRepaintsAllItChanges();

private:
    QTemporaryDir settingsDir_;
};

void TestHotSpotOverlay::initTestCase() {
    // User-scope native settings are pointed at the temporary directory, so
    // showHotSpotsIsRemembered clears and writes only files that the directory removes at exit.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
}

void TestHotSpotOverlay::seenOverEveryPicture_data() {
    QTest::addColumn<int>("grey");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("selected");
    // Nine rows: white, mid-grey and black, each shown enabled, disabled and selected.
    for (const auto& [name, grey] : {std::pair{"white", 255}, {"mid-grey", 128}, {"black", 0}}) {
        QTest::addRow("%s", name) << grey << true << false;
        QTest::addRow("%s, disabled", name) << grey << false << false;
        QTest::addRow("%s, selected", name) << grey << true << true;
    }
}

void TestHotSpotOverlay::seenOverEveryPicture() {
    QFETCH(int, grey);
    QFETCH(bool, enabled);
    QFETCH(bool, selected);
    const QRgb background = qRgb(grey, grey, grey);
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(background);
    const std::vector<HotSpotType> spots{Square("Door", 10, 10, 40, 1, 1, enabled ? 1 : 0)};
    ViewTransform view;
    view.setPictureSize(picture.size());
    {
        QPainter p(&picture);
        PaintHotSpots(
            p, spots, [&](int) { return selected; }, view, picture.rect());
    }
    // The outline stands out from any picture; the fill tints it and lets it show through.
    const QRgb fill = picture.pixel(30, 30);
    // The fill must move the summed channels at least 40 away from the background, so a fill that
    // leaves the picture unchanged fails.
    QVERIFY2(Distance(fill, background) >= 40, qPrintable(QString::number(fill, 16)));
    int outlined = 0, gaps = 0;
    for (int x = 10; x <= 50; ++x) {
        const QRgb edge = picture.pixel(x, 10);
        // Outline pixels on the top edge must lie 250 or more from the background whether it is
        // white, grey or black. Any pixel short of that counts as a gap.
        if (Distance(edge, background) >= 250)
            ++outlined;
        else
            ++gaps;
    }
    // More than 10 of the 41 pixels from x = 10 to 50 must be outlined, which a dashed outline
    // still passes.
    QVERIFY(outlined > 10);
    // One screen pixel wide: the rows beside the edge are outside or fill.
    QCOMPARE(picture.pixel(30, 9), background);
    QCOMPARE(picture.pixel(30, 11), fill);
    // A disabled hotspot's outline is dashed, an enabled one's whole.
    QCOMPARE(gaps > 0, !enabled);
    // The selection is drawn in colours of its own.
    const QRgb outline = selected ? HotSpotLook::SelectedOutline.rgb() : HotSpotLook::Outline.rgb();
    QCOMPARE(picture.pixel(10, 30), outline);
    // The two outline colours must differ by at least 100, so the selection stays distinguishable.
    QVERIFY(Distance(HotSpotLook::SelectedOutline.rgb(), HotSpotLook::Outline.rgb()) >= 100);
}

void TestHotSpotOverlay::invertedDrawingStaysOnTop_data() {
    QTest::addColumn<Zoom>("zoom");
    QTest::addColumn<bool>("twice");
    // Zooms include reductions (1/4, 1/2) and enlargements (3, 8). Each zoom is run once with the
    // path drawn once and once with it drawn twice.
    for (const Zoom z : {Zoom{1, 1}, Zoom{1, 4}, Zoom{1, 2}, Zoom{3, 1}, Zoom{8, 1}}) {
        QTest::addRow("%d/%d", z.num, z.den) << z << false;
        QTest::addRow("%d/%d, drawn twice", z.num, z.den) << z << true;
    }
}

void TestHotSpotOverlay::invertedDrawingStaysOnTop() {
    QFETCH(Zoom, zoom);
    QFETCH(bool, twice);
    const QImage picture = Pattern(120, 90);
    InvertLayer layer, none;
    layer.resize(120, 90);
    none.resize(120, 90);
    // Lines across the hotspot, its edges and the picture around it.
    const HSPoint path[] = {{2, 5}, {100, 70}, {30, 85}, {30, 3}, {115, 40}};
    // With `twice`, every segment is inverted a second time. The final check then expects no pixel
    // to differ from the plain render.
    for (int pass = 0; pass < (twice ? 2 : 1); ++pass)
        for (std::size_t i = 0; i + 1 < std::size(path); ++i)
            layer.invertSegment(path[i], path[i + 1]);
    const std::vector<HotSpotType> spots{Square("Door", 20, 20, 60, 1, 1),
                                         Square("Shed", 70, 10, 30, 1, 2, 0)};
    ViewTransform view;
    view.setPictureSize(picture.size());
    view.setZoom(zoom);

    // The four renders cover every combination of layer and hotspots, so the combined image can be
    // judged against the separate effects.
    const QImage plain = Render(none, picture, view, nullptr);
    const QImage inverted = Render(layer, picture, view, nullptr);
    const QImage overlaid = Render(none, picture, view, &spots);
    const QImage both = Render(layer, picture, view, &spots);
    int invertedPixels = 0, overlaidPixels = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            // A pixel counts as inverted when the layer alone changes it from the plain render.
            const bool isInverted = inverted.pixel(x, y) != plain.pixel(x, y);
            invertedPixels += isInverted;
            overlaidPixels += overlaid.pixel(x, y) != plain.pixel(x, y);
            // The inverted pixels are the picture's inverted, as without the hotspots; every
            // other pixel shows the hotspots over the picture.
            const QRgb expected = isInverted ? inverted.pixel(x, y) : overlaid.pixel(x, y);
            // The first mismatch stops the test and reports its coordinates and both colours as
            // eight hex digits.
            if (both.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(both.pixel(x, y), 8, 16)
                                     .arg(expected, 8, 16)));
        }
    // At least one pixel must be changed by the hotspots, otherwise the comparison would pass
    // without testing anything.
    QVERIFY(overlaidPixels > 0);
    QCOMPARE(invertedPixels > 0, !twice);
}

void TestHotSpotOverlay::aRepaintOfManyPlacesMatchesAWholeOne_data() {
    QTest::addColumn<Zoom>("zoom");
    // Zooms 2/3 and 3/2 are non-integer ratios, where picture and screen pixels do not line up one
    // to one.
    for (const Zoom z : {Zoom{1, 1}, Zoom{1, 4}, Zoom{2, 3}, Zoom{3, 2}, Zoom{4, 1}})
        QTest::addRow("%d/%d", z.num, z.den) << z;
}

void TestHotSpotOverlay::aRepaintOfManyPlacesMatchesAWholeOne() {
    QFETCH(Zoom, zoom);
    const QImage picture = Pattern(160, 120);
    InvertLayer layer;
    layer.resize(160, 120);
    const HSPoint path[] = {{3, 7}, {150, 100}, {20, 110}, {40, 2}, {155, 60}};
    for (std::size_t i = 0; i + 1 < std::size(path); ++i)
        layer.invertSegment(path[i], path[i + 1]);
    // Overlapping, selected, disabled, and one taller than a band of the fill.
    const std::vector<HotSpotType> spots{Square("Door", 10, 10, 110, 1, 1),
                                         Square("Shed", 60, 30, 50, 1, 2, 0),
                                         Square("Gate", 90, 5, 65, 1, 3)};
    ViewTransform view;
    view.setPictureSize(picture.size());
    view.setZoom(zoom);
    view.setOffset(QPoint(3, 2));
    // One HotSpotShapes instance is shared by both paints below, so the partial paint reuses
    // whatever the whole paint kept.
    HotSpotShapes shapes;
    PictureRenderer renderer(layer);
    renderer.setRegionUnderlay([&](QPainter& painter, const QRegion& area) {
        // Only index 2 is reported as selected, so the selection colours are exercised in the same
        // image.
        PaintHotSpots(
            painter, spots, [](int index) { return index == 2; }, view, area, &shapes);
    });
    // The images are the content size less the (3, 2) offset set above.
    const QSize size = view.contentSize() - QSize(3, 2);
    QImage whole(size, QImage::Format_RGB32), parts(size, QImage::Format_RGB32);
    whole.fill(Qt::black);
    parts.fill(Qt::black);
    {
        QPainter p(&whole);
        renderer.paint(p, picture, whole.rect(), view, QColor(0xd4, 0xd0, 0xc8));
    }
    // Scattered places, as a drag's changes are: rows, columns and blocks apart.
    QRegion region;
    for (int i = 0; i < 12; ++i)
        region += QRect((i * 37) % size.width(), (i * 53) % size.height(), 3 + i * 2, 2 + i);
    // A full-width, one-pixel row across the middle crosses every hotspot and the inverted lines.
    region += QRect(0, size.height() / 2, size.width(), 1);
    // The check confirms the region really has several rectangles, so the multi-rectangle path is
    // exercised rather than a single rect.
    QVERIFY(region.rectCount() > 1);
    {
        QPainter p(&parts);
        renderer.paint(p, picture, region, view, QColor(0xd4, 0xd0, 0xc8));
    }
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Outside the region each pixel must keep the black fill, so painting a region must
            // not spill past it.
            const QRgb expected = region.contains(QPoint(x, y)) ? whole.pixel(x, y) : qRgb(0, 0, 0);
            if (parts.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(parts.pixel(x, y), 8, 16)
                                     .arg(expected, 8, 16)));
        }
}

void TestHotSpotOverlay::keptShapesFollowTheTable() {
    ViewTransform view;
    view.setPictureSize(QSize(120, 90));
    view.setZoom(Zoom{1, 2});
    // Each call paints on a fresh white canvas, so a paint that uses kept shapes can be compared
    // with one that maps every outline anew (nullptr).
    const auto paint = [&](const std::vector<HotSpotType>& spots, HotSpotShapes* shapes) {
        QImage canvas(view.contentSize(), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        PaintHotSpots(p, spots, {}, view, canvas.rect(), shapes);
        return canvas;
    };
    std::vector<HotSpotType> spots{Square("Door", 10, 10, 40, 1, 1),
                                   Square("Shed", 60, 20, 30, 1, 2)};
    HotSpotShapes shapes;
    // The first call with `shapes` fills them, and it must match the unkept paint.
    QCOMPARE(paint(spots, &shapes), paint(spots, nullptr));
    // A hotspot moved and the table said to have changed.
    for (HSPoint& p : spots[0].Points)
        p = {p.X + 20, p.Y + 30};
    shapes.tableChanged();
    QCOMPARE(paint(spots, &shapes), paint(spots, nullptr));
    // Another zoom maps every outline again.
    view.setZoom(Zoom{3, 1});
    QCOMPARE(paint(spots, &shapes), paint(spots, nullptr));
    // A table of another length is checked whole.
    spots.erase(spots.begin());
    QCOMPARE(paint(spots, &shapes), paint(spots, nullptr));
}

void TestHotSpotOverlay::shownByMode_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("showHotSpots");
    QTest::addColumn<bool>("drawn");
    // Expected rows: in Edit hotspots are drawn regardless of the setting, in Test they are not
    // drawn even when it is on, and in the other modes they are drawn only with Show Hotspots
    // checked.
    QTest::newRow("no mode") << Mode::None << false << false;
    QTest::newRow("no mode, Show Hotspots") << Mode::None << true << true;
    QTest::newRow("Create") << Mode::Create << false << false;
    QTest::newRow("Create, Show Hotspots") << Mode::Create << true << true;
    QTest::newRow("Scissors") << Mode::Scissors << false << false;
    QTest::newRow("Scissors, Show Hotspots") << Mode::Scissors << true << true;
    QTest::newRow("Edit") << Mode::Edit << false << true;
    QTest::newRow("Edit, Show Hotspots") << Mode::Edit << true << true;
    QTest::newRow("Test, Show Hotspots") << Mode::Test << true << false;
}

void TestHotSpotOverlay::shownByMode() {
    QFETCH(Mode, mode);
    QFETCH(bool, showHotSpots);
    QFETCH(bool, drawn);
    EditorFixture e;
    e.blankArea(200, 150);
    e.document().addHotSpot(Square("Door", 20, 20, 60, 1, 1));
    QAction* show = e.action("mnuShowHotSpots");
    QVERIFY(show);
    QVERIFY(show->isCheckable());
    QCOMPARE(show->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    show->setChecked(showHotSpots);
    e.window().setMode(mode);
    QCOMPARE(e.window().mode(), mode);
    const QImage painted = Painted(e.box());
    // Inside the hotspot, away from its outline, against the bare area beside it.
    QCOMPARE(painted.pixel(50, 50) != painted.pixel(150, 120), drawn);
    // Leaving the mode draws as the idle state does.
    e.window().setMode(Mode::None);
    const QImage idle = Painted(e.box());
    QCOMPARE(idle.pixel(50, 50) != idle.pixel(150, 120), showHotSpots);
}

void TestHotSpotOverlay::showHotSpotsIsRemembered() {
    QSettings settings(QStringLiteral("hse-tests"), QStringLiteral("overlay"));
    // Clearing first means an earlier run cannot leave the option checked.
    settings.clear();
    {
        EditorFixture e;
        e.window().useSettings(&settings);
        QVERIFY(!e.action("mnuShowHotSpots")->isChecked());
        e.action("mnuShowHotSpots")->trigger();
        QVERIFY(e.action("mnuShowHotSpots")->isChecked());
    }
    // The first editor has been destroyed at the end of the block above before this one reads the
    // setting.
    EditorFixture again;
    again.window().useSettings(&settings);
    QVERIFY(again.action("mnuShowHotSpots")->isChecked());
    again.action("mnuShowHotSpots")->trigger();
    // `third` is created while `again` still exists, so the unchecked state must reach the
    // settings when the action is toggled, not only when an editor closes.
    EditorFixture third;
    third.window().useSettings(&settings);
    QVERIFY(!third.action("mnuShowHotSpots")->isChecked());
}

void TestHotSpotOverlay::aChangeRepaintsAllItChanges_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<Zoom>("zoom");
    // Eight changes at three zooms give 24 rows.
    for (const Zoom z : {Zoom{1, 1}, Zoom{3, 1}, Zoom{1, 2}})
        for (const char* change : {"corner", "two corners", "moved", "disabled", "deleted", "added",
                                   "selected", "both moved"})
            QTest::addRow("%s at %d/%d", change, z.num, z.den) << QString::fromLatin1(change) << z;
}

void TestHotSpotOverlay::aChangeRepaintsAllItChanges() {
    QFETCH(QString, change);
    QFETCH(Zoom, zoom);
    EditorFixture e;
    e.blankArea(200, 150);
    Document& doc = e.document();
    // Under lies beneath Door, so repainting Door's old or new area must also redraw Under
    // correctly.
    const HotSpotKey under = doc.addHotSpot(Square("Under", 30, 30, 100, 1, 1));
    const HotSpotKey key = doc.addHotSpot(Square("Door", 50, 40, 60, 1, 2));
    e.action("mnuShowHotSpots")->setChecked(true);
    PictureBox* box = e.box();
    box->setZoom(zoom);
    // The box is sized to its content with no offset, so the whole picture is on screen.
    // processEvents lets the resize and first paint finish before the snapshot.
    box->setFixedSize(box->view().contentSize());
    box->setOffset(QPoint(0, 0));
    QCoreApplication::processEvents();
    const QImage before = Painted(box);
    // The spy is installed after the snapshot, so it records only the repaints caused by the
    // change.
    PaintSpy spy(box);
    // `h` is a copy, and only the final else branch applies it. The selected, deleted and added
    // cases leave it unused.
    HotSpotType h = doc.hotSpot(key);
    if (change == QLatin1String("corner")) {
        h.Points[2] = {150, 120};
    } else if (change == QLatin1String("two corners")) {
        // The closing entry Points[4] repeats Points[0], so both are moved together to keep the
        // polygon closed.
        h.Points[0] = h.Points[4] = {20, 10};
        h.Points[2] = {100, 140};
    } else if (change == QLatin1String("moved")) {
        for (HSPoint& p : h.Points)
            p = {p.X + 37, p.Y + 5};
    } else if (change == QLatin1String("disabled")) {
        h.Enabled = 0;
    }
    if (change == QLatin1String("selected")) {
        // Drawn in the selection's colours, over Under.
        doc.setSelection({key});
    } else if (change == QLatin1String("both moved")) {
        HotSpotType u = doc.hotSpot(under);
        for (HSPoint& p : u.Points)
            p = {p.X + 11, p.Y + 7};
        for (HSPoint& p : h.Points)
            p = {p.X + 11, p.Y + 7};
        // Both hotspots change in one call, carrying the given label.
        doc.changeHotSpots({{under, u}, {key, h}}, QStringLiteral("Move 2 Hotspots"));
    } else if (change == QLatin1String("deleted")) {
        doc.deleteHotSpot(key);
    } else if (change == QLatin1String("added")) {
        doc.addHotSpot(Square("Shed", 140, 90, 40, 1, 3));
    } else {
        doc.changeHotSpot(key, h);
    }
    // Delivers the repaints queued by the change, so the spy sees them.
    QCoreApplication::processEvents();
    // What the window repainted for the change (grabbing the box below paints it all again).
    const QRegion painted = spy.painted;
    const QList<QPoint> changed = Changed(box, before);
    QVERIFY(!changed.isEmpty());
    // Only the part of the box its window shows is ever painted.
    const QRegion visible = box->visibleRegion();
    // Every changed pixel that the window shows must lie inside a repainted region.
    for (const QPoint& p : changed)
        QVERIFY2(!visible.contains(p) || painted.contains(p),
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // And no more than the change's neighbourhood: a corner moved leaves the rest alone.
    if (change == QLatin1String("corner"))
        QVERIFY(!painted.intersects(box->view().pictureRectToWidget(QRect(32, 32, 10, 5))));
}

QTEST_MAIN(TestHotSpotOverlay)
#include "tst_hotspotoverlay.moc"
