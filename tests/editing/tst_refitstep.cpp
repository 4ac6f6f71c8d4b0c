// Transform Hotspots and Replace Picture in the document: which points move where, the area
// that changes with them, and one step of the history for each.
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include "core/AnsiText.h"
#include "core/NumberText.h"
#include "editing/Document.h"

using namespace hse;

namespace {

using Points = QList<QPoint>;

// Builds a closed hotspot record from open points. NumPoints counts the closing copy of the first
// point, so three given points are stored as four. This is why every expected list below is passed
// through Closed before it is compared.
HotSpotType Spot(const char* name, int id, const Points& points) {
    HotSpotType h;
    h.Name = FixedField(name, NAME_CHARS);
    h.ID = int16_t(id);
    h.Priority = 1;
    h.Enabled = 1;
    h.NumPoints = int16_t(points.size() + 1);
    for (int i = 0; i < points.size(); ++i)
        h.Points[std::size_t(i)] = {points[i].x(), points[i].y()};
    h.Points[std::size_t(points.size())] = h.Points[0];  // closed, as the editor stores it
    return h;
}

// Reads exactly NumPoints points, closing copy included, so its result matches Closed(expected)
// rather than the list given to Spot.
Points PointsOf(const HotSpotType& h) {
    Points points;
    for (int i = 0; i < h.NumPoints; ++i)
        points << QPoint(h.Points[std::size_t(i)].X, h.Points[std::size_t(i)].Y);
    return points;
}

// A 100 x 50 area with "A" (a triangle near the origin) and "B" (a square near the far
// corner).
void Fill(Document& doc) {
    // A 100 x 50 area clamps points to 0..99 across and 0..49 down; the rows below rely on those
    // limits.
    doc.setArea({100, 50});
    doc.addHotSpot(Spot("A", 0, {{10, 10}, {30, 10}, {20, 25}}));
    doc.addHotSpot(Spot("B", 1, {{80, 30}, {95, 30}, {95, 45}, {80, 45}}));
    // Clearing the history makes the two added hotspots part of the starting state. The undo stack
    // then holds only the step under test, and undoing that step brings isModified back to false.
    doc.resetHistory();
    doc.setModified(false);  // as just opened
}

// Appends the first point, matching the closing copy Spot stores. No caller passes an empty list,
// where first() would have nothing to return.
Points Closed(Points points) {
    points << points.first();
    return points;
}

}  // namespace

class TestRefitStep : public QObject {
    Q_OBJECT

private slots:
    void transform_data();
    void transform();
    void oneStepUndoneAndRedone();
    void stepTexts();
    void nothingToChangeIsNoStep();
    void selectionComesBackWithTheStep();
    void replacePicture_data();
    void replacePicture();
};

// Each row gives the factors and offsets, the area the step sets, and the expected open points of
// "A" and "B". A coordinate is scaled, then moved, then rounded once, then clamped into the new
// area. For example, at 2x A's (20, 25) becomes (40, 50), and 50 is clamped to 49 in a 50-high
// area.
void TestRefitStep::transform_data() {
    QTest::addColumn<bool>("onlyA");  // the step's set: "A" alone, or both
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QSize>("area");  // the area after the step
    QTest::addColumn<Points>("a");
    QTest::addColumn<Points>("b");
    const Points b = {{80, 30}, {95, 30}, {95, 45}, {80, 45}};
    // All of B's corners lie at x 80 and above and y 30 and above, so doubled they pass both far
    // edges and collapse onto (99, 49).
    QTest::newRow("scale up, clamped at the far edges")
        << false << 2.0 << 2.0 << 0.0 << 0.0 << QSize(100, 50)
        << Points{{20, 20}, {60, 20}, {40, 49}} << Points{{99, 49}, {99, 49}, {99, 49}, {99, 49}};
    // 10 x 0.25 = 2.5 rounds to 3, and 30 x 0.25 = 7.5 rounds to 8, each away from zero. 25 x 0.25
    // = 6.25 rounds to 6.
    QTest::newRow("scale down, rounded half away from zero")
        << false << 0.25 << 0.25 << 0.0 << 0.0 << QSize(100, 50) << Points{{3, 3}, {8, 3}, {5, 6}}
        << Points{{20, 8}, {24, 8}, {24, 11}, {20, 11}};
    // x is scaled by 1.5 and y by 0.5. A's (20, 25) gives (30, 12.5), which rounds to 13 down. B's
    // x of 80 and 95 give 120 and 142.5, both clamped to 99.
    QTest::newRow("non-uniform") << false << 1.5 << 0.5 << 0.0 << 0.0 << QSize(100, 50)
                                 << Points{{15, 5}, {45, 5}, {30, 13}}
                                 << Points{{99, 15}, {99, 15}, {99, 23}, {99, 23}};
    // A's (10, 10) moved by (-15, -12) lands on (-5, -2), which is clamped to 0 on both axes.
    QTest::newRow("offset past the left and top edges")
        << false << 1.0 << 1.0 << -15.0 << -12.0 << QSize(100, 50)
        << Points{{0, 0}, {15, 0}, {5, 13}} << Points{{65, 18}, {80, 18}, {80, 33}, {65, 33}};
    QTest::newRow("offset past the right and bottom edges")
        << false << 1.0 << 1.0 << 10.0 << 10.0 << QSize(100, 50)
        << Points{{20, 20}, {40, 20}, {30, 35}} << Points{{90, 40}, {99, 40}, {99, 49}, {90, 49}};
    // Each coordinate is x * 0.5 + 0.5 before any rounding: 10 gives 5.5, rounded to 6, and B's 95
    // gives exactly 48.
    QTest::newRow("scaled, then moved, rounded once")
        << false << 0.5 << 0.5 << 0.5 << 0.5 << QSize(100, 50) << Points{{6, 6}, {16, 6}, {11, 13}}
        << Points{{41, 16}, {48, 16}, {48, 23}, {41, 23}};
    // Only A is in the set. It is doubled and moved 5 right, so (10, 10) becomes (25, 20). B keeps
    // its points because the area stays 100 x 50.
    QTest::newRow("the selection only") << true << 2.0 << 2.0 << 5.0 << 0.0 << QSize(100, 50)
                                        << Points{{25, 20}, {65, 20}, {45, 49}} << b;
    // At 200 x 100 no point reaches an edge, so A's (20, 25) keeps its doubled (40, 50), unlike
    // the first row where 50 was clamped.
    QTest::newRow("to a new area size, every hotspot")
        << false << 2.0 << 2.0 << 0.0 << 0.0 << QSize(200, 100)
        << Points{{20, 20}, {60, 20}, {40, 50}}
        << Points{{160, 60}, {190, 60}, {190, 90}, {160, 90}};
    // A alone is halved, but the area shrinks to 50 x 25. B is outside the set, yet it is still
    // clamped into the new area, so every one of its corners ends at (49, 24).
    QTest::newRow("to a smaller area: the others are clamped into it")
        << true << 0.5 << 0.5 << 0.0 << 0.0 << QSize(50, 25) << Points{{5, 5}, {15, 5}, {10, 13}}
        << Points{{49, 24}, {49, 24}, {49, 24}, {49, 24}};
}

void TestRefitStep::transform() {
    QFETCH(bool, onlyA);
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QSize, area);
    QFETCH(Points, a);
    QFETCH(Points, b);
    Document doc;
    Fill(doc);
    // The set always holds A; B joins it only when onlyA is false.
    HotSpotKeys keys{doc.keyAt(0)};
    if (!onlyA)
        keys.insert(doc.keyAt(1));
    QSignalSpy areas(&doc, &Document::areaChanged);
    // The transform is {sx, sy, dx, dy} and the last argument is the new area; the call returns
    // true when it pushed a step.
    QVERIFY(doc.transformHotSpots(keys, {sx, sy, dx, dy}, {area.width(), area.height()}));
    QCOMPARE(doc.area(), (AreaSize{area.width(), area.height()}));
    // areaChanged fires only when the area differs from the 100 x 50 set by Fill, so rows that
    // keep that area expect no signal.
    QCOMPARE(areas.size(), area == QSize(100, 50) ? 0 : 1);
    QCOMPARE(PointsOf(doc.hotSpot(0)), Closed(a));
    QCOMPARE(PointsOf(doc.hotSpot(1)), Closed(b));
    // All point and area changes of one call make a single undo step.
    QCOMPARE(doc.undoStack()->count(), 1);
    QVERIFY(doc.isModified());
}

// Transforms both hotspots into a 200 x 100 area. Undo must restore the area and points through
// one points-only change signal per hotspot, with no reset. Redo must bring back the same table
// under the same keys.
void TestRefitStep::oneStepUndoneAndRedone() {
    Document doc;
    Fill(doc);
    const HotSpotDocument before = doc.data();
    const HotSpotKeys keys{doc.keyAt(0), doc.keyAt(1)};
    QVERIFY(doc.transformHotSpots(keys, {2, 2, 3, 0}, {200, 100}));
    const HotSpotDocument after = doc.data();
    QList<std::pair<HotSpotKey, HotSpotChanges>> changed;
    // Connected after the transform, so only the undo's signals are collected.
    connect(&doc, &Document::hotSpotChanged, this, [&changed](HotSpotKey key, HotSpotChanges what) {
        changed.append({key, what});
    });
    QSignalSpy reset(&doc, &Document::hotSpotsReset);
    doc.undoStack()->undo();
    QCOMPARE(doc.area(), (AreaSize{100, 50}));
    QVERIFY(doc.data().HotSpots == before.HotSpots);
    // Undo returns to the clean state Fill set up, so the document is unmodified again.
    QVERIFY(!doc.isModified());
    // One change for each hotspot, of its points only, under the key it had.
    QCOMPARE(changed.size(), 2);
    for (const auto& [key, what] : changed) {
        QVERIFY(keys.contains(key));
        QCOMPARE(what, HotSpotChanges(HotSpotChange::Points));
    }
    QCOMPARE(reset.size(), 0);
    doc.undoStack()->redo();
    QCOMPARE(doc.area(), (AreaSize{200, 100}));
    QVERIFY(doc.data().HotSpots == after.HotSpots);
    // Redo keeps each hotspot's key, so keyAt returns the same two keys the step was made with.
    QCOMPARE((HotSpotKeys{doc.keyAt(0), doc.keyAt(1)}), keys);
    QVERIFY(doc.isModified());
}

// A step's text names a single hotspot in curly quotes, or counts several. The index passed to
// text() is the step's place on the stack.
void TestRefitStep::stepTexts() {
    Document doc;
    Fill(doc);
    // B moves one pixel left, from x 80 to 79, which is a real change and so a step.
    doc.transformHotSpots({doc.keyAt(1)}, {1, 1, -1, 0}, doc.area());
    QCOMPARE(doc.undoStack()->text(0), QStringLiteral("Transform Hotspot \u201CB\u201D"));
    doc.transformHotSpots({doc.keyAt(0), doc.keyAt(1)}, {1, 1, 1, 0}, doc.area());
    QCOMPARE(doc.undoStack()->text(1), QStringLiteral("Transform 2 Hotspots"));
    // Null pictures, an unchanged area and a default transform still push a step of their own.
    doc.replacePicture(QImage(), QImage(), {100, 50}, std::string(IMAGE_PATH_CHARS, ' '), {});
    QCOMPARE(doc.undoStack()->text(2), QStringLiteral("Replace Picture"));
}

void TestRefitStep::nothingToChangeIsNoStep() {
    Document doc;
    Fill(doc);
    // A default transform with the area unchanged, and an empty set of keys, both leave every
    // point as it is, so each call returns false and pushes nothing.
    QVERIFY(!doc.transformHotSpots({doc.keyAt(0)}, {}, doc.area()));
    QVERIFY(!doc.transformHotSpots({}, {2, 2, 0, 0}, doc.area()));
    // Everything already pressed into the corner stays there.
    doc.transformHotSpots({doc.keyAt(1)}, {1, 1, 50, 50}, doc.area());
    // The first call moves B by (50, 50), past both far edges, so every corner becomes (99, 49).
    // Repeating the call changes nothing and returns false, which leaves one step on the stack.
    QVERIFY(!doc.transformHotSpots({doc.keyAt(1)}, {1, 1, 50, 50}, doc.area()));
    QCOMPARE(doc.undoStack()->count(), 1);
    // A new area alone is a step.
    QVERIFY(doc.transformHotSpots({}, {}, {300, 300}));
    QCOMPARE(doc.undoStack()->count(), 2);
}

// The selection held when the step was made comes back on undo, even after it was cleared in
// between.
void TestRefitStep::selectionComesBackWithTheStep() {
    Document doc;
    Fill(doc);
    const HotSpotKeys a{doc.keyAt(0)};
    doc.setSelection(a);
    doc.transformHotSpots(a, {1, 1, 1, 1}, doc.area());
    doc.clearSelection();
    doc.undoStack()->undo();
    QCOMPARE(doc.selection(), a);
}

// Both rows replace the 100 x 50 picture with a 50 x 100 one. With scale, B's (80, 30) times (0.5,
// 2) gives (40, 60), and 95 gives 47.5, rounded to 48. Without it, B's x of 80 and 95 are clamped
// to 49 in the 50-wide area while y stays.
void TestRefitStep::replacePicture_data() {
    QTest::addColumn<bool>("scale");
    QTest::addColumn<Points>("b");
    QTest::newRow("scaled from the old size to the new one")
        << true << Points{{40, 60}, {48, 60}, {48, 90}, {40, 90}};
    QTest::newRow("kept, clamped into the new area")
        << false << Points{{49, 30}, {49, 30}, {49, 45}, {49, 45}};
}

void TestRefitStep::replacePicture() {
    QFETCH(bool, scale);
    QFETCH(Points, b);
    Document doc;
    Fill(doc);
    const std::string oldPath = FixedField("old.png", IMAGE_PATH_CHARS);
    const std::string newPath = FixedField("new.png", IMAGE_PATH_CHARS);
    doc.setImagePath(oldPath);
    const HotSpotDocument before = doc.data();
    // The caller passes the old picture in. Undo shows it again through pictureReplaced, so its
    // pixel at (0, 0) is checked after undo.
    QImage oldPicture(100, 50, QImage::Format_RGB32);
    oldPicture.fill(Qt::red);
    QImage newPicture(50, 100, QImage::Format_RGB32);
    newPicture.fill(Qt::blue);
    QList<QImage> shown;
    connect(&doc, &Document::pictureReplaced, this,
            [&shown](const QImage& picture) { shown << picture; });
    PointTransform t;
    if (scale)
        t = {0.5, 2, 0, 0};
    // replacePicture takes the old and new pictures, the new area, the new image path and the
    // transform for the points, all as one step.
    doc.replacePicture(oldPicture, newPicture, {50, 100}, newPath, t);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.area(), (AreaSize{50, 100}));
    QCOMPARE(doc.imagePath(), newPath);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.last().pixel(0, 0), newPicture.pixel(0, 0));
    QCOMPARE(doc.count(), 2);  // the hotspots are kept
    QCOMPARE(PointsOf(doc.hotSpot(1)), Closed(b));

    doc.undoStack()->undo();
    QCOMPARE(doc.area(), (AreaSize{100, 50}));
    QCOMPARE(doc.imagePath(), oldPath);
    QCOMPARE(shown.last().pixel(0, 0), oldPicture.pixel(0, 0));
    // Undo puts every hotspot back exactly, including the points the step scaled or clamped.
    QVERIFY(doc.data().HotSpots == before.HotSpots);
    doc.undoStack()->redo();
    QCOMPARE(doc.imagePath(), newPath);
    QCOMPARE(shown.last().pixel(0, 0), newPicture.pixel(0, 0));
    QCOMPARE(PointsOf(doc.hotSpot(1)), Closed(b));
}

QTEST_GUILESS_MAIN(TestRefitStep)
#include "tst_refitstep.moc"
