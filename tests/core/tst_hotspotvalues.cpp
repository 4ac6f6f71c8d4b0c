/*
 * Tests the conversion between lists of hsp::Hotspot values and HotSpotDocument tables. Each test
 * builds a table with BuildHotSpotDocument and then checks either the status it returns or the
 * values HotSpotValues reads back. CheckFitsFile is held to the same verdict as a build from the
 * editor's own values, and WinOrder is checked against a hand-traced index list. The data-driven
 * slots pair a _data function that fills rows with a slot that fetches one row per run.
 */
#include <QTest>

#include <string>
#include <vector>

#include "core/AnsiText.h"
#include "core/HotSpotValues.h"

using namespace hse;

using Values = std::vector<hsp::Hotspot>;
// Registers the hotspot list as a metatype so that QTest::addColumn<Values> and QFETCH can carry a
// whole list in one row.
Q_DECLARE_METATYPE(Values)

namespace {

// Arguments follow the record's aggregate order: name, id, priority, enabled, points. The defaults
// (id 0, priority 1, enabled 1) make an ordinary hotspot, so each row spells out only the field it
// tests.
hsp::Hotspot Spot(std::string name, std::vector<hsp::Point> points, int id = 0, int priority = 1,
                  int enabled = 1) {
    return {std::move(name), id, priority, enabled, std::move(points)};
}

// A closed right triangle with legs of 5 that ends back on (0, 0). It has an area, so winOrder can
// use it as a spot that wins, unlike the two-point line there.
const std::vector<hsp::Point> TRIANGLE = {{0, 0}, {5, 0}, {0, 5}, {0, 0}};

}  // namespace

// Tables built from values, and the values of tables: what the exchange formats and the
// library's document share.
class TestHotSpotValues : public QObject {
    Q_OBJECT

private slots:
    // A value that does not fit its field is refused, naming the hotspot and the field; the
    // table is left as it was.
    void buildRefusals_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("imagePath");
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("hotspot");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // One valid hotspot, so the area and image-path rows fail only on the document-level
        // field; those rows expect hotspot -1 because no hotspot is named.
        const Values fine = {Spot("a", TRIANGLE)};
        // A width of 40000 passes 32767; the message pairs it with the fixed height of 10 that
        // buildRefusals passes.
        QTest::newRow("an area wider than 16 bits")
            << 40000 << "" << fine << 6 << -1 << "area"
            << "the area of 40000 by 10 pixels is outside what a file holds (-32768..32767)";
        QTest::newRow("an image path past 256 bytes")
            << 10 << QString(300, 'p') << fine << 6 << -1 << "image path"
            << "the image path is longer than the 256 bytes a file holds";
        // Only the second hotspot is bad, so the status reports index 1: hotspots are counted from
        // zero and the one at fault is named.
        QTest::newRow("a name past 32 characters")
            << 10 << "" << Values{Spot("a", TRIANGLE), Spot(std::string(33, 'n'), TRIANGLE)} << 6
            << 1 << "name"
            << "hotspot 1, name: \"" + QString(33, 'n') +
                   "\" is longer than the 32 characters a record holds";
        QTest::newRow("an ID past 16 bits")
            << 10 << "" << Values{Spot("a", TRIANGLE, 40000)} << 6 << 0 << "ID"
            << "hotspot 0, ID: 40000 is outside -32768..32767";
        QTest::newRow("a priority below 16 bits")
            << 10 << "" << Values{Spot("a", TRIANGLE, 0, -40000)} << 6 << 0 << "priority"
            << "hotspot 0, priority: -40000 is outside -32768..32767";
        QTest::newRow("an enabled word past 16 bits")
            << 10 << "" << Values{Spot("a", TRIANGLE, 0, 1, 70000)} << 6 << 0 << "enabled"
            << "hotspot 0, enabled: 70000 is outside -32768..32767";
        // 102 default points against a limit of 101; this row alone expects code 9 where the
        // others expect 6.
        QTest::newRow("more points than a record holds")
            << 10 << "" << Values{Spot("a", std::vector<hsp::Point>(102))} << 9 << 0 << "points"
            << "hotspot 0, points: 102 points are more than the 101 a record holds";
        // The message counts points from 1, so the bad second point (index 1) is reported as
        // "point 2".
        QTest::newRow("a coordinate past 16 bits")
            << 10 << "" << Values{Spot("a", {{0, 0}, {40000, 0}, {0, 5}})} << 6 << 0 << "point 2"
            << "hotspot 0, point 2: (40000, 0) is outside -32768..32767";
    }
    void buildRefusals() {
        QFETCH(int, width);
        QFETCH(QString, imagePath);
        QFETCH(Values, values);
        QFETCH(int, error);
        QFETCH(int, hotspot);
        QFETCH(QString, field);
        QFETCH(QString, message);
        HotSpotDocument table;
        // A value preset before the build, so the check below proves that a refused build leaves
        // the table untouched and does not half-write the area.
        table.AreaWidth = 77;
        const hsp::Status s = BuildHotSpotDocument(width, 10, imagePath.toStdString(), values,
                                                   hsp::Order::AsGiven, table);
        QCOMPARE(QString::fromStdString(s.message), message);
        QCOMPARE(s.error, error);
        QCOMPARE(s.hotspot, hotspot);
        QCOMPARE(QString::fromStdString(s.field), field);
        QCOMPARE(table.AreaWidth, 77);
        QVERIFY(table.HotSpots.empty());
    }

    // What the editor holds wider than a file (its area and points are 32 bits) is refused
    // before an export exactly as a build from the same values refuses it.
    void checkFitsFileAgreesWithBuild_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("x");
        QTest::newRow("all fits") << 10 << 5;
        QTest::newRow("an area wider than 16 bits") << 40000 << 5;
        QTest::newRow("a coordinate past 16 bits") << 10 << 40000;
        QTest::newRow("a coordinate below 16 bits") << 10 << -40000;
    }
    void checkFitsFileAgreesWithBuild() {
        QFETCH(int, width);
        QFETCH(int, x);
        // The editor's table is filled directly with padded fields, as the editor holds them; its
        // area and points may hold values a file cannot.
        HotSpotDocument editor;
        editor.AreaWidth = width;
        editor.AreaHeight = 10;
        editor.ImagePath = FixedField("p.png", IMAGE_PATH_CHARS);
        // Three hotspots, and only the third (n == 2) takes x, so a failing row must name hotspot
        // 2 in both statuses.
        for (int n = 0; n < 3; ++n) {
            HotSpotType h;
            h.Name = FixedField("spot " + std::to_string(n), NAME_CHARS);
            h.NumPoints = 3;
            h.Points[0] = {0, 0};
            h.Points[1] = {n == 2 ? x : 5, 0};
            h.Points[2] = {0, 5};
            editor.HotSpots.push_back(h);
        }
        HotSpotDocument built;
        // Converting the editor table to values and building from them gives the reference status
        // that CheckFitsFile must match in ok, message and hotspot.
        const hsp::Status expected = BuildHotSpotDocument(width, 10, "p.png", HotSpotValues(editor),
                                                          hsp::Order::AsGiven, built);
        const hsp::Status s = CheckFitsFile(editor);
        QCOMPARE(s.ok(), expected.ok());
        QCOMPARE(s.message, expected.message);
        QCOMPARE(s.hotspot, expected.hotspot);
        // When everything fits, a build from the editor's own values must reproduce its hotspot
        // records field for field.
        if (s.ok())
            QVERIFY(built.HotSpots == editor.HotSpots);
    }

    // Values go into the table padded and come back without the padding, in the order asked.
    void valuesRoundTrip() {
        // "Alpha" and "alpha" differ only in case, and zeta comes first so that the ByName build
        // changes the order; priority 999 and enabled values 0 and 5 must also survive the round
        // trip.
        const Values values = {Spot("zeta", TRIANGLE, 3, 2, 0), Spot("Alpha", TRIANGLE, 7),
                               Spot("alpha", {{1, 1}, {2, 2}}, 1, 999, 5)};
        HotSpotDocument table;
        QVERIFY(BuildHotSpotDocument(20, 30, "a b.png", values, hsp::Order::AsGiven, table).ok());
        // The stored path is padded out to IMAGE_PATH_CHARS, and Unpadded strips it back to the
        // text given.
        QCOMPARE(table.ImagePath.size(), std::size_t(IMAGE_PATH_CHARS));
        QCOMPARE(Unpadded(table.ImagePath), std::string_view("a b.png"));
        QCOMPARE(table.HotSpots[0].Name.size(), std::size_t(NAME_CHARS));
        QVERIFY(HotSpotValues(table) == values);
        QVERIFY(BuildHotSpotDocument(20, 30, "", values, hsp::Order::ByName, table).ok());
        const Values byName = HotSpotValues(table);
        QCOMPARE(byName[0].name, std::string("Alpha"));  // equal names keep their order
        QCOMPARE(byName[1].name, std::string("alpha"));
        QCOMPARE(byName[2].name, std::string("zeta"));
        // A fresh build leaves the reserved header word at zero and the table not marked as
        // modified.
        QCOMPARE(table.HeaderReserved, int16_t(0));
        QVERIFY(!table.Modified);
    }

    // The lowest priority first, table order on a tie; 999 and polygons without an area never.
    void winOrder() {
        const Values values = {Spot("a", TRIANGLE, 0, 5), Spot("b", TRIANGLE, 1, 1),
                               Spot("c", TRIANGLE, 2, 999), Spot("d", TRIANGLE, 3, 1),
                               Spot("e", {{0, 0}, {5, 5}}, 4, 0)};
        // Trace: e has no area and c has 999, so both are dropped. b and d tie at 1 and keep table
        // order (1, 3), and a at 5 comes last (0).
        QCOMPARE(WinOrder(values), (std::vector<int>{1, 3, 0}));
    }
};

// Provides a main that runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestHotSpotValues)
#include "tst_hotspotvalues.moc"
