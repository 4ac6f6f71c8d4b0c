#include <QTest>

#include <random>
#include <vector>

#include "core/HotSpotTable.h"

using namespace hse;

// Adding a batch of records gives the table that adding them one by one gives.
class TestAddHotSpots : public QObject {
    Q_OBJECT

private slots:
    void sameAsOneByOne() {
        std::mt19937 random(17);
        const std::vector<std::string> names = {"door", "Door",  "DOOR ", "alpha", "Ωmega", "ωmega",
                                                "beta", " beta", "",      "zeta",  "Zeta",  "é"};
        for (int round = 0; round < 50; ++round) {
            std::vector<HotSpotType> recs(std::size_t(random() % 40));
            for (std::size_t i = 0; i < recs.size(); ++i) {
                recs[i].Name = names[random() % names.size()];
                recs[i].ID = int16_t(i);  // tells equal names apart
            }
            HotSpotDocument oneByOne, batch;
            for (const HotSpotType& r : recs)
                AddHotSpot(oneByOne, r);
            AddHotSpots(batch, recs);
            QVERIFY(batch.HotSpots == oneByOne.HotSpots);
            // Into a table that already holds entries, too.
            AddHotSpots(batch, recs);
            for (const HotSpotType& r : recs)
                AddHotSpot(oneByOne, r);
            QVERIFY(batch.HotSpots == oneByOne.HotSpots);
        }
    }
};

QTEST_GUILESS_MAIN(TestAddHotSpots)
#include "tst_addhotspots.moc"
