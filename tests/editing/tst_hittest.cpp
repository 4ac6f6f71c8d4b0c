/*
 * Tests HitTest: which hotspot index a click returns across table orders, priorities, disabled
 * entries, self-crossing and concave outlines, edges and fractional clicks. drawnOutlineIsFound
 * inverts an outline on an InvertLayer through DrawPolygon and requires HitTest to find every
 * pixel left set. FaultyRegions wraps PolygonRegions to make region creation or deletion fail, and
 * ScriptedMessageBoxes records the prompts, so the tests can check how DeleteRegion and HitTest
 * report a failed delete and skip a failed create. Most tests also check that no region is left
 * alive.
 */
#include <initializer_list>
#include <vector>

#include <QPointF>
#include <QTest>

#include "editing/DrawingSurface.h"
#include "editing/HotSpotTesting.h"
#include "editing/InvertLayer.h"
#include "platform/Regions.h"
#include "support/ScriptedMessageBoxes.h"

using namespace hse;

Q_DECLARE_METATYPE(std::vector<hse::HotSpotType>)

namespace {

// A hotspot as the editor stores one: its points followed by a copy of the first.
HotSpotType Spot(std::initializer_list<HSPoint> points, int priority = 1, bool enabled = true,
                 bool closingCopy = true) {
    // Points are written in order and NumPoints counts the closing copy too, so a square gets five
    // points.
    HotSpotType h;
    int n = 0;
    for (HSPoint p : points)
        h.Points[n++] = p;
    // The n > 0 guard leaves an empty list at zero points with no copy.
    if (closingCopy && n > 0)
        h.Points[n++] = h.Points[0];
    h.NumPoints = int16_t(n);
    h.Priority = int16_t(priority);
    h.Enabled = enabled ? 1 : 0;
    return h;
}

// Corners go from top-left round to bottom-left with y growing down; Square(10, 10, 100) spans
// 10..110 on both axes.
HotSpotType Square(int left, int top, int side, int priority = 1) {
    return Spot({{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}},
                priority);
}

// A five-pointed star drawn in one stroke, centred on (150, 110): its inner pentagon is
// crossed twice and lies outside by the even-odd rule.
HotSpotType Star() {
    return Spot({{150, 10}, {209, 191}, {55, 79}, {245, 79}, {91, 191}});
}

// The picture box as hotspot testing draws on it.
class LayerSurface : public DrawingSurface {
public:
    // Only a reference is kept, so the layer must outlive the surface.
    explicit LayerSurface(InvertLayer& layer) : layer_(layer) {}
    // Lines are inverted, not painted, so a pixel drawn twice is cleared again.
    void InvertLine(HSPoint a, HSPoint b) override { layer_.invertSegment(a, b); }
    void Clear() override { layer_.clear(); }
    void SetPointer(PointerShape) override {}

private:
    InvertLayer& layer_;
};

// Polygon regions whose creation or deletion can be made to fail, counting the calls.
class FaultyRegions : public Regions {
public:
    // Every call is counted, failing or not, so a test can see how many hotspots asked for a
    // region.
    RegionHandle CreatePolygonRgn(const HSPoint* points, int count, int fillMode) override {
        ++created;
        // The failed handle is returned without a region being made, so inner holds nothing to
        // free.
        if (createFails)
            return failedHandle;
        return inner.CreatePolygonRgn(points, count, fillMode);
    }
    bool PtInRegion(RegionHandle region, int x, int y) override {
        return inner.PtInRegion(region, x, y);
    }
    int DeleteObject(RegionHandle region) override {
        ++deleted;
        // A failing delete returns 0 and leaves the region alive in inner; the call is counted
        // either way.
        return deleteFails ? 0 : inner.DeleteObject(region);
    }

    PolygonRegions inner;
    bool createFails = false;
    RegionHandle failedHandle = 0;
    bool deleteFails = false;
    int created = 0;
    int deleted = 0;
};

}  // namespace

// Which hotspot a click finds, the outline drawing it agrees with, and region clean-up.
class TestHitTest : public QObject {
    Q_OBJECT

private slots:
    void hitTest_data();
    void hitTest();
    void drawnOutlineIsFound_data();
    void drawnOutlineIsFound();
    void drawPolygonDrawsNothingBelowTwoPoints();
    void deleteRegion();
    void failedDeleteIsReportedPerRegion();
    void failedCreateSkipsTheHotspot_data();
    void failedCreateSkipsTheHotspot();
};

void TestHitTest::hitTest_data() {
    QTest::addColumn<std::vector<HotSpotType>>("spots");
    QTest::addColumn<QPointF>("click");
    QTest::addColumn<int>("expected");

    // a spans 10..110 with priority 5 and b spans 60..160 with priority 2; (80, 80) lies in both,
    // so b wins whichever index it has.
    const HotSpotType a = Square(10, 10, 100, 5);
    const HotSpotType b = Square(60, 60, 100, 2);
    QTest::newRow("no hotspots") << std::vector<HotSpotType>{} << QPointF(5, 5) << -1;
    QTest::newRow("outside everything") << std::vector{a, b} << QPointF(300, 300) << -1;
    QTest::newRow("inside the first only") << std::vector{a, b} << QPointF(20, 20) << 0;
    QTest::newRow("inside the second only") << std::vector{a, b} << QPointF(150, 150) << 1;
    QTest::newRow("overlap, lower priority second") << std::vector{a, b} << QPointF(80, 80) << 1;
    QTest::newRow("overlap, lower priority first") << std::vector{b, a} << QPointF(80, 80) << 0;
    // On equal priorities the earlier index wins.
    QTest::newRow("overlap, equal priorities")
        << std::vector{Square(10, 10, 100, 3), Square(60, 60, 100, 3)} << QPointF(80, 80) << 0;
    // (70, 70) lies in all three squares; the priority 1 at index 1 wins over 7 and 4.
    QTest::newRow("three overlapping, lowest in the middle")
        << std::vector{Square(0, 0, 200, 7), Square(50, 50, 50, 1), Square(40, 40, 100, 4)}
        << QPointF(70, 70) << 1;

    HotSpotType disabled = a;
    disabled.Enabled = 0;
    // A disabled hotspot is still found, so HitTest counts disabled ones.
    QTest::newRow("disabled hotspot") << std::vector{disabled} << QPointF(50, 50) << 0;

    QTest::newRow("priority 999 never wins")
        << std::vector{Square(10, 10, 100, 999)} << QPointF(50, 50) << -1;
    QTest::newRow("priority above 999 never wins")
        << std::vector{Square(10, 10, 100, 1000)} << QPointF(50, 50) << -1;
    QTest::newRow("priority 998 wins")
        << std::vector{Square(10, 10, 100, 998)} << QPointF(50, 50) << 0;
    QTest::newRow("priority 999 under another")
        << std::vector{Square(10, 10, 100, 999), Square(40, 40, 100, 6)} << QPointF(50, 50) << 1;
    // -3 is below 0, so the second square wins at (50, 50), which both squares hold.
    QTest::newRow("negative priority wins")
        << std::vector{Square(10, 10, 100, 0), Square(40, 40, 100, -3)} << QPointF(50, 50) << 1;

    QTest::newRow("star: inner hole") << std::vector{Star()} << QPointF(150, 115) << -1;
    QTest::newRow("star: tip") << std::vector{Star()} << QPointF(150, 40) << 0;
    QTest::newRow("star: side tip") << std::vector{Star()} << QPointF(220, 83) << 0;
    QTest::newRow("star: between two tips") << std::vector{Star()} << QPointF(200, 40) << -1;

    // Two points without a copy enclose no area: even a click on the line between them finds
    // nothing.
    QTest::newRow("two points, on the line")
        << std::vector{Spot({{10, 10}, {100, 10}}, 1, true, false)} << QPointF(50, 10) << -1;
    QTest::newRow("one point") << std::vector{Spot({{10, 10}}, 1, true, false)} << QPointF(10, 10)
                               << -1;

    // A U shape: the notch between its arms is outside.
    const HotSpotType u =
        Spot({{0, 0}, {30, 0}, {30, 70}, {70, 70}, {70, 0}, {100, 0}, {100, 100}, {0, 100}});
    // The arms span x 0..30 and 70..100 from y 0 down to the notch floor at y 70; (50, 30) lies
    // between them.
    QTest::newRow("concave notch") << std::vector{u} << QPointF(50, 30) << -1;
    QTest::newRow("concave arm") << std::vector{u} << QPointF(15, 30) << 0;
    QTest::newRow("concave base") << std::vector{u} << QPointF(50, 85) << 0;
    // The floor edge from (30, 70) to (70, 70) counts as inside, while y 69 above it is outside.
    QTest::newRow("concave notch floor") << std::vector{u} << QPointF(50, 70) << 0;
    QTest::newRow("concave, just above the notch floor") << std::vector{u} << QPointF(50, 69) << -1;

    // Triangle without a closing copy: its edge from (0, 100) back to (0, 0) is implied.
    const HotSpotType t = Spot({{0, 0}, {100, 0}, {0, 100}}, 1, true, false);
    QTest::newRow("on a vertex") << std::vector{t} << QPointF(100, 0) << 0;
    QTest::newRow("on the top edge") << std::vector{t} << QPointF(40, 0) << 0;
    QTest::newRow("on the slanted edge") << std::vector{t} << QPointF(50, 50) << 0;
    // The slanted edge holds x + y = 100; at (51, 50) the sum is 101, one pixel beyond it.
    QTest::newRow("beside the slanted edge") << std::vector{t} << QPointF(51, 50) << -1;
    QTest::newRow("on the closing edge") << std::vector{t} << QPointF(0, 60) << 0;
    QTest::newRow("left of the closing edge") << std::vector{t} << QPointF(-1, 60) << -1;
    // The pixels of the edge from (0, 0) to (100, 30) at x = 50 and x = 5: y = 15 and y = 2
    // (1.5 rounds up), both on the outline of this thin wedge.
    const HotSpotType wedge = Spot({{0, 0}, {100, 30}, {100, 31}});
    QTest::newRow("on a shallow edge") << std::vector{wedge} << QPointF(50, 15) << 0;
    QTest::newRow("above a shallow edge") << std::vector{wedge} << QPointF(50, 14) << -1;
    QTest::newRow("on a shallow edge, half step") << std::vector{wedge} << QPointF(5, 2) << 0;
    QTest::newRow("beside a shallow edge, half step") << std::vector{wedge} << QPointF(5, 1) << -1;

    // The square covers x = 11..20: clicks round half to even.
    const HotSpotType s = Square(11, 11, 9);
    QTest::newRow("10.5 rounds to 10") << std::vector{s} << QPointF(10.5, 15) << -1;
    QTest::newRow("11.5 rounds to 12") << std::vector{s} << QPointF(11.5, 15) << 0;
    QTest::newRow("20.5 rounds to 20") << std::vector{s} << QPointF(20.5, 15) << 0;
    // Only exactly .5 rounds to even; just above it goes up to 21, outside the square.
    QTest::newRow("20.500001 rounds to 21") << std::vector{s} << QPointF(20.500001, 15) << -1;
    QTest::newRow("y 10.5 rounds to 10") << std::vector{s} << QPointF(15, 10.5) << -1;
    // -0.5 rounds to even 0 on both axes, landing on the square's corner, which counts as inside.
    QTest::newRow("-0.5 rounds to 0") << std::vector{Square(0, 0, 10)} << QPointF(-0.5, -0.5) << 0;

    HotSpotType tooMany = Square(10, 10, 40);
    tooMany.NumPoints = 500;  // read as all MAX_POINTS + 1 entries, the rest (0, 0)
    QTest::newRow("point count above the table") << std::vector{tooMany} << QPointF(30, 30) << 0;
    HotSpotType negative = Square(10, 10, 40);
    negative.NumPoints = -4;
    // A negative point count finds nothing, though the points still describe the square.
    QTest::newRow("negative point count") << std::vector{negative} << QPointF(30, 30) << -1;
}

void TestHitTest::hitTest() {
    QFETCH(std::vector<HotSpotType>, spots);
    QFETCH(QPointF, click);
    QFETCH(int, expected);
    PolygonRegions regions;
    ScriptedMessageBoxes boxes;
    // Clicks are passed as doubles, so HitTest itself does the rounding the rows above check.
    QCOMPARE(HitTest(spots, click.x(), click.y(), regions, boxes), expected);
    // Every region HitTest creates must be deleted before it returns.
    QCOMPARE(regions.liveRegions(), std::size_t(0));
    QVERIFY(boxes.prompts.isEmpty());
}

// The shapes mix steep, shallow, thin, tiny, concave and self-crossing edges, each within the 300
// by 200 layer.
void TestHitTest::drawnOutlineIsFound_data() {
    QTest::addColumn<HotSpotType>("spot");
    QTest::newRow("triangle") << Spot({{10, 10}, {280, 40}, {60, 190}});
    QTest::newRow("star in one stroke") << Star();
    QTest::newRow("concave") << Spot({{10, 10}, {150, 10}, {150, 150}, {80, 60}, {10, 150}});
    QTest::newRow("thin sliver") << Spot({{5, 5}, {290, 9}, {290, 10}});
    QTest::newRow("steep and shallow edges")
        << Spot({{100, 0}, {103, 199}, {299, 197}, {0, 100}, {97, 3}});
    QTest::newRow("without a closing copy")
        << Spot({{20, 20}, {250, 30}, {240, 180}, {30, 170}}, 1, true, false);
    QTest::newRow("tiny") << Spot({{50, 50}, {51, 50}, {50, 51}});
}

void TestHitTest::drawnOutlineIsFound() {
    QFETCH(HotSpotType, spot);
    InvertLayer layer;
    layer.resize(300, 200);
    LayerSurface surface(layer);
    // The count is the index of the last point, as the two-point case below shows with a count of
    // 1, so all NumPoints points are drawn and closing joins the last back to the first.
    DrawPolygon(surface, spot.Points.data(), spot.NumPoints - 1, true);
    // A blank layer would let the loop below pass with nothing checked.
    QVERIFY(!layer.isEmpty());

    const std::vector<HotSpotType> spots{spot};
    PolygonRegions regions;
    ScriptedMessageBoxes boxes;
    // Only pixels left set are checked; where edges cross, a pixel inverted twice is clear and is
    // not required to be found.
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (layer.isSet(x, y) && HitTest(spots, x, y, regions, boxes) != 0)
                QFAIL(qPrintable(QStringLiteral("outline pixel %1,%2 is not found").arg(x).arg(y)));
    QCOMPARE(regions.liveRegions(), std::size_t(0));
}

void TestHitTest::drawPolygonDrawsNothingBelowTwoPoints() {
    InvertLayer layer;
    layer.resize(100, 100);
    LayerSurface surface(layer);
    const HSPoint points[] = {{10, 10}, {90, 90}};
    // A count of 0 is a single point, so nothing is drawn.
    DrawPolygon(surface, points, 0, true);
    QVERIFY(layer.isEmpty());

    // An open polyline leaves its last point undrawn; closing draws back to the first.
    DrawPolygon(surface, points, 1, false);
    QVERIFY(layer.isSet(10, 10));
    QVERIFY(layer.isSet(50, 50));
    QVERIFY(!layer.isSet(90, 90));
    layer.clear();
    // Closing draws the edge back over the same pixels, so the middle is inverted twice and
    // clears, while each end is inverted once and stays set.
    DrawPolygon(surface, points, 1, true);
    QVERIFY(layer.isSet(10, 10));
    QVERIFY(layer.isSet(90, 90));
    QVERIFY(!layer.isSet(50, 50));  // covered by both edges
}

void TestHitTest::deleteRegion() {
    FaultyRegions regions;
    ScriptedMessageBoxes boxes;
    const HSPoint points[] = {{0, 0}, {10, 0}, {0, 10}};

    // A zero handle is skipped: no DeleteObject call and no prompt.
    RegionHandle none = 0;
    DeleteRegion(regions, boxes, none);
    QCOMPARE(regions.deleted, 0);
    QVERIFY(boxes.prompts.isEmpty());

    RegionHandle region = regions.CreatePolygonRgn(points, 3, ALTERNATE);
    // Real handles are above 1; 0 and 1 are the failure values the create tests use.
    QVERIFY(region > 1);
    DeleteRegion(regions, boxes, region);
    // A successful delete resets the caller's handle to 0.
    QCOMPARE(region, RegionHandle(0));
    QCOMPARE(regions.inner.liveRegions(), std::size_t(0));
    QVERIFY(boxes.prompts.isEmpty());

    // From here deletes fail, so the handle stays with the caller and one OK prompt with an
    // exclamation icon is shown.
    regions.deleteFails = true;
    region = regions.CreatePolygonRgn(points, 3, ALTERNATE);
    const RegionHandle kept = region;
    DeleteRegion(regions, boxes, region);
    QCOMPARE(region, kept);  // not freed, so the caller keeps its handle
    QCOMPARE(boxes.prompts.size(), 1);
    QCOMPARE(boxes.prompts[0].text, QStringLiteral("Unable to Delete Region"));
    QCOMPARE(boxes.prompts[0].buttons, MsgButtons::OK);
    QCOMPARE(boxes.prompts[0].icon, MsgIcon::Exclamation);
    QCOMPARE(boxes.prompts[0].title, QStringLiteral("GDI Error"));
}

void TestHitTest::failedDeleteIsReportedPerRegion() {
    FaultyRegions regions;
    regions.deleteFails = true;
    ScriptedMessageBoxes boxes;
    // (80, 80) lies in both squares; the two-point hotspot adds no delete call, so exactly two
    // deletes fail and each prompts once.
    const std::vector<HotSpotType> spots{Square(10, 10, 100, 5), Square(60, 60, 100, 2),
                                         Spot({{0, 0}, {5, 5}}, 1, true, false)};
    QCOMPARE(HitTest(spots, 80, 80, regions, boxes), 1);
    QCOMPARE(regions.deleted, 2);
    QCOMPARE(boxes.texts(), QStringList({"Unable to Delete Region", "Unable to Delete Region"}));
    QCOMPARE(boxes.unexpected, 2);  // answered OK by default, as the only button
}

void TestHitTest::failedCreateSkipsTheHotspot_data() {
    // Both 0 and 1 are returned as failed creations.
    QTest::addColumn<RegionHandle>("handle");
    QTest::newRow("handle 0") << RegionHandle(0);
    QTest::newRow("handle 1") << RegionHandle(1);
}

void TestHitTest::failedCreateSkipsTheHotspot() {
    QFETCH(RegionHandle, handle);
    FaultyRegions regions;
    regions.createFails = true;
    regions.failedHandle = handle;
    ScriptedMessageBoxes boxes;
    const std::vector<HotSpotType> spots{Square(10, 10, 100), Square(20, 20, 10)};
    // (25, 25) lies in both squares, yet both creations fail and nothing is found; each hotspot
    // still asks for a region, no failed handle is deleted and no prompt is shown.
    QCOMPARE(HitTest(spots, 25, 25, regions, boxes), -1);
    QCOMPARE(regions.created, 2);
    QCOMPARE(regions.deleted, 0);
    QVERIFY(boxes.prompts.isEmpty());
}

QTEST_MAIN(TestHitTest)
#include "tst_hittest.moc"
