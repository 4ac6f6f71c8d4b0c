/*
 * Checks that every way the library picks a hotspot at a pixel agrees with HitTest over polygon
 * regions. sameAsTestMode fills five random tables of 40 hotspots, with random points, priorities
 * and enabled flags, and compares FindHotSpotLinear with HitTest at 4000 random pixels per table.
 * everyUserAgrees stacks squares over one pixel and checks that HitTest, FindHotSpotLinear,
 * HotSpotIndex and both NeverWinning modes of HotSpotsAtPixel name the same winner and order.
 */
#include <QTest>

#include <random>
#include <vector>

#include "core/HotSpotHit.h"
#include "core/PolygonEdit.h"
#include "editing/HotSpotTesting.h"
#include "platform/Regions.h"
#include "support/ScriptedMessageBoxes.h"

using namespace hse;

Q_DECLARE_METATYPE(std::vector<int>)

// The library's hit rule, with disabled hotspots counted, answers every pixel as Test mode's
// HitTest does over its polygon regions.
class TestHitRule : public QObject {
    Q_OBJECT

private slots:
    void sameAsTestMode() {
        // A fixed seed makes the tables and clicks the same on every run, so a failure can be
        // repeated.
        std::mt19937 random(11);
        std::uniform_int_distribution<int> at(0, 199);
        // Counts from 0 to 30 put empty hotspots and ones with one or two points among the tables.
        std::uniform_int_distribution<int> count(0, 30);
        std::uniform_int_distribution<int> priority(0, 10);
        for (int file = 0; file < 5; ++file) {
            std::vector<HotSpotType> table(40);
            for (HotSpotType& h : table) {
                h.NumPoints = int16_t(count(random));
                for (int i = 0; i < h.NumPoints; ++i)
                    h.Points[std::size_t(i)] = {at(random), at(random)};
                const int p = priority(random);
                // A drawn 10 becomes 999, so about one hotspot in eleven has the priority that
                // never wins.
                h.Priority = int16_t(p == 10 ? 999 : p);
                // Half the hotspots are disabled; Counted makes FindHotSpotLinear weigh them as
                // HitTest does.
                h.Enabled = int16_t(random() % 2);
            }
            // One set of regions serves all 4000 clicks of a table, so the check after the loop
            // catches any region that any click left undeleted.
            PolygonRegions regions;
            ScriptedMessageBoxes boxes;
            for (int n = 0; n < 4000; ++n) {
                // Clicks run from -5 to 194, so some fall above or left of every point.
                const int x = at(random) - 5, y = at(random) - 5;
                QCOMPARE(FindHotSpotLinear(table, x, y, DisabledHotSpots::Counted),
                         HitTest(table, x, y, regions, boxes));
            }
            QCOMPARE(regions.liveRegions(), std::size_t(0));
        }
    }

    // Squares that all hold the pixel (5, 5), with these priorities in table order: every
    // place that decides a winner or lists the order of wins gives the same answer.
    void everyUserAgrees_data() {
        QTest::addColumn<std::vector<int>>("priorities");
        QTest::addColumn<std::vector<int>>("order");  // HotSpotsAtPixel with NeverWinning::Last
        QTest::addColumn<int>("winner");
        // Priorities 5, 2, 7: index 1 with 2 wins, and the order sorts by priority to 1, 0, 2.
        QTest::newRow("lowest wins") << std::vector{5, 2, 7} << std::vector{1, 0, 2} << 1;
        // Index 2 with priority 1 comes first; the three 3s follow in table order 0, 1, 3.
        QTest::newRow("first in the table on a tie")
            << std::vector{3, 3, 1, 3} << std::vector{2, 0, 1, 3} << 2;
        QTest::newRow("998 still wins, 999 never")
            << std::vector{999, 998} << std::vector{1, 0} << 1;
        // All priorities are 999 or more, so nothing wins, yet Last still lists them by priority:
        // the 999s at 1 and 3, then 1000, then 32767.
        QTest::newRow("none can win, listed by priority")
            << std::vector{1000, 999, 32767, 999} << std::vector{1, 3, 0, 2} << -1;
        QTest::newRow("negative and zero priorities win first")
            << std::vector{0, -32768, 100, -1} << std::vector{1, 3, 0, 2} << 1;
    }
    void everyUserAgrees() {
        QFETCH(std::vector<int>, priorities);
        QFETCH(std::vector<int>, order);
        QFETCH(int, winner);
        std::vector<HotSpotType> table;
        for (int p : priorities) {
            HotSpotType h;
            h.Priority = int16_t(p);
            h.Enabled = 1;
            // Five points, the last a copy of the first as the editor stores them; the square
            // spans 0..10 and holds (5, 5).
            for (HSPoint v : {HSPoint{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})
                h.Points[std::size_t(h.NumPoints++)] = v;
            table.push_back(h);
        }
        PolygonRegions regions;
        ScriptedMessageBoxes boxes;
        QCOMPARE(HitTest(table, 5, 5, regions, boxes), winner);
        QCOMPARE(FindHotSpotLinear(table, 5, 5, DisabledHotSpots::Counted), winner);
        QCOMPARE(HotSpotIndex(table).find(5, 5, DisabledHotSpots::Counted), winner);
        QCOMPARE(HotSpotsAtPixel(table, 5, 5, NeverWinning::Last), order);
        // Excluded drops the never-winning hotspots, so its first entry is the winner and the rest
        // must match the start of the Last order.
        const std::vector<int> excluded = HotSpotsAtPixel(table, 5, 5, NeverWinning::Excluded);
        // An empty list stands for no winner, which the other functions report as -1.
        QCOMPARE(excluded.empty() ? -1 : excluded.front(), winner);
        for (std::size_t i = 0; i < excluded.size(); ++i)
            QCOMPARE(excluded[i], order[i]);
    }
};

QTEST_GUILESS_MAIN(TestHitRule)
#include "tst_hitrule.moc"
