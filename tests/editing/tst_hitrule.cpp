#include <QTest>

#include <random>
#include <vector>

#include "core/HotSpotHit.h"
#include "editing/HotSpotTesting.h"
#include "platform/Regions.h"
#include "support/ScriptedMessageBoxes.h"

using namespace hse;

// The library's hit rule, with disabled hotspots counted, answers every pixel as Test mode's
// HitTest does over its polygon regions.
class TestHitRule : public QObject {
    Q_OBJECT

private slots:
    void sameAsTestMode() {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> at(0, 199);
        std::uniform_int_distribution<int> count(0, 30);
        std::uniform_int_distribution<int> priority(0, 10);
        for (int file = 0; file < 5; ++file) {
            std::vector<HotSpotType> table(40);
            for (HotSpotType& h : table) {
                h.NumPoints = int16_t(count(random));
                for (int i = 0; i < h.NumPoints; ++i)
                    h.Points[std::size_t(i)] = {at(random), at(random)};
                const int p = priority(random);
                h.Priority = int16_t(p == 10 ? 999 : p);
                h.Enabled = int16_t(random() % 2);
            }
            PolygonRegions regions;
            ScriptedMessageBoxes boxes;
            for (int n = 0; n < 4000; ++n) {
                const int x = at(random) - 5, y = at(random) - 5;
                QCOMPARE(FindHotSpotLinear(table, x, y, DisabledHotSpots::Counted),
                         HitTest(table, x, y, regions, boxes));
            }
            QCOMPARE(regions.liveRegions(), std::size_t(0));
        }
    }
};

QTEST_GUILESS_MAIN(TestHitRule)
#include "tst_hitrule.moc"
