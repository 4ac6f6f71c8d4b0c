/*
 * Tests the order in which repeated clicks at one pixel select overlapping hotspots.
 * HotSpotsAtPixel lists the indices of the hotspots holding the pixel, lowest priority first and
 * ties in table order. Priorities of 999 and above either go to the end or are dropped, as the
 * NeverWinning argument asks. HitTest, given fresh PolygonRegions and ScriptedMessageBoxes, must
 * return the first index of the dropping order, or -1 when it is empty. NextInOverlap walks such
 * an order from the current selection.
 */
#include <initializer_list>
#include <vector>

#include <QTest>

#include "core/PolygonEdit.h"
#include "editing/HotSpotTesting.h"
#include "platform/Regions.h"
#include "support/ScriptedMessageBoxes.h"

using namespace hse;

// Registered so the tables and index lists can be QTest data columns.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<hse::HotSpotType>)

namespace {

// The fifth point closes the outline; the test rows show that the outline itself counts, so a
// square covers side + 1 pixels per side.
HotSpotType Square(int left, int top, int side, int priority) {
    HotSpotType h;
    const HSPoint pts[] = {{left, top},
                           {left + side, top},
                           {left + side, top + side},
                           {left, top + side},
                           {left, top}};
    for (int i = 0; i < 5; ++i)
        h.Points[i] = pts[i];
    h.NumPoints = 5;
    h.Priority = int16_t(priority);
    h.Enabled = 1;
    return h;
}

// Table order is name order; here entries are listed as they stand in the table.
std::vector<HotSpotType> Table(std::initializer_list<int> priorities) {
    std::vector<HotSpotType> table;
    int i = 0;
    for (int p : priorities) {
        table.push_back(Square(10 + i, 10 + i, 40, p));
        ++i;
    }
    return table;
}

}  // namespace

// The order in which clicks at one place select overlapping hotspots, against the hit test
// of Test mode: the first selected is always what Test mode reports there.
class TestOverlapOrder : public QObject {
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void cycling();
    void agreesWithHitTestEverywhere();
};

void TestOverlapOrder::order_data() {
    QTest::addColumn<std::vector<HotSpotType>>("table");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<std::vector<int>>("last");      // NeverWinning::Last
    QTest::addColumn<std::vector<int>>("excluded");  // NeverWinning::Excluded
    QTest::newRow("lowest priority first")
        << Table({5, 2, 9}) << 30 << 30 << std::vector<int>{1, 0, 2} << std::vector<int>{1, 0, 2};
    QTest::newRow("equal priorities in table order")
        << Table({3, 3, 1, 3}) << 30 << 30 << std::vector<int>{2, 0, 1, 3}
        << std::vector<int>{2, 0, 1, 3};
    QTest::newRow("only those holding the pixel")
        << Table({1, 2, 3}) << 10 << 10 << std::vector<int>{0} << std::vector<int>{0};
    QTest::newRow("on the outline counts")
        << Table({4, 1}) << 50 << 30 << std::vector<int>{1, 0} << std::vector<int>{1, 0};
    // 998 still wins and 999 does not: indices 1 (priority 4) and 3 (998) are ordered; 0 (999) and
    // 2 (1000) follow in table order or are dropped.
    QTest::newRow("999 and more never win: last or left out")
        << Table({999, 4, 1000, 998}) << 30 << 30 << std::vector<int>{1, 3, 0, 2}
        << std::vector<int>{1, 3};
    QTest::newRow("only never-winning ones")
        << Table({999, 1500}) << 30 << 30 << std::vector<int>{0, 1} << std::vector<int>{};
    QTest::newRow("negative priority wins")
        << Table({1, -4}) << 30 << 30 << std::vector<int>{1, 0} << std::vector<int>{1, 0};
    QTest::newRow("nothing there")
        << Table({1, 2}) << 200 << 5 << std::vector<int>{} << std::vector<int>{};
}

void TestOverlapOrder::order() {
    QFETCH(std::vector<HotSpotType>, table);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(std::vector<int>, last);
    QFETCH(std::vector<int>, excluded);
    QCOMPARE(HotSpotsAtPixel(table, x, y, NeverWinning::Last), last);
    QCOMPARE(HotSpotsAtPixel(table, x, y, NeverWinning::Excluded), excluded);
    PolygonRegions regions;
    ScriptedMessageBoxes boxes;
    const int hit = HitTest(table, x, y, regions, boxes);
    // HitTest must agree with the order that drops never-winning hotspots; where something wins,
    // it also heads the other order.
    QCOMPARE(excluded.empty() ? -1 : excluded.front(), hit);
    if (hit >= 0)
        QCOMPARE(last.front(), hit);
}

void TestOverlapOrder::cycling() {
    const std::vector<int> order{2, 0, 1};
    QCOMPARE(NextInOverlap(order, -1), 2);  // nothing selected: the hit test's answer
    QCOMPARE(NextInOverlap(order, 2), 0);
    QCOMPARE(NextInOverlap(order, 0), 1);
    QCOMPARE(NextInOverlap(order, 1), 2);  // round again
    QCOMPARE(NextInOverlap(order, 7), 2);  // selection elsewhere: start over
    QCOMPARE(NextInOverlap({}, 1), -1);
    // A one-entry order returns its entry whether or not it is already selected.
    QCOMPARE(NextInOverlap({4}, 4), 4);
}

// The grid starts at -1 so pixels just outside every square are compared too: 71 x 81 = 5751 calls
// of HitTest.
void TestOverlapOrder::agreesWithHitTestEverywhere() {
    // Overlapping squares of mixed priorities, including ties and never-winning ones.
    std::vector<HotSpotType> table;
    const int priorities[] = {5, 2, 999, 2, 7, 1200, 1, 5};
    for (int i = 0; i < 8; ++i)
        table.push_back(Square((i * 13) % 40, (i * 7) % 30, 25 + i * 3, priorities[i]));
    PolygonRegions regions;
    ScriptedMessageBoxes boxes;
    for (int y = -1; y < 70; ++y)
        for (int x = -1; x < 80; ++x) {
            const std::vector<int> order = HotSpotsAtPixel(table, x, y, NeverWinning::Excluded);
            QCOMPARE(order.empty() ? -1 : order.front(), HitTest(table, x, y, regions, boxes));
        }
    // None of these hit tests may have asked the scripted message boxes anything.
    QVERIFY(boxes.prompts.isEmpty());
}

QTEST_MAIN(TestOverlapOrder)
#include "tst_overlaporder.moc"
