#include <QTest>

#include <random>
#include <vector>

#include "core/HotSpotFile.h"
#include "core/HotSpotHit.h"
#include "core/HotSpotTable.h"

using namespace hse;

Q_DECLARE_METATYPE(hse::HotSpotType)

namespace {

HotSpotType Spot(std::initializer_list<HSPoint> points, int priority = 1, int enabled = 1) {
    HotSpotType h;
    h.Priority = int16_t(priority);
    h.Enabled = int16_t(enabled);
    for (const HSPoint& p : points)
        h.Points[std::size_t(h.NumPoints++)] = p;
    return h;
}

// A table of every kind of polygon the rule has to get right: rings, self-crossing scribbles,
// thin slivers, repeated and collinear points, fewer than three points, long edges across the
// whole area; priorities that tie, that never win, disabled hotspots.
std::vector<HotSpotType> RandomTable(std::mt19937& random, int count, int side) {
    std::uniform_int_distribution<int> at(0, side - 1);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> priority(0, 12);
    std::vector<HotSpotType> table;
    for (int n = 0; n < count; ++n) {
        HotSpotType h;
        const int k = kind(random);
        const int cx = at(random), cy = at(random);
        const int r = 5 + at(random) / 4;
        const int points = k == 5 ? std::uniform_int_distribution<int>(0, 2)(random)
                                  : std::uniform_int_distribution<int>(3, 60)(random);
        for (int i = 0; i < points; ++i) {
            HSPoint p;
            if (k == 0 || k == 1) {  // a ring around a centre, or a star
                const double a = i * 2 * M_PI / points;
                const double d = k == 0 ? r * (0.5 + 0.5 * (i % 3) / 2.0) : (i % 2 ? r : r / 3);
                p = {cx + int(std::lround(d * std::cos(a))),
                     cy + int(std::lround(d * std::sin(a)))};
            } else if (k == 2) {  // a scribble that crosses itself
                p = {cx + std::uniform_int_distribution<int>(-r, r)(random),
                     cy + std::uniform_int_distribution<int>(-r, r)(random)};
            } else if (k == 3) {  // a thin sliver with repeated and collinear points
                p = {cx + (i / 2) * 3, cy + (i % 2) + (i % 5 == 0 ? 0 : i / 7)};
            } else {  // long edges across the area, beyond it too
                p = {std::uniform_int_distribution<int>(-side / 2, side + side / 2)(random),
                     std::uniform_int_distribution<int>(-side / 2, side + side / 2)(random)};
            }
            h.Points[std::size_t(i)] = p;
        }
        h.NumPoints = int16_t(points);
        if (points >= 3 && points <= MAX_POINTS && random() % 2)
            h.Points[std::size_t(h.NumPoints++)] = h.Points[0];  // the closing copy
        const int p = priority(random);
        h.Priority = int16_t(p == 12 ? 999 + int(random() % 3) : p);
        h.Enabled = int16_t(random() % 4 == 0 ? 0 : 1);
        table.push_back(h);
    }
    return table;
}

// count copies of a zig-zag of `points` points running between a and b, each point a step of
// `step` further along the other axis: thin polygons whose every edge crosses the whole
// extent, so that a grid fine enough for their number of edges has every cell near every
// edge. Priorities cycle through 1..3, so the order they win in is not the table's.
std::vector<HotSpotType> ZigZags(int count, int points, HSPoint a, HSPoint b, HSPoint step) {
    std::vector<HotSpotType> table;
    for (int n = 0; n < count; ++n) {
        HotSpotType h;
        for (int i = 0; i < points; ++i) {
            const HSPoint end = i % 2 ? b : a;
            h.Points[std::size_t(i)] = {end.X + (i / 2) * step.X, end.Y + (i / 2) * step.Y};
        }
        h.NumPoints = int16_t(points);
        h.Priority = int16_t(1 + n % 3);
        h.Enabled = 1;
        table.push_back(h);
    }
    return table;
}

std::vector<HotSpotType> FixtureTable(const char* name) {
    HotSpotDocument doc;
    const int error = ReadHotSpotFile(doc, std::string(HSE_FIXTURES_DIR "/hsp/") + name);
    if (error != 0)
        qFatal("cannot read fixture %s: error %d", name, error);
    return doc.HotSpots;
}

}  // namespace

// The spatial index must give exactly the answers of the rule applied hotspot by hotspot.
class TestHotSpotIndex : public QObject {
    Q_OBJECT

private slots:
    void agreesWithTheLinearRule_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("hotspots");
        QTest::addColumn<int>("side");
        QTest::newRow("many small over a small area") << 1u << 80 << 300;
        QTest::newRow("crowded") << 2u << 90 << 600;
        QTest::newRow("few, large") << 3u << 12 << 2000;
        QTest::newRow("sparse") << 4u << 40 << 8000;
        QTest::newRow("one") << 5u << 1 << 100;
    }
    void agreesWithTheLinearRule() {
        QFETCH(unsigned, seed);
        QFETCH(int, hotspots);
        QFETCH(int, side);
        std::mt19937 random(seed);
        const std::vector<HotSpotType> table = RandomTable(random, hotspots, side);
        const HotSpotIndex index(table);
        // 200000 pixels a file, a million in all: most anywhere around the area, the rest
        // within two pixels of a vertex, where edges and on-outline pixels are decided.
        std::uniform_int_distribution<int> anywhere(-side / 10, side + side / 10);
        std::uniform_int_distribution<int> near(-2, 2);
        std::uniform_int_distribution<std::size_t> pick(0, table.size() - 1);
        int hits = 0;
        for (int n = 0; n < 200000; ++n) {
            int x, y;
            const HotSpotType& h = table[pick(random)];
            if (n % 4 == 0 && h.NumPoints > 0) {
                const HSPoint v = h.Points[std::size_t(random() % std::size_t(h.NumPoints))];
                x = v.X + near(random);
                y = v.Y + near(random);
            } else {
                x = anywhere(random);
                y = anywhere(random);
            }
            const DisabledHotSpots disabled =
                n % 2 ? DisabledHotSpots::Counted : DisabledHotSpots::Ignored;
            const int expected = FindHotSpotLinear(table, x, y, disabled);
            const int found = index.find(x, y, disabled);
            if (found != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): index %3, rule %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(found)
                                     .arg(expected)));
            hits += expected >= 0;
        }
        QVERIFY(hits > 1000);  // the points really probe hotspots
    }

    void rule_data() {
        QTest::addColumn<std::vector<HotSpotType>>("table");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("ignoringDisabled");
        QTest::addColumn<int>("countingDisabled");
        const HotSpotType square = Spot({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
        HotSpotType inner = Spot({{2, 2}, {8, 2}, {8, 8}, {2, 8}}, 1);
        QTest::newRow("inside") << std::vector{square} << 5 << 5 << 0 << 0;
        QTest::newRow("on the closing edge") << std::vector{square} << 0 << 7 << 0 << 0;
        QTest::newRow("on a corner") << std::vector{square} << 10 << 10 << 0 << 0;
        QTest::newRow("just outside") << std::vector{square} << 11 << 5 << -1 << -1;
        QTest::newRow("two points never hit")
            << std::vector{Spot({{0, 0}, {10, 10}})} << 5 << 5 << -1 << -1;
        QTest::newRow("lower priority wins")
            << std::vector{Spot({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 5), inner} << 5 << 5 << 1
            << 1;
        QTest::newRow("first in table order on a tie")
            << std::vector{Spot({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1), inner} << 5 << 5 << 0
            << 0;
        QTest::newRow("999 never wins")
            << std::vector{Spot({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 999)} << 5 << 5 << -1 << -1;
        QTest::newRow("disabled counts only when asked")
            << std::vector{Spot({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 5),
                           Spot({{2, 2}, {8, 2}, {8, 8}, {2, 8}}, 1, 0)}
            << 5 << 5 << 0 << 1;
        QTest::newRow("hole of a five-pointed star")
            << std::vector{Spot({{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}})} << 50 << 50 << -1
            << -1;
        QTest::newRow("empty table") << std::vector<HotSpotType>{} << 0 << 0 << -1 << -1;
    }
    void rule() {
        QFETCH(std::vector<HotSpotType>, table);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, ignoringDisabled);
        QFETCH(int, countingDisabled);
        const HotSpotIndex index(table);
        QCOMPARE(FindHotSpotLinear(table, x, y, DisabledHotSpots::Ignored), ignoringDisabled);
        QCOMPARE(FindHotSpotLinear(table, x, y, DisabledHotSpots::Counted), countingDisabled);
        QCOMPARE(index.find(x, y, DisabledHotSpots::Ignored), ignoringDisabled);
        QCOMPARE(index.find(x, y, DisabledHotSpots::Counted), countingDisabled);
    }

    // Coordinates spanning the whole 32-bit range (only possible in memory) keep the grid small
    // and the answers right.
    void hugeCoordinates() {
        const std::vector<HotSpotType> table = {
            Spot({{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}}),
            Spot({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0)};
        const HotSpotIndex index(table);
        QVERIFY(index.cellCount() <= (std::size_t(1) << 20));
        for (auto [x, y] : {std::pair{5, 5},
                            {INT32_MAX, INT32_MAX},
                            {INT32_MAX, INT32_MIN},
                            {INT32_MIN, INT32_MAX},
                            {1 << 30, -(1 << 30)},
                            {-5, 3}})
            QCOMPARE(index.find(x, y, DisabledHotSpots::Ignored),
                     FindHotSpotLinear(table, x, y, DisabledHotSpots::Ignored));
    }

    // Tables whose geometry would make a grid sized by their edges hold every edge in every
    // cell. The index stays within its stated bound and answers as the rule does, on the
    // outlines and beside them.
    void degenerateTablesStayBounded_data() {
        QTest::addColumn<std::vector<HotSpotType>>("table");
        QTest::newRow("index-zigzag-64.hsp: 64 zig-zags on one line")
            << FixtureTable("index-zigzag-64.hsp");
        QTest::newRow("zig-zags standing on one column")
            << ZigZags(64, 101, {0, 0}, {1, 32767}, {0, 0});
        QTest::newRow("zig-zags across the diagonal")
            << ZigZags(40, 101, {0, 0}, {32767, 32767}, {0, 0});
        QTest::newRow("a fan of long edges, shifted a pixel a turn")
            << ZigZags(60, 101, {0, 0}, {32767, 300}, {0, 6});
        QTest::newRow("zig-zags at the far ends of the 32-bit range")
            << ZigZags(8, 101, {INT32_MIN, -1}, {INT32_MAX, 1}, {0, 0});
    }
    void degenerateTablesStayBounded() {
        QFETCH(std::vector<HotSpotType>, table);
        const HotSpotIndex index(table);
        QVERIFY(index.edgeCount() > 0);
        QVERIFY2(
            index.slotCount() <= HotSpotIndex::SlotBudget(index.edgeCount()) + index.edgeCount(),
            qPrintable(QStringLiteral("%1 slots for %2 edges")
                           .arg(index.slotCount())
                           .arg(index.edgeCount())));
        QVERIFY(index.cellCount() <= std::max<std::size_t>(index.edgeCount(), 1));
        // Pixels on, beside and between the points of every hotspot, and along the box.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> near(-2, 2), t(0, 1000);
        std::uniform_int_distribution<std::size_t> pick(0, table.size() - 1);
        for (int n = 0; n < 3000; ++n) {
            const HotSpotType& h = table[pick(random)];
            const HSPoint a = h.Points[std::size_t(random() % std::size_t(h.NumPoints))];
            const HSPoint b = h.Points[std::size_t(random() % std::size_t(h.NumPoints))];
            const double f = t(random) / 1000.0;
            const int x =
                int(std::clamp<int64_t>(std::llround(a.X + f * (double(b.X) - a.X)) + near(random),
                                        int64_t(INT32_MIN), int64_t(INT32_MAX)));
            const int y =
                int(std::clamp<int64_t>(std::llround(a.Y + f * (double(b.Y) - a.Y)) + near(random),
                                        int64_t(INT32_MIN), int64_t(INT32_MAX)));
            const DisabledHotSpots disabled =
                n % 2 ? DisabledHotSpots::Counted : DisabledHotSpots::Ignored;
            const int expected = FindHotSpotLinear(table, x, y, disabled);
            const int found = index.find(x, y, disabled);
            if (found != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): index %3, rule %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(found)
                                     .arg(expected)));
        }
    }
};

QTEST_GUILESS_MAIN(TestHotSpotIndex)
#include "tst_hotspotindex.moc"
