/*
 * Checks the exchange-format readers and writers against each other and against the binary .hsp
 * file: HTML image maps, the project's JSON, labelme, Tiled, COCO and SVG. Tests build and inspect
 * documents as hsp::Document, while the formats work on core's HotSpotDocument table. The lib
 * namespace bridges the two: writers get the table inside a document, and readers fill a fresh
 * table that replaces the document only on success. Round trips go from document to .hsp bytes,
 * through a format and back, then compare bytes or per-pixel hits. Refusal tests compare error
 * codes and messages and check that the caller's document is unchanged. Random documents come from
 * fixed seeds, so every run sees the same data.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <hsp/hsp.hpp>

#include "core/AnsiText.h"
#include "core/HotSpotFile.h"
#include "core/HotSpotValues.h"
#include "core/lib/DocumentTable.h"
#include "formats/CocoFormat.h"
#include "formats/ExchangeFormat.h"
#include "formats/HtmlMapFormat.h"
#include "formats/JsonFormat.h"
#include "formats/LabelmeFormat.h"
#include "formats/SvgFormat.h"
#include "formats/TiledFormat.h"

using hsp::Document;
using hsp::Hotspot;
using hsp::Point;

Q_DECLARE_METATYPE(hsp::Document)
Q_DECLARE_METATYPE(hsp::Hotspot)

// The formats read and write core's table; the tests build and look at documents through the
// library's values. These pass the table a library document wraps, and wrap the table a reader
// fills (a failed read leaves the document as it was).
namespace lib {

// Runs the reader on a local table and assigns out only when the status is ok, so a refusing
// reader never replaces the document passed in.
template <class Read>
hsp::Status Into(Document& out, Read&& read) {
    hse::HotSpotDocument table;
    const hsp::Status s = read(table);
    if (s.ok())
        out = hsp::DocumentTable::make(std::move(table));
    return s;
}

// Gives the core table a library document holds, for the writers to read.
const hse::HotSpotDocument& Table(const Document& doc) {
    return hsp::DocumentTable::of(doc);
}

std::string WriteJson(const Document& doc) {
    return hse::WriteJson(Table(doc));
}
// The labelme, Tiled and one of the exchange writers also take the image path to put in the text.
std::string WriteLabelme(const Document& doc, const std::string& imagePath) {
    return hse::WriteLabelme(Table(doc), imagePath);
}
std::string WriteTiled(const Document& doc, const std::string& imagePath) {
    return hse::WriteTiled(Table(doc), imagePath);
}
std::string WriteHtmlMap(const Document& doc) {
    return hse::WriteHtmlMap(Table(doc));
}
std::string WriteSvg(const Document& doc) {
    return hse::WriteSvg(Table(doc));
}
std::string WriteExchangeFormat(hse::ExchangeFormat format, const Document& doc) {
    return hse::WriteExchangeFormat(format, Table(doc));
}
std::string WriteExchangeFormat(hse::ExchangeFormat format, const Document& doc,
                                const std::string& imagePath) {
    return hse::WriteExchangeFormat(format, Table(doc), imagePath);
}

// Each reader takes an optional list of polygons it shortened to fit a record. With the null
// default, a polygon longer than a record is refused instead.
hsp::Status ReadJson(std::string_view text, Document& out,
                     hse::SimplifiedPolygons* simplified = nullptr) {
    return Into(out, [&](hse::HotSpotDocument& t) { return hse::ReadJson(text, t, simplified); });
}
hsp::Status ReadLabelme(std::string_view text, Document& out,
                        hse::SimplifiedPolygons* simplified = nullptr) {
    return Into(out,
                [&](hse::HotSpotDocument& t) { return hse::ReadLabelme(text, t, simplified); });
}
// ReadTiled also appends to warnings a line for each thing it skipped or ignored.
hsp::Status ReadTiled(std::string_view text, Document& out, std::vector<std::string>& warnings,
                      hse::SimplifiedPolygons* simplified = nullptr) {
    return Into(out, [&](hse::HotSpotDocument& t) {
        return hse::ReadTiled(text, t, warnings, simplified);
    });
}
hsp::Status ReadHtmlMap(std::string_view html, Document& out,
                        hse::SimplifiedPolygons* simplified = nullptr) {
    return Into(out,
                [&](hse::HotSpotDocument& t) { return hse::ReadHtmlMap(html, t, simplified); });
}
// The options carry the warnings and simplified lists as designated members, as in {.simplified =
// &list}.
hsp::Status ReadExchangeFormat(hse::ExchangeFormat format, std::string_view text, Document& out,
                               const hse::ReadOptions& options = {}) {
    return Into(out, [&](hse::HotSpotDocument& t) {
        return hse::ReadExchangeFormat(format, text, t, options);
    });
}

// What the editor's export does with its document: the values are refused where a file cannot
// hold them, else the formats get the table as it is.
hsp::Status ToLibraryDocument(const hse::HotSpotDocument& core, Document& out) {
    // The check comes first, so out keeps its old value when any value lies outside what the file
    // holds. editorDocument sees this as ERR_OVERFLOW naming hotspot 0.
    const hsp::Status s = hse::CheckFitsFile(core);
    if (s.ok())
        out = hsp::DocumentTable::make(core);
    return s;
}
// Copies the table back out of the library document, in the library document's order.
void ToCoreDocument(const Document& from, hse::HotSpotDocument& core) {
    core = Table(from);
}

}  // namespace lib

namespace {

const QString FIXTURES = QStringLiteral(HSE_FIXTURES_DIR "/");

// A missing or unreadable fixture stops the whole run through qFatal instead of failing one test.
std::string Fixture(const QString& name) {
    QFile f(FIXTURES + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll().toStdString();
}

// Arguments follow Hotspot's members in order: name, id, priority, enabled, points. Priority and
// enabled default to 1.
Hotspot Spot(std::string name, std::vector<Point> points, int id = 0, int priority = 1,
             int enabled = 1) {
    return {std::move(name), id, priority, enabled, std::move(points)};
}

// Builds a document through Document::create, which puts the table in name order by default;
// hsp::Order::AsGiven keeps the list as passed. A refusal stops the whole run.
Document Make(int w, int h, const std::string& image, const std::vector<Hotspot>& spots,
              hsp::Order order = hsp::Order::ByName) {
    Document doc;
    const hsp::Status s = Document::create(w, h, image, spots, order, doc);
    if (!s.ok())
        qFatal("cannot build the document: %s", s.message.c_str());
    return doc;
}

// A file's worth of random hotspots: rings of up to 101 points over a large picture.
Document RandomDocument(unsigned seed, int count) {
    // Seeded, so each call with the same seed builds the same document. Centres in 300..7700 with
    // radii up to 300 keep each ring inside the 8000 x 8000 area, and every seventh hotspot,
    // starting with number 0, is disabled.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> centre(300, 7700), size(50, 300), points(3, 100),
        priority(0, 20);
    std::vector<Hotspot> spots;
    for (int n = 0; n < count; ++n) {
        Hotspot h;
        h.name = "spot " + std::to_string(n);
        h.id = n;
        h.priority = priority(random);
        h.enabled = n % 7 ? 1 : 0;
        const int cx = centre(random), cy = centre(random), r = size(random), k = points(random);
        for (int i = 0; i < k; ++i) {
            // The radius cycles through 0.4, 0.6, 0.8 and 1.0 of r as i steps by one, giving a
            // wavy ring. With up to 100 vertices plus the closing copy, a ring holds at most 101
            // points.
            const double a = i * 2 * M_PI / k, d = r * (0.4 + 0.6 * (i % 4) / 3.0);
            h.points.push_back(
                {cx + int(std::lround(d * std::cos(a))), cy + int(std::lround(d * std::sin(a)))});
        }
        h.points.push_back(h.points.front());
        spots.push_back(h);
    }
    return Make(8000, 8000, "big picture.png", spots);
}

// Saves through the library's file writer into the temporary directory and returns the bytes on
// disk.
QByteArray Saved(const Document& doc, const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    const hsp::Status s = doc.save(path.toStdString());
    if (!s.ok())
        qFatal("save failed: %s", s.message.c_str());
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The names of the hotspots, in the order they win where they overlap.
std::vector<std::string> WinningNames(const Document& doc) {
    // Only enabled hotspots below priority 999 with at least three points can win. The stable sort
    // by priority, lowest first, keeps table order among equal priorities.
    std::vector<const Hotspot*> order;
    for (const Hotspot& h : doc.hotspots())
        if (h.isEnabled() && h.priority < 999 && h.points.size() >= 3)
            order.push_back(&h);
    std::stable_sort(order.begin(), order.end(),
                     [](const Hotspot* a, const Hotspot* b) { return a->priority < b->priority; });
    std::vector<std::string> names;
    for (const Hotspot* h : order)
        names.push_back(h->name);
    return names;
}

// The largest distance of any of the points from the closed outline through polygon.
double FurthestFrom(const std::vector<Point>& points, const std::vector<Point>& polygon) {
    // For each point, finds the distance to the nearest segment by projecting onto it and clamping
    // to its ends. The last segment wraps back to the first point, and a segment of length zero
    // measures to its start. With no points the result is 0.
    double furthest = 0;
    for (const Point& p : points) {
        double nearest = INFINITY;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
            const double t =
                length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0)
                            : 0.0;
            nearest = std::min(nearest, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
        }
        furthest = std::max(furthest, nearest);
    }
    return furthest;
}

// Whether every point of part is one of whole, in the same order.
bool InOrderWithin(const std::vector<Point>& part, const std::vector<Point>& whole) {
    // A greedy scan: at never moves back and does not step past a match, so equal points repeated
    // in part can match the same point of whole.
    std::size_t at = 0;
    for (const Point& p : part) {
        while (at < whole.size() && whole[at] != p)
            ++at;
        if (at == whole.size())
            return false;
    }
    return true;
}

}  // namespace

// Hotspots written to and read from HTML image maps, our JSON, labelme and SVG.
class TestFormats : public QObject {
    Q_OBJECT

private slots:
    // Rows cover what a file stores at its edges: an empty table, names beyond ASCII with leading
    // blanks, an unsorted table, the 16-bit extremes with an enabled word of -1, a full 101-point
    // record and 1000 random hotspots.
    void jsonRoundTripIsByteIdentical_data() {
        QTest::addColumn<Document>("doc");
        QTest::newRow("the editor's triangle")
            << Make(50, 50, "", {Spot("A", {{10, 10}, {40, 10}, {25, 40}, {10, 10}})});
        QTest::newRow("no hotspots") << Make(640, 480, "/pictures/empty room.jpg", {});
        QTest::newRow("names beyond ASCII, in the table's order")
            << Make(300, 200, "/home/zoë/Ω plan.png",
                    {Spot("Café € 5", {{1, 2}, {3, 4}, {5, 0}}, 3, 2),
                     Spot("Ωmega 日本", {{0, 0}, {9, 0}, {9, 9}}, 1, 7),
                     Spot("  leading blanks", {{0, 0}}, 2, 100, 0)});
        QTest::newRow("kept as given, not sorted")
            << Make(10, 10, "", {Spot("zeta", {}), Spot("Alpha", {{1, 1}})}, hsp::Order::AsGiven);
        QTest::newRow("extreme values")
            << Make(-32768, 32767, "",
                    {Spot("edge", {{-32768, 32767}, {32767, -32768}, {0, 0}}, -32768, 32767, -1)});
        std::vector<Point> most;
        for (int i = 0; i < 101; ++i)
            most.push_back({i, i * i % 97});
        QTest::newRow("101 points") << Make(100, 100, "", {Spot("full", most)});
        QTest::newRow("1000 random hotspots") << RandomDocument(5, 1000);
    }
    // Goes document, .hsp file, opened document, JSON, read document, .hsp again, and requires the
    // second file's bytes to equal the first. toBytes on the result must give the same bytes with
    // no file involved.
    void jsonRoundTripIsByteIdentical() {
        QFETCH(Document, doc);
        QTemporaryDir dir;
        const QByteArray original = Saved(doc, dir, "original.hsp");
        Document fromHsp, back;
        QVERIFY(Document::open(dir.filePath("original.hsp").toStdString(), fromHsp).ok());
        const std::string json = lib::WriteJson(fromHsp);
        const hsp::Status s = lib::ReadJson(json, back);
        QVERIFY2(s.ok(), s.message.c_str());
        QCOMPARE(Saved(back, dir, "back.hsp"), original);
        std::string inMemory;
        QVERIFY(back.toBytes(inMemory).ok());
        QCOMPARE(QByteArray::fromStdString(inMemory), original);
    }

    // So does labelme's file, with what labelme has no field for in members of our own.
    void labelmeRoundTripIsByteIdentical_data() { jsonRoundTripIsByteIdentical_data(); }
    // Reuses the JSON rows. It compares the in-memory bytes before and after a trip through
    // labelme, and checks that the written text is recognised as labelme.
    void labelmeRoundTripIsByteIdentical() {
        QFETCH(Document, doc);
        std::string original, again;
        QVERIFY(doc.toBytes(original).ok());
        Document back;
        const std::string text = lib::WriteLabelme(doc, doc.imagePath());
        const hsp::Status s = lib::ReadLabelme(text, back);
        QVERIFY2(s.ok(), s.message.c_str());
        QVERIFY(back.toBytes(again).ok());
        QCOMPARE(QByteArray::fromStdString(again), QByteArray::fromStdString(original));
        QCOMPARE(hse::ExchangeFormatOfText(text), std::optional(hse::ExchangeFormat::Labelme));
    }

    // A labelme file written here, then edited in labelme: a shape added there reads as labelme's
    // shapes do, and the table goes into name order.
    void labelmeExportWithShapesAddedElsewhere() {
        // Two hotspots both named zed, given out of name order with different IDs, priorities and
        // enabled words. Labelme has no field for these, so the text must carry them in members of
        // our own.
        const Document doc = Make(40, 30, "a.png",
                                  {Spot("zed", {{1, 1}, {9, 1}, {9, 9}, {1, 1}}, 7, 3, 0),
                                   Spot("zed", {{2, 2}, {8, 2}, {8, 8}, {2, 2}}, 8, 2)},
                                  hsp::Order::AsGiven);
        std::string text = lib::WriteLabelme(doc, "a.png");
        const std::string added =
            R"({"label": "ant", "points": [[20, 20], [30, 20], [25, 28]], "shape_type": "polygon"},)";
        // Puts the foreign shape in front of the first existing shape, so it comes first in the
        // file.
        text.insert(text.find("{\"label\""), added);
        Document back;
        const hsp::Status s = lib::ReadLabelme(text, back);
        QVERIFY2(s.ok(), s.message.c_str());
        QStringList rows;
        for (const Hotspot& h : back.hotspots())
            rows << QString("%1 %2 %3 %4 %5")
                        .arg(QString::fromStdString(h.name))
                        .arg(h.id)
                        .arg(h.priority)
                        .arg(h.enabled)
                        .arg(h.points.size());
        // The added shape gets ID 0, priority 1 and enabled 1, and its three points gain a closing
        // copy, making 4. The two zed rows keep their own values and their file order.
        QCOMPARE(rows, (QStringList{"ant 0 1 1 4", "zed 7 3 0 4", "zed 8 2 1 4"}));
    }

    // A Tiled map holds everything the .hsp file holds: back through it, the same bytes.
    void tiledRoundTripIsByteIdentical_data() { jsonRoundTripIsByteIdentical_data(); }
    // Like the JSON trip, but through a Tiled map. A map written here must read back without a
    // single warning.
    void tiledRoundTripIsByteIdentical() {
        QFETCH(Document, doc);
        QTemporaryDir dir;
        const QByteArray original = Saved(doc, dir, "original.hsp");
        Document fromHsp, back;
        QVERIFY(Document::open(dir.filePath("original.hsp").toStdString(), fromHsp).ok());
        const std::string map = lib::WriteTiled(fromHsp, fromHsp.imagePath());
        std::vector<std::string> warnings;
        const hsp::Status s = lib::ReadTiled(map, back, warnings);
        QVERIFY2(s.ok(), s.message.c_str());
        QVERIFY(warnings.empty());
        QCOMPARE(Saved(back, dir, "back.hsp"), original);
        QCOMPARE(hse::ExchangeFormatOfText(map), std::optional(hse::ExchangeFormat::Tiled));
    }

    // A map made in the map editor, with what a hotspot file has no room for: tile layers, a
    // second image layer, points, polylines, texts and tile objects are skipped and named;
    // rectangles, rotated ones, ellipses and polygons come in with the offsets of their
    // groups, and hidden layers and objects as disabled hotspots.
    void tiledForeignMap() {
        Document doc;
        std::vector<std::string> warnings;
        const hsp::Status s =
            lib::ReadExchangeFormat(hse::ExchangeFormat::Tiled, Fixture("tiled/foreign.json"), doc,
                                    {.warnings = &warnings});
        QVERIFY2(s.ok(), s.message.c_str());
        QCOMPARE(doc.width(), 320);
        QCOMPARE(doc.height(), 240);
        QCOMPARE(doc.imagePath(), std::string("art/room.png"));
        QStringList rows;
        for (const Hotspot& h : doc.hotspots())
            rows << QString("%1 id %2 priority %3 enabled %4 points %5")
                        .arg(QString::fromStdString(h.name))
                        .arg(h.id)
                        .arg(h.priority)
                        .arg(h.enabled)
                        .arg(h.points.size());
        // Clock's polygon has as many vertices as CircleVertices gives for 4, plus the closing
        // copy.
        const int clock = hse::CircleVertices(4) + 1;
        QCOMPARE(rows, (QStringList{"Table id 1 priority 1 enabled 1 points 5",
                                    "Lamp id 0 priority 2 enabled 1 points 3",
                                    "Rug id 2 priority 1 enabled 1 points 5",
                                    "Ghost id 3 priority 1 enabled 0 points 3",
                                    QString("Clock id 4 priority 1 enabled 1 points %1").arg(clock),
                                    "Secret id 5 priority 7 enabled 0 points 3"}));
        const auto& h = doc.hotspots();
        // Table's rectangle arrives as four corners and the closing copy. Lamp's and Ghost's
        // polygons keep exactly the three points given, with no copy added.
        QCOMPARE(h[0].points,
                 (std::vector<Point>{{30, 35}, {70, 35}, {70, 55}, {30, 55}, {30, 35}}));
        QCOMPARE(h[1].points, (std::vector<Point>{{110, 105}, {120, 105}, {115, 96}}));
        QCOMPARE(h[2].points,
                 (std::vector<Point>{{210, 105}, {210, 125}, {200, 125}, {200, 105}, {210, 105}}));
        QCOMPARE(h[3].points, (std::vector<Point>{{10, 5}, {20, 5}, {10, 15}}));
        QCOMPARE(h[4].points.front(), (Point{68, 59}));
        QCOMPARE(h[5].points.front(), (Point{300, 200}));
        QStringList said;
        for (const std::string& w : warnings)
            said << QString::fromStdString(w);
        // The list is compared whole, each entry naming what was skipped or ignored, its object
        // number where it has one, and its layer.
        QCOMPARE(said, (QStringList{
                           "skipped the tile layer \"Ground\"",
                           "ignored the property \"id\" of \"Table\" (object 1) in the layer "
                           "\"Things\": not a whole number in -32768..32767",
                           "skipped the point \"Spawn\" (object 3) in the layer \"Things\"",
                           "skipped the polyline \"Path\" (object 4) in the layer \"Things\"",
                           "skipped the text \"Sign\" (object 5) in the layer \"Things\"",
                           "skipped the tile object \"Crate\" (object 6) in the layer \"Things\"",
                           "skipped the image layer \"Overlay\": the picture is the first "
                           "image layer's"}));
    }

    // The COCO file has the members its data format documents, of their types, and each
    // annotation's polygon, area, box and category are its hotspot's.
    void cocoExport() {
        // Four hotspots chosen for their areas and boxes: a 10 x 20 rectangle (200), an open
        // triangle with base and height 10 (50), an L made of 30 x 10 plus 10 x 30 (600), and a
        // one-pixel right triangle (0.5). Two of them are named door, so there are three
        // categories.
        const Document doc =
            Make(120, 90, "pics/room one.png",
                 {Spot("door", {{10, 10}, {20, 10}, {20, 30}, {10, 30}, {10, 10}}, 4, 2),
                  Spot("door", {{50, 5}, {60, 5}, {55, 15}}, 9, 1, 0),  // not closed, disabled
                  Spot("L", {{0, 40}, {30, 40}, {30, 50}, {10, 50}, {10, 80}, {0, 80}, {0, 40}}, 2,
                       3, -1),
                  Spot("sliver", {{70, 70}, {71, 70}, {70, 71}, {70, 70}}, 3)},
                 hsp::Order::AsGiven);
        QJsonParseError error;
        const QJsonDocument json =
            QJsonDocument::fromJson(QByteArray::fromStdString(lib::WriteExchangeFormat(
                                        hse::ExchangeFormat::Coco, doc, "pics/room one.png")),
                                    &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        const QJsonObject root = json.object();
        // Sorts member names so that key sets compare regardless of the order the writer used.
        const auto keys = [](const QJsonObject& o) {
            QStringList k = o.keys();
            k.sort();
            return k;
        };
        QCOMPARE(keys(root),
                 (QStringList{"annotations", "categories", "images", "info", "licenses"}));
        const QJsonObject info = root["info"].toObject();
        QCOMPARE(keys(info), (QStringList{"contributor", "date_created", "description", "url",
                                          "version", "year"}));
        QVERIFY(info["year"].isDouble() && info["year"].toInt() >= 2024);
        for (const char* text : {"version", "description", "contributor", "url", "date_created"})
            QVERIFY2(info[text].isString(), text);
        QVERIFY(root["licenses"].isArray());

        const QJsonArray images = root["images"].toArray();
        QCOMPARE(images.size(), 1);
        const QJsonObject image = images[0].toObject();
        QCOMPARE(keys(image), (QStringList{"file_name", "height", "id", "width"}));
        QCOMPARE(image["file_name"].toString(), "pics/room one.png");
        QCOMPARE(image["width"].toInt(), 120);
        QCOMPARE(image["height"].toInt(), 90);

        QHash<int, QString> categories;
        for (const QJsonValue& v : root["categories"].toArray()) {
            const QJsonObject c = v.toObject();
            QCOMPARE(keys(c), (QStringList{"id", "name", "supercategory"}));
            QVERIFY(c["id"].isDouble() && c["name"].isString() && c["supercategory"].isString());
            QVERIFY(!categories.contains(c["id"].toInt()));
            categories.insert(c["id"].toInt(), c["name"].toString());
        }
        // Category names are as unique as their IDs: one category per distinct hotspot name.
        QCOMPARE(QSet<QString>(categories.begin(), categories.end()).size(), categories.size());
        QCOMPARE(categories.size(), 3);  // one per distinct name

        const QJsonArray annotations = root["annotations"].toArray();
        QCOMPARE(annotations.size(), int(doc.hotspots().size()));
        QSet<int> ids;
        // Boxes are [x, y, width, height] of each outline's extent; the L, for example, spans x
        // 0..30 and y 40..80.
        const double areas[] = {200, 50, 600, 0.5};
        const QList<QList<int>> boxes{
            {10, 10, 10, 20}, {50, 5, 10, 10}, {0, 40, 30, 40}, {70, 70, 1, 1}};
        // Annotations follow the table's order, one per hotspot, each with its own ID and the
        // single image's ID.
        for (int i = 0; i < annotations.size(); ++i) {
            const QJsonObject a = annotations[i].toObject();
            const Hotspot& h = doc.hotspots()[std::size_t(i)];
            QCOMPARE(keys(a), (QStringList{"area", "attributes", "bbox", "category_id", "id",
                                           "image_id", "iscrowd", "segmentation"}));
            QVERIFY(!ids.contains(a["id"].toInt()));
            ids.insert(a["id"].toInt());
            QCOMPARE(a["image_id"].toInt(), image["id"].toInt());
            QCOMPARE(categories.value(a["category_id"].toInt()), QString::fromStdString(h.name));
            QCOMPARE(a["iscrowd"].toInt(), 0);
            // Each segmentation holds one polygon as a flat x, y list of at least three points,
            // without the closing copy. The open triangle is compared as given.
            const QJsonArray polygons = a["segmentation"].toArray();
            QCOMPARE(polygons.size(), 1);
            std::vector<Point> points;
            const QJsonArray flat = polygons[0].toArray();
            QVERIFY(flat.size() % 2 == 0 && flat.size() >= 6);
            for (int j = 0; j + 1 < flat.size(); j += 2)
                points.push_back({flat[j].toInt(), flat[j + 1].toInt()});
            std::vector<Point> open = h.points;
            if (open.front() == open.back())
                open.pop_back();
            QCOMPARE(points, open);
            QCOMPARE(a["area"].toDouble(), areas[i]);
            QList<int> box;
            for (const QJsonValue& v : a["bbox"].toArray())
                box << v.toInt();
            QCOMPARE(box, boxes[i]);
            const QJsonObject attributes = a["attributes"].toObject();
            QCOMPARE(attributes["id"].toInt(), h.id);
            QCOMPARE(attributes["priority"].toInt(), h.priority);
            // An enabled word of -1 is written as that number; any other value is written as true
            // or false.
            if (h.enabled == -1)
                QCOMPARE(attributes["enabled"].toInt(), -1);
            else
                QCOMPARE(attributes["enabled"].toBool(), h.isEnabled());
        }
    }

    // The header's reserved word is written as 0, in memory as on disk.
    void bytesInMemoryAreWhatASaveWrites() {
        QTemporaryDir dir;
        // Five random hotspots from seed 2 give a small real file whose header can be altered.
        QByteArray bytes = Saved(RandomDocument(2, 5), dir, "original.hsp");
        const QByteArray expected = bytes;
        bytes[9] = 7;  // the reserved word follows the 7-byte signature and the count
        Document doc;
        QVERIFY(Document::fromBytes(bytes.toStdString(), doc).ok());
        std::string inMemory;
        QVERIFY(doc.toBytes(inMemory).ok());
        QCOMPARE(QByteArray::fromStdString(inMemory), expected);
        QCOMPARE(Saved(doc, dir, "saved.hsp"), expected);
    }

    // Writes 300 random hotspots as a page and reads it back. Disabled hotspots are left out of
    // the page, so only the enabled ones return, with ID, priority and points. 20000 seeded random
    // pixels must then hit the same name in both documents.
    void htmlRoundTripKeepsNamesPointsAndWins() {
        const Document doc = RandomDocument(9, 300);
        Document back;
        const hsp::Status s = lib::ReadHtmlMap(lib::WriteHtmlMap(doc), back);
        QVERIFY2(s.ok(), s.message.c_str());
        QCOMPARE(back.width(), doc.width());
        QCOMPARE(back.height(), doc.height());
        QCOMPARE(back.imagePath(), doc.imagePath());
        QCOMPARE(WinningNames(back), WinningNames(doc));
        // Every enabled hotspot comes back with its ID, priority and points, in table order.
        std::vector<Hotspot> enabled;
        for (const Hotspot& h : doc.hotspots())
            if (h.isEnabled())
                enabled.push_back(h);
        QCOMPARE(back.hotspots(), enabled);
        std::mt19937 random(3);
        std::uniform_int_distribution<int> at(0, 7999);
        for (int n = 0; n < 20000; ++n) {
            const int x = at(random), y = at(random);
            const int a = doc.hit(x, y), b = back.hit(x, y);
            // hit gives a negative index for a miss, which is compared as an empty name.
            QCOMPARE(b < 0 ? std::string() : back.hotspots()[std::size_t(b)].name,
                     a < 0 ? std::string() : doc.hotspots()[std::size_t(a)].name);
        }
    }

    // Export and import in each format that does both keep every hotspot that can win as it
    // was: its name (whatever characters it holds), ID, priority and points, the table's order
    // and so the winner of every pixel, the image path and the area. Our JSON keeps the rest
    // too, to the byte.
    void roundTripsKeepWhatTheyPromise_data() {
        // Each row is either an .hsp fixture read from bytes, named in the file column, or a
        // document built here with that column empty.
        QTest::addColumn<QString>("file");
        QTest::addColumn<Document>("doc");
        const auto open = [](const QString& name) {
            Document doc;
            const hsp::Status s = Document::fromBytes(Fixture("hsp/" + name), doc);
            if (!s.ok())
                qFatal("cannot read %s: %s", qPrintable(name), s.message.c_str());
            return doc;
        };
        for (const char* name :
             {"html-tie-order.hsp", "html-repeated-32-char-names.hsp",
              "html-control-characters.hsp", "html-carriage-return-name.hsp", "escaped-names.hsp",
              // Found by the round trips' fuzz target.
              "round-trip-quote-in-carried-path.hsp", "round-trip-nul-in-path.hsp",
              "round-trip-equal-names-out-of-win-order.hsp"})
            QTest::newRow(name) << name << open(name);
        const std::vector<Point> square{{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}};
        // Negative area sides must come back as they were, since width and height are compared for
        // every format.
        QTest::newRow("negative area sides")
            << "" << Make(-5, -32768, "", {Spot("a", square), Spot("b", square, 1, 2)});
        // An empty name, a name starting with a blank and a tab, percent signs and an escape-like
        // %41, plus a percent sign and a tab in the path.
        QTest::newRow("an empty name, blanks, tabs and a percent sign")
            << ""
            << Make(20, 20, "50% \t.png",
                    {Spot("", square), Spot(" \tlead", square, 1), Spot("100%", square, 2),
                     Spot("%41", square, 3)});
        // All three share priority 1, and the table is b, a, c, not name order. Hits on the shared
        // square therefore depend on table order, which each format must keep.
        QTest::newRow("equal priorities against name order")
            << ""
            << Make(20, 20, "", {Spot("b", square, 0), Spot("a", square, 1), Spot("c", square, 2)},
                    hsp::Order::AsGiven);
    }
    void roundTripsKeepWhatTheyPromise() {
        QFETCH(Document, doc);
        // HTML can only carry hotspots that can win, with enabled as 1, so that is the list its
        // result is compared with.
        std::vector<Hotspot> kept;
        for (const Hotspot& h : doc.hotspots())
            if (h.isEnabled() && h.priority < 999 && h.points.size() >= 3) {
                kept.push_back(h);
                kept.back().enabled = 1;  // a page holds enabled hotspots, not the stored word
            }
        for (const hse::ExchangeFormat format :
             {hse::ExchangeFormat::Html, hse::ExchangeFormat::Json, hse::ExchangeFormat::Tiled,
              hse::ExchangeFormat::Labelme}) {
            const QByteArray name = hse::ExchangeFormatName(format);
            Document back;
            const hsp::Status s =
                lib::ReadExchangeFormat(format, lib::WriteExchangeFormat(format, doc), back);
            QVERIFY2(s.ok(), (name + ": " + s.message.c_str()).constData());
            QCOMPARE(back.imagePath(), doc.imagePath());
            QCOMPARE(back.width(), doc.width());
            QCOMPARE(back.height(), doc.height());
            // Every format but HTML must give back the same .hsp bytes.
            if (format != hse::ExchangeFormat::Html) {
                std::string original, again;
                QVERIFY(doc.toBytes(original).ok() && back.toBytes(again).ok());
                QCOMPARE(QByteArray::fromStdString(again), QByteArray::fromStdString(original));
            } else {
                QCOMPARE(back.hotspots(), kept);
            }
            // Hits are compared from two pixels outside the top-left corner onwards, so misses are
            // checked as well as hits.
            for (int y = -2; y < 40; ++y)
                for (int x = -2; x < 40; ++x) {
                    const int a = doc.hit(x, y), b = back.hit(x, y);
                    QCOMPARE(b < 0 ? std::string("(none)") : back.hotspots()[std::size_t(b)].name,
                             a < 0 ? std::string("(none)") : doc.hotspots()[std::size_t(a)].name);
                }
        }
    }

    // Pages that once made the reader or its parser misbehave.
    void hostilePages_data() {
        // An empty message marks a page that reads; width and height are checked only then.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The parser once copied overlapping memory on this page (seen under AddressSanitizer).
        QTest::newRow("overlapping copy in the parser")
            << "html/html-parser-overlap.html"
            << "the page has no <map> element" << 0 << 0;
        // A point on the largest coordinate needs no area beyond what the file holds.
        QTest::newRow("no <img> size, a coordinate of 32767") << "html/html-extent-32767.html"
                                                              << "" << 11 << 32767;
        QTest::newRow("a refusal on a page of 64 KiB and more names its line")
            << "html/html-long-page-line.html"
            << "line 2, <area> 1: a rect needs four coords (left, top, right, bottom), not 0" << 0
            << 0;
    }
    void hostilePages() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(int, width);
        QFETCH(int, height);
        Document doc;
        // The message is compared whole, so a page that reads must give an empty one.
        const hsp::Status s = lib::ReadHtmlMap(Fixture(file), doc);
        QCOMPARE(QString::fromStdString(s.message), message);
        if (s.ok()) {
            QCOMPARE(doc.width(), width);
            QCOMPARE(doc.height(), height);
        }
    }

    // The first area a browser would match is the winner: areas come in order of wins.
    void htmlAreasComeInOrderOfWins() {
        // Ties at priority 3 keep table order, and in name order "a ..." comes before "b". The
        // page therefore lists c (priority 1), then a, then b. The priority-999 hotspot and the
        // disabled one are left out, and names and the image path are escaped for HTML.
        const Document doc = Make(100, 100, "a&b.png",
                                  {Spot("b", {{0, 0}, {50, 0}, {50, 50}}, 0, 3),
                                   Spot("a \"quoted\" <tag>", {{0, 0}, {50, 0}, {50, 50}}, 1, 3),
                                   Spot("c", {{0, 0}, {50, 0}, {50, 50}}, 2, 1),
                                   Spot("never", {{0, 0}, {50, 0}, {50, 50}}, 3, 999),
                                   Spot("off", {{0, 0}, {50, 0}, {50, 50}}, 4, 0, 0)});
        const std::string html = lib::WriteHtmlMap(doc);
        const auto c = html.find("alt=\"c\""),
                   a = html.find("alt=\"a &quot;quoted&quot; &lt;tag&gt;\""),
                   b = html.find("alt=\"b\"");
        QVERIFY(c != std::string::npos && a != std::string::npos && b != std::string::npos);
        QVERIFY(c < a && a < b);
        QVERIFY(html.find("never") == std::string::npos);
        QVERIFY(html.find("off") == std::string::npos);
        QVERIFY(html.find("src=\"a&amp;b.png\"") != std::string::npos);
        // c's ID 2 and priority 1 are carried in data attributes of its area.
        QVERIFY(html.find("data-id=\"2\" data-priority=\"1\"") != std::string::npos);
    }

    void htmlForeignPage() {
        Document doc;
        const hsp::Status s = lib::ReadHtmlMap(Fixture("html/foreign-map.html"), doc);
        QVERIFY2(s.ok(), s.message.c_str());
        QCOMPARE(doc.width(), 400);
        QCOMPARE(doc.height(), 300);
        QCOMPARE(doc.imagePath(), std::string("plan.png"));
        // In table (name) order; priorities keep the page's order of areas.
        std::vector<std::string> names;
        for (const Hotspot& h : doc.hotspots())
            names.push_back(h.name);
        QCOMPARE(names, (std::vector<std::string>{"area 4", "Kitchen & bar", "Lobby", "Office"}));
        QCOMPARE(WinningNames(doc),
                 (std::vector<std::string>{"Lobby", "Office", "Kitchen & bar", "area 4"}));
        const Hotspot& office = doc.hotspots()[3];
        // The rectangle from (0, 0) to (199, 149) comes in as four corners and the closing copy.
        QCOMPARE(office.points,
                 (std::vector<Point>{{0, 0}, {199, 0}, {199, 149}, {0, 149}, {0, 0}}));
        QCOMPARE(doc.hotspots()[0].points.size(), std::size_t(5));  // no shape: a rectangle
        // The circle: closed, every vertex on the circle to within the rounding of a pixel.
        const Hotspot& lobby = doc.hotspots()[2];
        QCOMPARE(int(lobby.points.size()), hse::CircleVertices(40) + 1);
        QCOMPARE(lobby.points.front(), lobby.points.back());
        for (const Point& p : lobby.points)
            QVERIFY(std::fabs(std::hypot(p.x - 200, p.y - 150) - 40) <= M_SQRT1_2);
        // The circle wins over the rectangle it overlaps, as the first area in the page.
        QCOMPARE(doc.hotspots()[std::size_t(doc.hit(190, 140))].name, std::string("Lobby"));
    }

    // Coords as browsers read them: whole numbers on the fast path, everything else as a decimal
    // number.
    void htmlCoords_data() {
        QTest::addColumn<QString>("coords");
        QTest::addColumn<std::vector<Point>>("points");
        // Separators are blanks, tabs, newlines, commas and semicolons in any number; a trailing
        // one adds no value.
        QTest::newRow("short numbers")
            << "1,2,30,4,5,600" << std::vector<Point>{{1, 2}, {30, 4}, {5, 600}};
        QTest::newRow("every separator")
            << "1 ,2;;3\t4\n5  6," << std::vector<Point>{{1, 2}, {3, 4}, {5, 6}};
        // 0007 reads as 7 and -0 as 0.
        QTest::newRow("the range's ends, leading zeros, minus zero")
            << "-32768,32766,0007,-0,12,5" << std::vector<Point>{{-32768, 32766}, {7, 0}, {12, 5}};
        // Thirteen characters whose leading zeros still read as 1234.
        QTest::newRow("leading zeros beyond nine digits")
            << "0000000001234,0,1,2,3,4" << std::vector<Point>{{1234, 0}, {1, 2}, {3, 4}};
        // 10.5 rounds to 10 and 11.5 to 12, half to even. 1e1 reads as 10 and +5 as 5.
        QTest::newRow("fractions, exponents and plus signs among whole numbers")
            << "10.5,20,1e1,30,+5,6,11.5,7"
            << std::vector<Point>{{10, 20}, {10, 30}, {5, 6}, {12, 7}};
    }
    void htmlCoords() {
        QFETCH(QString, coords);
        QFETCH(std::vector<Point>, points);
        Document doc;
        // A bare map with no image and no page around it is enough for one polygon.
        const QString page = QString("<map name=m><area shape=poly coords='%1'></map>").arg(coords);
        const hsp::Status s = lib::ReadHtmlMap(page.toStdString(), doc);
        QVERIFY2(s.ok(), s.message.c_str());
        QCOMPARE(doc.hotspots().at(0).points, points);
    }

    // The sagitta r(1 - cos(pi / n)) is the widest gap between a circle and a chord of n vertices.
    // Below the cap of 100 vertices it must stay within half a pixel: at radius 40 with 20
    // vertices it is about 0.49. At radius 5000, even 100 vertices leave about 2.5, so that row
    // only checks the cap.
    void circleTolerance_data() {
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("vertices");
        QTest::newRow("tiny") << 2.0 << 8;
        QTest::newRow("40 px") << 40.0 << 20;
        QTest::newRow("1000 px") << 1000.0 << 100;
        QTest::newRow("beyond what 100 vertices hold to half a pixel") << 5000.0 << 100;
    }
    void circleTolerance() {
        QFETCH(double, radius);
        QFETCH(int, vertices);
        QCOMPARE(hse::CircleVertices(radius), vertices);
        const double sagitta = radius * (1 - std::cos(M_PI / vertices));
        if (vertices < 100)
            QVERIFY(sagitta <= 0.5);
    }

    void labelmeSamples_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<std::vector<Hotspot>>("hotspots");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("polygons, closed with a copy of the first point")
            << "labelme/polygons.json"
            << std::vector<Hotspot>{Spot("door",
                                         {{100, 50}, {130, 50}, {130, 120}, {100, 120}, {100, 50}},
                                         1),
                                    Spot("window",
                                         {{10, 12}, {60, 12}, {60, 40}, {10, 42}, {10, 12}}, 0)}
            << 200 << 150;
        // A rectangle's outline starts at the first corner the file gives, goes across to the
        // second corner's x, then to its y. So sign runs from (20, 30) to (5, 30), (5, 10) and
        // (20, 10), then closes.
        QTest::newRow("rectangles from any two corners")
            << "labelme/rectangles.json"
            << std::vector<Hotspot>{Spot("lamp", {{40, 40}, {50, 40}, {50, 60}, {40, 60}, {40, 40}},
                                         1),
                                    Spot("sign", {{20, 30}, {5, 30}, {5, 10}, {20, 10}, {20, 30}},
                                         0)}
            << 64 << 80;
        QTest::newRow("repeated labels get a number")
            << "labelme/repeated-labels.json"
            << std::vector<Hotspot>{Spot("tree", {{0, 0}, {10, 0}, {5, 10}, {0, 0}}, 0),
                                    Spot("tree 2", {{40, 0}, {50, 0}, {45, 10}, {40, 0}}, 2),
                                    Spot("tree 3", {{20, 0}, {30, 0}, {25, 10}, {20, 0}}, 1),
                                    Spot("tree 4", {{60, 0}, {70, 0}, {70, 10}, {60, 10}, {60, 0}},
                                         3)}
            << 80 << 20;
    }
    void labelmeSamples() {
        QFETCH(QString, file);
        QFETCH(std::vector<Hotspot>, hotspots);
        QFETCH(int, width);
        QFETCH(int, height);
        Document doc;
        const hsp::Status s = lib::ReadLabelme(Fixture(file), doc);
        QVERIFY2(s.ok(), s.message.c_str());
        QCOMPARE(doc.hotspots(), hotspots);
        QCOMPARE(doc.width(), width);
        QCOMPARE(doc.height(), height);
    }

    // A file's structure names its format; names and labels inside it do not.
    void formatOfText_data() {
        // Only members of the outermost object decide. A shapes list means labelme and a format of
        // "hotspots" means our JSON; a shape labelled format or a hotspot named shapes changes
        // nothing.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::newRow("labelme with a shape labelled format")
            << R"({"version":"5.2.1","shapes":[{"label":"format","points":[]}],"format":1})"
            << "labelme";
        QTest::newRow("ours with a hotspot named shapes")
            << R"({"format":"hotspots","version":1,"hotspots":[{"name":"shapes"}],"shapes":[]})"
            << "json";
        QTest::newRow("a format member deep inside decides nothing")
            << R"({"flags":{"format":"hotspots"},"shapes":[]})"
            << "labelme";
        // A shapes member that is not a list does not mark labelme, so the top-level format
        // decides.
        QTest::newRow("shapes that are no list") << R"({"shapes":{},"format":"hotspots"})"
                                                 << "json";
        // The text need not parse as a whole: a shapes list already opened is enough, even if it
        // breaks right after.
        QTest::newRow("broken after the telling member") << R"({"shapes":[ oops)"
                                                         << "labelme";
        QTest::newRow("a page after blanks and a byte order mark")
            << "\xEF\xBB\xBF \n<!DOCTYPE html><map>"
            << "html";
        // An empty expected name means the text is none of the formats.
        QTest::newRow("neither") << R"({"width":1,"height":2})"
                                 << "";
        QTest::newRow("a list") << R"([{"format":"hotspots"}])"
                                << "";
        QTest::newRow("nothing") << " \n"
                                 << "";
    }
    void formatOfText() {
        QFETCH(QString, text);
        QFETCH(QString, format);
        const auto found = hse::ExchangeFormatOfText(text.toStdString());
        // ExchangeFormatName turns the found format into the name the row expects.
        QCOMPARE(QString(found ? hse::ExchangeFormatName(*found) : ""), format);
    }

    // A labelme circle (its centre and a point on it) becomes the polygon an HTML circle of the
    // same centre and radius becomes: every vertex on the circle to within the rounding of a
    // pixel, and the same vertices as the page's.
    void labelmeCircles_data() {
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("cy");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("radius 40, the point to the right") << 200.0 << 150.0 << 240.0 << 150.0;
        // The 3-4-5 triangle: from (10.5, 20.25) to (13.5, 16.25) the radius is exactly 5.
        QTest::newRow("radius 5, the point above and aside") << 10.5 << 20.25 << 13.5 << 16.25;
        QTest::newRow("radius 2000") << 3000.0 << 3000.0 << 3000.0 << 1000.0;
    }
    void labelmeCircles() {
        QFETCH(double, cx);
        QFETCH(double, cy);
        QFETCH(double, x);
        QFETCH(double, y);
        const double r = std::hypot(x - cx, y - cy);
        // Doubles are printed with 17 significant digits so that both readers get exactly the same
        // values back.
        const QString text =
            QString(R"({"shapes":[{"label":"c","points":[[%1,%2],[%3,%4]],)"
                    R"("shape_type":"circle"}],"imageWidth":9000,"imageHeight":9000})")
                .arg(cx, 0, 'g', 17)
                .arg(cy, 0, 'g', 17)
                .arg(x, 0, 'g', 17)
                .arg(y, 0, 'g', 17);
        Document fromLabelme, fromHtml;
        const hsp::Status s = lib::ReadLabelme(text.toStdString(), fromLabelme);
        QVERIFY2(s.ok(), s.message.c_str());
        const std::vector<Point>& points = fromLabelme.hotspots().at(0).points;
        QCOMPARE(int(points.size()), hse::CircleVertices(r) + 1);
        QCOMPARE(points.front(), points.back());
        for (const Point& p : points)
            QVERIFY(std::fabs(std::hypot(p.x - cx, p.y - cy) - r) <= M_SQRT1_2 + 1e-9);
        const QString page = QString("<map name=m><area shape=circle coords='%1,%2,%3'></map>")
                                 .arg(cx, 0, 'g', 17)
                                 .arg(cy, 0, 'g', 17)
                                 .arg(r, 0, 'g', 17);
        QVERIFY(lib::ReadHtmlMap(page.toStdString(), fromHtml).ok());
        // The labelme and HTML circles must give the very same vertices, not just vertices on the
        // same circle.
        QCOMPARE(points, fromHtml.hotspots().at(0).points);
    }

    // A long file reads as a whole wherever its middle falls: these put it, and the first end
    // of a record after it, inside a string, inside a record's own object, or in a list of
    // objects like records after the shapes.
    void longFilesReadAsAWhole_data() {
        // middle is text placed between two halves of 2000 shapes each. after counts shape-like
        // fake objects in a list after the shapes. traps counts the real shapes the middle holds.
        QTest::addColumn<QString>("middle");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("traps");
        QTest::newRow("between two records") << "" << 0 << 0;
        // The note string holds 2000 copies of what looks like a record's end and a fake record's
        // start; only the record around the string counts.
        QTest::newRow("in a string that holds a record's end and start")
            << QString(R"({"label":"trap","points":[[0,0],[9,0],[9,9]],"note":"%1"})")
                   .arg(QString(R"(}, {\"label\":\"fake\",\"points\":[[1,1],[2,1],[2,2]]} )")
                            .repeated(2000))
            << 0 << 1;
        // The trap record's flags object holds 8000 empty objects before its end.
        QTest::newRow("in a record's own object")
            << QString(R"({"label":"trap","points":[[0,0],[9,0],[9,9]],"flags":{%1"z":{}}})")
                   .arg(QString(R"("a":{}, "b":{}, )").repeated(4000))
            << 0 << 1;
        QTest::newRow("in a list after the shapes") << "" << 6000 << 0;
    }
    void longFilesReadAsAWhole() {
        QFETCH(QString, middle);
        QFETCH(int, after);
        QFETCH(int, traps);
        QString half;
        for (int i = 0; i < 2000; ++i)
            half += QString(R"({"label":"s%1","points":[[%1,0],[%1,5],[0,5]]}, )").arg(i);
        const QString list = half + (middle.isEmpty() ? "" : middle + ", ") + half.chopped(2);
        // The fakes follow an empty object in a list outside shapes, so none of them may become a
        // hotspot.
        const QString others =
            QString(R"(, {"label":"fake","points":[[0,0],[1,0],[1,1]]})").repeated(after);
        const QString text =
            QString(R"({"shapes":[%1],"other":[{}%2],"imageWidth":9000,"imageHeight":9})")
                .arg(list, others);
        Document doc;
        const hsp::Status s = lib::ReadLabelme(text.toStdString(), doc);
        QVERIFY2(s.ok(), s.message.c_str());
        // 4000 shapes from the two halves, plus the trap record where there is one.
        QCOMPARE(doc.count(), 4000 + traps);
        QCOMPARE(doc.width(), 9000);
        int found = 0;
        for (const Hotspot& h : doc.hotspots()) {
            QVERIFY2(h.name != "fake", "an object outside the shapes became a hotspot");
            found += h.name == "trap";
        }
        QCOMPARE(found, traps);
    }

    // A long page reads as a whole: these put its middle where the rest of the page does not
    // read as it would right after "<map>".
    void longPagesReadAsAWhole_data() {
        // Each page holds 600 areas before the middle and 600 after. Areas in a comment, in a text
        // area, after the map or in a second map are not read. Those in a table or a b element do
        // count, giving 1200 + 2500 = 3700.
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("areas");
        const auto lines = [](const char* name, int count) {
            QString text;
            for (int k = 0; k < count; ++k)
                text += QString(
                            "<area shape=poly coords='%1,0,%1,9,0,9,0,5' alt='%2 %1' "
                            "data-priority=1>\n")
                            .arg(k)
                            .arg(name);
            return text;
        };
        const auto page = [&](const QString& middle, const QString& after,
                              const char* doctype = "<!DOCTYPE html>\n") {
            return doctype + QString("<html><body>\n<img src=p.png usemap=#m>\n<map name=m>\n") +
                   lines("a", 600) + middle + lines("b", 600) + "</map>\n" + after +
                   "</body></html>\n";
        };
        // 2500 area lines whose alt starts with fake, which the test rejects by prefix.
        const QString fakes = lines("fake", 2500);
        QTest::newRow("between two areas") << page("", "") << 1200;
        QTest::newRow("in a comment") << page("<!--\n" + fakes + "-->\n", "") << 1200;
        QTest::newRow("in a text area")
            << page("<textarea>\n" + fakes + "</textarea>\n", "") << 1200;
        QTest::newRow("in a table, whose areas go before it")
            << page("<table>\n" + lines("t", 2500) + "</table>\n", "") << 3700;
        QTest::newRow("in a formatting element")
            << page("<b>\n" + lines("f", 2500) + "</b>\n", "") << 3700;
        QTest::newRow("after the map") << page("", fakes) << 1200;
        QTest::newRow("in a second map") << page("", "<map name=n>\n" + fakes + "</map>\n") << 1200;
        QTest::newRow("without a doctype") << page("", "", "") << 1200;
    }
    void longPagesReadAsAWhole() {
        QFETCH(QString, page);
        QFETCH(int, areas);
        Document doc;
        const hsp::Status s = lib::ReadHtmlMap(page.toStdString(), doc);
        QVERIFY2(s.ok(), s.message.c_str());
        QCOMPARE(doc.count(), areas);
        QCOMPARE(doc.imagePath(), std::string("p.png"));
        for (const Hotspot& h : doc.hotspots())
            QVERIFY2(h.name.rfind("fake", 0) != 0, h.name.c_str());
    }

    // Bad input is refused with the line or element and what is wrong, and the document the
    // caller passed in is left as it was.
    void refusals_data() {
        // error is the status code the refusal must carry, and message the text it must start
        // with.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        const auto area = [](const char* attributes) {
            return QString("<html><body>\n<map name=m>\n<area %1>\n</map>").arg(attributes);
        };
        QTest::newRow("html: no map")
            << "html"
            << "<p>nothing here" << 321 << "the page has no <map> element";
        QTest::newRow("html: an empty page") << "html"
                                             << "" << 321 << "the page has no <map> element";
        QTest::newRow("html: odd coords")
            << "html" << area("shape=poly coords='1,2,3,4,5,6,7'") << 321
            << "line 3, <area> 1: coords of a poly holds an odd number of values (7)";
        QTest::newRow("html: not a number")
            << "html" << area("shape=rect coords='1,2,x,4'") << 321
            << "line 3, <area> 1: coords holds \"x\", which is not a number";
        QTest::newRow("html: two points")
            << "html" << area("shape=poly coords='1,2,3,4'") << 321
            << "line 3, <area> 1: a poly needs at least three points, coords has 2";
        QTest::newRow("html: unknown shape")
            << "html" << area("shape=default") << 321
            << "line 3, <area> 1: shape \"default\" is not one of poly, rect and circle";
        QTest::newRow("html: beyond 16 bits")
            << "html" << area("shape=poly coords='0,0,40000,0,0,5'") << 6
            << "line 3, <area> 1, point 2: (40000, 0) lies outside the 16-bit range "
               "-32768..32767 a file holds";
        // A ten-digit value beyond 32 bits is reported as written.
        QTest::newRow("html: ten digits")
            << "html" << area("shape=poly coords='0,0,0,4294967297,0,5,1,1'") << 6
            << "line 3, <area> 1, point 2: (0, 4294967297) lies outside the 16-bit range "
               "-32768..32767 a file holds";
        // 12a is refused whole, not read as 12.
        QTest::newRow("html: digits and more")
            << "html" << area("shape=poly coords='12a,1,2,3,4,5,6,7'") << 321
            << "line 3, <area> 1: coords holds \"12a\", which is not a number";
        QString many;
        // 102 pairs (i, i % 3), one more than the 101 points a record holds.
        for (int i = 0; i < 102; ++i)
            many += QString("%1,%2,").arg(i).arg(i % 3);
        QTest::newRow("html: 102 points")
            << "html" << area(qPrintable("shape=poly coords='" + many + "'")) << 9
            << "line 3, <area> 1: 102 points are more than the 101 a record holds";
        // The alt text is 36 characters, four more than the 32 a name holds.
        QTest::newRow("html: name too long")
            << "html"
            << area("shape=rect coords='0,0,5,5' alt='abcdefghijklmnopqrstuvwxyz0123456789'") << 6
            << "line 3, <area> 1: name: \"abcdefghijklmnopqrstuvwxyz0123456789\" is longer than "
               "the 32 characters a record holds";
        // Each nesting level would cost the parser time at every later element; the text of
        // the 510th <div> lies below 513 levels: the document, <html>, <body> and 510 <div>s.
        // The line a tag starts on, also where its attributes go on over the next lines, and
        // past the 65535 lines a parser's own count may stop at.
        QTest::newRow("html: a tag over three lines")
            << "html"
            << "<map name=m>\n<area shape=rect\ncoords='1,2,3'\nalt=x>\n</map>" << 321
            << "line 2, <area> 1: a rect needs four coords (left, top, right, bottom), not 3";
        QTest::newRow("html: past line 65535")
            << "html" << QString("\n").repeated(70000) + "<map name=m><area coords='1,2,3'></map>"
            << 321
            << "line 70001, <area> 1: a rect needs four coords (left, top, right, bottom), not 3";
        QTest::newRow("html: nested too deep")
            << "html" << QString("<div>\n").repeated(100000) + area("shape=rect coords='0,0,5,5'")
            << 321 << "line 510: elements nest more than 512 levels deep";
        // Of many areas, the first bad one is named, wherever it lies.
        // A map of many areas, the bad ones with three coords; the map's end is left to add.
        const auto areas = [](int count, std::initializer_list<int> bad, const char* head = "") {
            QString page = head + QString("<html><body>\n<map name=m>\n");
            for (int k = 1; k <= count; ++k)
                page += std::find(bad.begin(), bad.end(), k) != bad.end()
                            ? "<area shape=rect coords='1,2,3'>\n"
                            : "<area shape=rect coords='1,2,3,4' data-priority=1>\n";
            return page;
        };
        QTest::newRow("html: a bad area in the first half of many, and one in the second")
            << "html" << areas(200, {30, 150}) + "</map>" << 321
            << "line 32, <area> 30: a rect needs four coords (left, top, right, bottom), not 3";
        QTest::newRow("html: a bad area in the second half of many")
            << "html" << areas(200, {150}) + "</map>" << 321
            << "line 152, <area> 150: a rect needs four coords (left, top, right, bottom), not 3";
        // Lines count on past the first 32 KiB of a page, and on to the end of a long page.
        QTest::newRow("html: a bad area past the parser's first piece")
            << "html" << areas(1500, {1200}) + "</map>" << 321
            << "line 1202, <area> 1200: a rect needs four coords (left, top, right, bottom), not 3";
        const QString longPage = areas(3000, {2500}, "<!DOCTYPE html>\n");
        QTest::newRow("html: a bad area in the second part of a long page")
            << "html" << longPage + "</map>" << 321
            << "line 2503, <area> 2500: a rect needs four coords (left, top, right, bottom), not 3";
        QTest::newRow("html: nested too deep in the second part of a long page")
            << "html" << longPage + QString("<div>\n").repeated(1000) + "</map>" << 321
            << "line 3512: elements nest more than 512 levels deep";
        QTest::newRow("json: syntax")
            << "json"
            << "{\n  \"format\": \"hotspots\",\n  oops\n}" << 321
            << "parse error at line 3, column 3: syntax error while parsing object key";
        // Read as the end of the text, it would hide what follows it.
        QTest::newRow("json: a NUL byte")
            << "json"
            << QString(R"({"format":"hotspots","version":1,"width":1,"height":1,"hotspots":[]})"
                       "\n  ") +
                   QChar(0) + "and the rest"
            << 321 << "parse error at line 2, column 3: a NUL byte, which JSON text never holds";
        QTest::newRow("json: wrong format")
            << "json"
            << R"({"format":"other","version":1,"width":1,"height":1,"hotspots":[]})" << 321
            << "/format: expected \"hotspots\", not \"other\"";
        QTest::newRow("json: unknown member")
            << "json"
            << R"({"format":"hotspots","version":1,"width":1,"height":1,"hotspots":[],"x":0})"
            << 321 << "/: unknown member \"x\"";
        // zz comes first in the text, yet ab is reported: the first unknown member by name.
        QTest::newRow("json: several unknown members, the first by name")
            << "json"
            << R"({"format":"hotspots","zz":0,"version":1,"width":1,"height":1,"hotspots":[],"ab":1})"
            << 321 << "/: unknown member \"ab\"";
        // The whole text is read before anything in it is looked at.
        QTest::newRow("json: a syntax error after a bad hotspot")
            << "json"
            << R"({"format":"hotspots","version":1,"width":1,"height":1,"hotspots":[{"name":5}]]})"
            << 321
            << "parse error at line 1, column 78: syntax error while parsing object - unexpected "
               "']'; expected '}'";
        QTest::newRow("json: missing points")
            << "json"
            << R"({"format":"hotspots","version":1,"width":1,"height":1,"hotspots":[{"name":"a","id":0,"priority":1,"enabled":true}]})"
            << 321 << "/hotspots/0: missing member \"points\"";
        QTest::newRow("json: coordinate beyond 16 bits")
            << "json"
            << R"({"format":"hotspots","version":1,"width":1,"height":1,"hotspots":[{"name":"a","id":0,"priority":1,"enabled":true,"points":[[0,0],[1,-32769]]}]})"
            << 6
            << "/hotspots/0/points/1: (1, -32769) lies outside the 16-bit range -32768..32767 a "
               "file holds";
        // 70000 is refused with the same code as the coordinates beyond 16 bits.
        QTest::newRow("json: priority beyond 16 bits")
            << "json"
            << R"({"format":"hotspots","version":1,"width":1,"height":1,"hotspots":[{"name":"a","id":0,"priority":70000,"enabled":true,"points":[]}]})"
            << 6 << "/hotspots/0/priority: 70000 is outside -32768..32767";
        QTest::newRow("json: truncated")
            << "json"
            << R"({"format":"hotspots","version":1,"width":1,"height":1,"hotspots":[{"name":"a","id":0,"priority":1,"enabled":true,"points":[[0,0],[1,)"
            << 321
            << "parse error at line 1, column 133: syntax error while parsing value - unexpected "
               "end of input";
        QTest::newRow("json: a coordinate of the wrong type")
            << "json"
            << R"({"format":"hotspots","version":1,"width":1,"height":1,"hotspots":[{"name":"a","id":0,"priority":1,"enabled":true,"points":[[0,"a"]]}]})"
            << 321 << "/hotspots/0/points/0: expected a pair of whole numbers [x, y]";
        QTest::newRow("json: a lone surrogate")
            << "json"
            << R"({"format":"hotspots","version":1,"width":1,"height":1,"hotspots":[{"name":"a\udc00","id":0,"priority":1,"enabled":true,"points":[]}]})"
            << 321
            << "parse error at line 1, column 82: syntax error while parsing value - invalid "
               "string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF";
        QTest::newRow("json: a number beyond a double")
            << "json"
            << R"({"format":"hotspots","version":1,"width":1e999,"height":1,"hotspots":[]})" << 321
            << "number overflow parsing '1e999'";
        QTest::newRow("tiled: not a map")
            << "tiled"
            << R"({"type":"tileset","layers":[]})" << 321 << "/type: expected \"map\"";
        QTest::newRow("tiled: no layers")
            << "tiled"
            << R"({"type":"map","width":4})" << 321 << "/: missing member \"layers\"";
        QTest::newRow("tiled: a point without y")
            << "tiled"
            << R"({"type":"map","width":9,"height":9,"layers":[{"type":"objectgroup",)"
               R"("name":"o","objects":[{"polygon":[{"x":1,"y":1},{"x":4}]}]}]})"
            << 321 << "/layers/0/objects/0/polygon/1: expected a point {\"x\": x, \"y\": y}";
        QTest::newRow("tiled: a coordinate that is text")
            << "tiled"
            << R"({"type":"map","width":9,"height":9,"layers":[{"type":"objectgroup",)"
               R"("name":"o","objects":[{"polygon":[{"x":1,"y":1},{"x":4,"y":1},)"
               R"({"x":"4","y":4}]}]}]})"
            << 321 << "/layers/0/objects/0/polygon/2: expected a point {\"x\": x, \"y\": y}";
        QTest::newRow("tiled: a polygon of bare numbers")
            << "tiled"
            << R"({"type":"map","width":9,"height":9,"layers":[{"type":"objectgroup",)"
               R"("name":"o","objects":[{"polygon":[1,1,4,1,1,4]}]}]})"
            << 321 << "/layers/0/objects/0/polygon/0: expected a point {\"x\": x, \"y\": y}";
        QTest::newRow("tiled: a point with an object for x")
            << "tiled"
            << R"({"type":"map","width":9,"height":9,"layers":[{"type":"objectgroup",)"
               R"("name":"o","objects":[{"polygon":[{"x":1,"y":1},{"x":{"x":2,"y":3},"y":1},)"
               R"({"x":1,"y":4}]}]}]})"
            << 321 << "/layers/0/objects/0/polygon/1: expected a point {\"x\": x, \"y\": y}";
        QTest::newRow("tiled: a point that is a pair")
            << "tiled"
            << R"({"type":"map","width":9,"height":9,"layers":[{"type":"objectgroup",)"
               R"("name":"o","objects":[{"polygon":[{"x":1,"y":1},[5,5],{"x":4,"y":1},)"
               R"({"x":1,"y":4}]}]}]})"
            << 321 << "/layers/0/objects/0/polygon/1: expected a point {\"x\": x, \"y\": y}";
        // 3000 tiles of 16 pixels make 48000 pixels, past 32767.
        QTest::newRow("tiled: a map wider than a file holds")
            << "tiled"
            << R"({"type":"map","width":3000,"tilewidth":16,"height":1,"layers":[]})" << 6
            << "/width: the map's 48000 pixels are outside the 0..32767 a file holds";
        QTest::newRow("labelme: a coordinate beyond a double")
            << "labelme"
            << R"({"shapes":[{"label":"a","points":[[1,1],[2,2],[3E8888888,1]]}],"imageWidth":9,"imageHeight":9})"
            << 321 << "number overflow parsing '3E8888888'";
        QTest::newRow("labelme: label of the wrong type")
            << "labelme"
            << R"({"shapes":[{"label":5,"points":[[1,1],[2,2],[3,1]]}],"imageWidth":9,"imageHeight":9})"
            << 321 << "/shapes/0: expected a string member \"label\"";
        QTest::newRow("labelme: broken file")
            << "labelme" << QString::fromStdString(Fixture("labelme/broken.json")) << 321
            << "parse error at line 4, column 71: syntax error while parsing object - unexpected "
               "string literal; expected '}'";
        QTest::newRow("labelme: line shape")
            << "labelme"
            << R"({"shapes":[{"label":"c","points":[[1,1],[2,2]],"shape_type":"line"}],"imageWidth":9,"imageHeight":9})"
            << 321
            << "/shapes/0/shape_type: shape type \"line\" is not one of polygon, rectangle and "
               "circle";
        QTest::newRow("labelme: circle of three points")
            << "labelme"
            << R"({"shapes":[{"label":"c","points":[[1,1],[2,2],[3,3]],"shape_type":"circle"}],"imageWidth":9,"imageHeight":9})"
            << 321 << "/shapes/0: a circle needs its centre and a point on it, it has 3";
        // The centre and the point on the circle coincide, so the radius is 0.
        QTest::newRow("labelme: circle of radius 0")
            << "labelme"
            << R"({"shapes":[{"label":"c","points":[[1,1],[1,1]],"shape_type":"circle"}],"imageWidth":9,"imageHeight":9})"
            << 321 << "/shapes/0: a circle's radius must be above 0";
        // The centre fits in 16 bits; the point on the circle does not.
        QTest::newRow("labelme: circle beyond 16 bits")
            << "labelme"
            << R"({"shapes":[{"label":"c","points":[[32760,5],[32770,5]],"shape_type":"circle"}],"imageWidth":9,"imageHeight":9})"
            << 6
            << "/shapes/0, point 1: (32770, 5) lies outside the 16-bit range -32768..32767 a "
               "file holds";
        QTest::newRow("labelme: polygon of two points")
            << "labelme"
            << R"({"shapes":[{"label":"c","points":[[1,1],[2,2]],"shape_type":"polygon"}],"imageWidth":9,"imageHeight":9})"
            << 321 << "/shapes/0: a polygon needs at least three points, it has 2";
        QTest::newRow("labelme: no size")
            << "labelme"
            << R"({"shapes":[]})" << 321 << "/: missing member \"imageWidth\"";
        // 101 distinct points (i, i % 5). With the copy the reader adds to close the polygon that
        // makes 102, one more than a record holds.
        QString points;
        for (int i = 0; i < 101; ++i)
            points += QString("%1[%2,%3]").arg(i ? "," : "").arg(i).arg(i % 5);
        QTest::newRow("labelme: 101 points and the closing copy")
            << "labelme"
            << QString(
                   R"({"shapes":[{"label":"c","points":[%1],"shape_type":"polygon"}],"imageWidth":9,"imageHeight":9})")
                   .arg(points)
            << 9
            << "/shapes/0: 101 points are more than the 100 a record holds with its closing copy "
               "of the first";
        QTest::newRow("labelme: coordinate beyond 16 bits")
            << "labelme"
            << R"({"shapes":[{"label":"c","points":[[1,1],[2,2],[1e6,3]],"shape_type":"polygon"}],"imageWidth":9,"imageHeight":9})"
            << 6
            << "/shapes/0/points/2: (1000000, 3) lies outside the 16-bit range -32768..32767 a "
               "file holds";
        // The corner as the file gives it, not a corner made from it.
        QTest::newRow("labelme: rectangle corner beyond 16 bits")
            << "labelme"
            << R"({"shapes":[{"label":"c","points":[[1,1],[40000,5]],"shape_type":"rectangle"}],"imageWidth":9,"imageHeight":9})"
            << 6
            << "/shapes/0/points/1: (40000, 5) lies outside the 16-bit range -32768..32767 a "
               "file holds";
    }
    void refusals() {
        QFETCH(QString, format);
        QFETCH(QString, input);
        QFETCH(int, error);
        QFETCH(QString, message);
        // The reader gets a document that already holds the kept hotspot and image path, and both
        // must survive every refusal.
        const Document before = Make(7, 7, "kept", {Spot("kept", {{0, 0}, {5, 0}, {0, 5}})});
        Document doc = before;
        // The result of ExchangeFormatNamed is dereferenced, so the format column must hold a name
        // it knows.
        const hsp::Status s = lib::ReadExchangeFormat(
            *hse::ExchangeFormatNamed(format.toStdString()), input.toStdString(), doc);
        // The whole message, or its start where the JSON parser adds what it last read.
        QVERIFY2(QString::fromStdString(s.message).startsWith(message), s.message.c_str());
        QCOMPARE(s.error, error);
        QCOMPARE(doc.hotspots(), before.hotspots());
        QCOMPARE(doc.imagePath(), std::string("kept"));
    }

    // Each reader refuses a polygon of more points than a record holds, or, asked to, brings it
    // within the record and lists it with that refusal. The fixtures' outlines are wavy rings of
    // 340 points and fewer, open or closed by a copy of their first point.
    void longPolygonsSimplified_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("refusal");     // of the first, by a reader that refuses
        QTest::addColumn<QStringList>("fitted");  // the hotspots simplified, in file order
        QTest::addColumn<QList<int>>("given");    // how many points the file gives each
        QTest::addColumn<QList<bool>>("closed");  // whether each is stored closed
        QTest::addColumn<QStringList>("names");   // every hotspot read, in table order
        // refusal is the message a reader without the list gives for the first long polygon.
        // fitted, given and closed belong together by index.
        QTest::newRow("html: three polys, one closed, and a rect")
            << "html"
            << "html/long-polygons.html"
            << "line 7, <area> 1: 340 points are more than the 101 a record holds"
            << QStringList{"Lake", "Field", "Wood"} << QList<int>{340, 200, 150}
            << QList<bool>{false, true, false} << QStringList{"Field", "Gate", "Lake", "Wood"};
        QTest::newRow("json: a closed polygon and a triangle")
            << "json"
            << "json/long-polygon.json"
            << "/hotspots/0/points: 340 points are more than the 101 a record holds"
            << QStringList{"Pond"} << QList<int>{340} << QList<bool>{true}
            << QStringList{"Pond", "Duck"};
        QTest::newRow("labelme: a polygon and a rectangle")
            << "labelme"
            << "labelme/long-polygon.json"
            << "/shapes/0: 340 points are more than the 100 a record holds with its closing "
               "copy of the first"
            << QStringList{"leaf"} << QList<int>{340} << QList<bool>{true}
            << QStringList{"leaf", "stem"};
        // A map's objects are refused alike rather than skipped, so that the import can offer
        // to simplify them.
        QTest::newRow("tiled: an open polygon and a triangle")
            << "tiled"
            << "tiled/long-polygon.json"
            << "/layers/2/objects/0/polygon: 339 points are more than the 101 a record holds"
            << QStringList{"Pond"} << QList<int>{339} << QList<bool>{false}
            << QStringList{"Pond", "Duck"};
        QTest::newRow("labelme: nothing too long")
            << "labelme"
            << "labelme/polygons.json" << QString() << QStringList{} << QList<int>{}
            << QList<bool>{} << QStringList{};
    }
    // Reads each fixture twice. Without a list, the reader refuses the first long polygon. With a
    // list, it reads the whole file, shortening each long polygon and listing it.
    void longPolygonsSimplified() {
        QFETCH(QString, format);
        QFETCH(QString, fixture);
        QFETCH(QString, refusal);
        QFETCH(QStringList, fitted);
        QFETCH(QList<int>, given);
        QFETCH(QList<bool>, closed);
        QFETCH(QStringList, names);
        const hse::ExchangeFormat f = *hse::ExchangeFormatNamed(format.toStdString());
        const std::string text = Fixture(fixture);

        Document refused;
        const hsp::Status plain = lib::ReadExchangeFormat(f, text, refused);
        Document doc;
        hse::SimplifiedPolygons simplified;
        const hsp::Status s = lib::ReadExchangeFormat(f, text, doc, {.simplified = &simplified});
        QVERIFY2(s.ok(), s.message.c_str());
        // A file with nothing too long reads the same both ways and lists nothing.
        if (fitted.isEmpty()) {
            QVERIFY2(plain.ok(), plain.message.c_str());
            QVERIFY(simplified.empty());
            QCOMPARE(doc.hotspots(), refused.hotspots());
            return;
        }
        QCOMPARE(plain.error, hsp::ERR_INDEX_OUT_OF_RANGE);
        QCOMPARE(QString::fromStdString(plain.message), refusal);
        QCOMPARE(refused.count(), 0);  // untouched

        QCOMPARE(int(simplified.size()), fitted.size());
        // The first listed polygon carries exactly the refusal the plain read gave.
        QCOMPARE(simplified.front().refusal.error, plain.error);
        QCOMPARE(simplified.front().refusal.message, plain.message);
        QStringList read;
        for (const Hotspot& h : doc.hotspots())
            read << QString::fromStdString(h.name);
        QCOMPARE(read, names);
        for (int k = 0; k < fitted.size(); ++k) {
            const hse::SimplifiedPolygon& listed = simplified[std::size_t(k)];
            // Each entry keeps every point the file gave for that polygon, and its refusal names
            // that count.
            QCOMPARE(int(listed.points.size()), given[k]);
            QVERIFY(listed.refusal.message.find(std::to_string(given[k]) + " points are more") !=
                    std::string::npos);
            const auto h =
                std::find_if(doc.hotspots().begin(), doc.hotspots().end(),
                             [&](const Hotspot& x) { return x.name == fitted[k].toStdString(); });
            QVERIFY(h != doc.hotspots().end());
            const std::vector<Point>& stored = h->points;
            QCOMPARE(stored.front() == stored.back(), bool(closed[k]));
            // Any stored closing copy is set aside before counting. A shortened polygon keeps 90
            // to 100 vertices, all taken in order from the file's points and starting at the same
            // first point.
            const std::vector<Point> vertices(stored.begin(), stored.end() - (closed[k] ? 1 : 0));
            QVERIFY2(vertices.size() <= 100 && vertices.size() >= 90,
                     qPrintable(QString::number(vertices.size())));
            QVERIFY(InOrderWithin(vertices, listed.points));
            QCOMPARE(vertices.front(), listed.points.front());
            // The error is how far the file's points now lie from the outline, and small for
            // rings of this size.
            const double furthest = FurthestFrom(listed.points, vertices);
            QVERIFY2(std::abs(listed.error - furthest) < 1e-9,
                     qPrintable(QString("%1 against %2").arg(listed.error).arg(furthest)));
            QVERIFY2(listed.error > 0 && listed.error < 1.5,
                     qPrintable(QString::number(listed.error)));
        }
    }

    // What the editor asks and hsp prints: the largest point count, and the largest error
    // rounded up to a tenth so that "within" holds.
    void simplificationSummary_data() {
        // The summary takes the largest point count and the largest error, rounded up to a tenth:
        // 0.42 gives 0.5, 1.13 gives 1.2, and M_SQRT1_2 (about 0.707) gives 0.8.
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<QList<double>>("errors");
        QTest::addColumn<QString>("summary");
        QTest::newRow("one") << QList<int>{340} << QList<double>{0.42}
                             << "1 polygon of 340 points to 100 points, within 0.5 px";
        QTest::newRow("three, the longest not first")
            << QList<int>{150, 340, 200} << QList<double>{1.13, 0.2, 0.9}
            << "3 polygons of up to 340 points to 100 points, within 1.2 px";
        // 0.1 + 0.2 is a double just above 0.3, yet the summary reads 0.3, so a hair above a tenth
        // does not push the value to the next one.
        QTest::newRow("a tenth as sums land on it")
            << QList<int>{102, 101} << QList<double>{0.1 + 0.2, 0.3}
            << "2 polygons of up to 102 points to 100 "
               "points, within 0.3 px";
        QTest::newRow("the diagonal of a pixel") << QList<int>{120} << QList<double>{M_SQRT1_2}
                                                 << "1 polygon of 120 points to 100 points, "
                                                    "within 0.8 px";
        QTest::newRow("no error") << QList<int>{400} << QList<double>{0.0}
                                  << "1 polygon of 400 points to 100 points, within 0.0 px";
    }
    void simplificationSummary() {
        QFETCH(QList<int>, given);
        QFETCH(QList<double>, errors);
        QFETCH(QString, summary);
        // Each entry gets a point count and an error, and nothing else.
        hse::SimplifiedPolygons simplified(std::size_t(given.size()));
        for (int k = 0; k < given.size(); ++k) {
            simplified[std::size_t(k)].points.resize(std::size_t(given[k]));
            simplified[std::size_t(k)].error = errors[k];
        }
        QCOMPARE(QString::fromStdString(hse::SimplificationSummary(simplified)), summary);
    }

    // A reader that simplifies long polygons refuses everything else a reader that does not
    // refuses, with the same message, and leaves the caller's list as it was.
    void simplifyingKeepsOtherRefusals_data() { refusals_data(); }
    // Reuses the refusals rows. Those whose message names too many points become successes with
    // one listed polygon, since this reader shortens instead of refusing. Every other row must
    // refuse as before and leave the list's single entry, marked with error -1, as it was.
    void simplifyingKeepsOtherRefusals() {
        QFETCH(QString, format);
        QFETCH(QString, input);
        QFETCH(int, error);
        QFETCH(QString, message);
        const Document before = Make(7, 7, "kept", {Spot("kept", {{0, 0}, {5, 0}, {0, 5}})});
        Document doc = before;
        hse::SimplifiedPolygons simplified(1);
        simplified[0].error = -1;  // a mark the reader must not touch on a refusal
        const hsp::Status s =
            lib::ReadExchangeFormat(*hse::ExchangeFormatNamed(format.toStdString()),
                                    input.toStdString(), doc, {.simplified = &simplified});
        if (message.contains("points are more than the")) {
            QVERIFY2(s.ok(), s.message.c_str());
            QCOMPARE(int(simplified.size()), 1);
            QCOMPARE(QString::fromStdString(simplified[0].refusal.message), message);
            QCOMPARE(simplified[0].refusal.error, error);
            // The shortened record holds at most 101 points.
            QVERIFY(doc.hotspots().at(0).points.size() <= 101);
            return;
        }
        QVERIFY2(QString::fromStdString(s.message).startsWith(message), s.message.c_str());
        QCOMPARE(s.error, error);
        QCOMPARE(doc.hotspots(), before.hotspots());
        QCOMPARE(int(simplified.size()), 1);
        QCOMPARE(simplified[0].error, -1.0);
    }

    // What few files hold (a member given twice,
    // deep nesting, a schema that is not a string) must read to the same document.
    void unusualButSoundFiles_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("unusual");
        // Both texts share these shapes: a polygon whose shape_type is null, and a two-corner
        // rectangle with fractional corners.
        const QString shapes =
            R"("shapes":[{"label":"a","points":[[0.5,1.5],[10,0],[10,10]],"shape_type":null},)"
            R"({"label":"a","points":[[2,2],[4.49,5.5]],"shape_type":"rectangle"}])";
        // 300 nested empty lists, given as the second value of flags, which is the value that
        // counts.
        QString deep;
        for (int i = 0; i < 300; ++i)
            deep += "[";
        for (int i = 0; i < 300; ++i)
            deep += "]";
        QTest::newRow("labelme")
            << "labelme"
            << QString(R"({%1,"imagePath":"p.png","imageWidth":20,"imageHeight":30})").arg(shapes)
            << QString(
                   R"({"flags":{},%1,"imagePath":"p.png","flags":%2,"imageWidth":20,"imageHeight":30})")
                   .arg(shapes, deep);
        const QString hotspots =
            R"("hotspots":[{"name":"b","id":3,"priority":2,"enabled":false,"points":[[0,0],[5,0],[0,5]]},)"
            R"({"name":"é","id":-1,"priority":0,"enabled":7,"points":[]}])";
        // Our JSON with a $schema member that is an object instead of a string.
        QTest::newRow("json")
            << "json"
            << QString(R"({"format":"hotspots","version":1,"width":9,"height":8,%1})").arg(hotspots)
            << QString(
                   R"({"$schema":{"x":1},"format":"hotspots","version":1,"width":9,"height":8,%1})")
                   .arg(hotspots);
    }
    void unusualButSoundFiles() {
        QFETCH(QString, format);
        QFETCH(QString, plain);
        QFETCH(QString, unusual);
        const hse::ExchangeFormat f = *hse::ExchangeFormatNamed(format.toStdString());
        Document a, b;
        const hsp::Status sa = lib::ReadExchangeFormat(f, plain.toStdString(), a);
        const hsp::Status sb = lib::ReadExchangeFormat(f, unusual.toStdString(), b);
        QVERIFY2(sa.ok(), sa.message.c_str());
        QVERIFY2(sb.ok(), sb.message.c_str());
        QCOMPARE(a.hotspots(), b.hotspots());
        QCOMPARE(a.width(), b.width());
        QCOMPARE(a.height(), b.height());
        QCOMPARE(a.imagePath(), b.imagePath());
        QCOMPARE(a.count(), 2);
    }

    // A coordinate rounds half to even from its exact value, however many digits it has.
    void coordinatesRoundFromTheirExactValue_data() {
        QTest::addColumn<QString>("coordinate");
        QTest::addColumn<int>("pixel");
        // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
        QTest::newRow("a half, down to even") << "2.5" << 2;
        QTest::newRow("a half, up to even") << "3.5" << 4;
        QTest::newRow("a negative half") << "-2.5" << -2;
        QTest::newRow("the double just above a half") << "2.5000000000000004" << 3;
        QTest::newRow("the double just below a half") << "2.4999999999999996" << 2;
        // In a double, 0.49999999999999994 + 0.5 rounds to 1.0, so adding a half and rounding down
        // would give 1. The expected 0 needs rounding from the value itself.
        QTest::newRow("just below a half, at zero") << "0.49999999999999994" << 0;
        // Its nearest double is 12890.5 (even: down); read to within a unit in the last place
        // it would be the double above and round up.
        QTest::newRow("more digits than a double holds") << "12890.499999999999999998" << 12890;
        QTest::newRow("a plain fraction") << "12345.678" << 12346;
        QTest::newRow("an exponent") << "1.25e2" << 125;
        // 32767.4 rounds to 32767, which is still inside the 16-bit range.
        QTest::newRow("near the top of the range") << "32767.4" << 32767;
    }
    void coordinatesRoundFromTheirExactValue() {
        QFETCH(QString, coordinate);
        QFETCH(int, pixel);
        // The coordinate goes in as the first x of a labelme polygon; only its rounding is
        // checked.
        const QString text =
            QString(R"({"shapes":[{"label":"a","points":[[%1,1],[10,0],[10,10]],)"
                    R"("shape_type":"polygon"}],"imageWidth":20,"imageHeight":30})")
                .arg(coordinate);
        Document doc;
        const hsp::Status s =
            lib::ReadExchangeFormat(hse::ExchangeFormat::Labelme, text.toStdString(), doc);
        QVERIFY2(s.ok(), s.message.c_str());
        QCOMPARE(doc.hotspots().at(0).points.at(0).x, pixel);
    }

    // The editor's document goes to the library's and back unchanged, in its own order.
    void editorDocument() {
        hse::HotSpotDocument core;
        // The core reader returns 0 for this fixture.
        QCOMPARE(hse::ReadHotSpotFile(core, HSE_FIXTURES_DIR "/hsp/foreign-signature.hsp"), 0);
        hse::HotSpotType extra = core.HotSpots[0];
        extra.Name = hse::FixedField("Ωmega", hse::NAME_CHARS);
        // The copy is renamed and disabled, so it differs from the hotspot it was copied from.
        extra.Enabled = 0;
        core.HotSpots.insert(core.HotSpots.begin(), extra);  // out of name order on purpose
        Document doc;
        QVERIFY(lib::ToLibraryDocument(core, doc).ok());
        QCOMPARE(doc.hotspots()[0].name, std::string("Ωmega"));
        hse::HotSpotDocument back;
        lib::ToCoreDocument(doc, back);
        QVERIFY(back.HotSpots == core.HotSpots);
        QCOMPARE(back.AreaWidth, core.AreaWidth);
        QCOMPARE(back.AreaHeight, core.AreaHeight);
        QCOMPARE(back.ImagePath, core.ImagePath);
        // A value the file cannot hold is refused, not cut.
        core.HotSpots[0].Points[0].X = 40000;
        const hsp::Status s = lib::ToLibraryDocument(core, doc);
        QCOMPARE(s.error, hsp::ERR_OVERFLOW);
        QCOMPARE(s.hotspot, 0);
    }

    // A member named twice counts with its last value, as JSON readers keep it.
    void repeatedMembersKeepTheLast_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        // The second name and id replace the first ones.
        QTest::newRow("json")
            << "json"
            << R"({"format":"hotspots","version":1,"width":9,"height":9,"hotspots":[)"
               R"({"name":"first","id":1,"priority":1,"enabled":1,"name":"last","id":2,)"
               R"("points":[[0,0],[5,0],[0,5]]}]})"
            << "last" << 2;
        // A labelme shape has no id member, so id is 0. The second points member, with three
        // points, makes the polygon.
        QTest::newRow("labelme")
            << "labelme"
            << R"({"shapes":[{"label":"first","points":[[1,1]],"label":"last",)"
               R"("points":[[1,1],[2,2],[3,1]]}],"imageWidth":9,"imageHeight":9})"
            << "last" << 0;
        // The repeated name, the first point's repeated x (2 over 1) and the property id (4 over
        // 3) all take their last value.
        QTest::newRow("tiled")
            << "tiled"
            << R"({"type":"map","width":9,"height":9,"layers":[{"type":"objectgroup",)"
               R"("name":"o","objects":[{"name":"first","name":"last","polygon":[{"x":1,"y":1,)"
               R"("x":2},{"x":4,"y":1},{"x":1,"y":4}],"properties":{"id":3,"id":4}}]}]})"
            << "last" << 4;
    }
    void repeatedMembersKeepTheLast() {
        QFETCH(QString, format);
        QFETCH(QString, input);
        QFETCH(QString, name);
        QFETCH(int, id);
        Document doc;
        const hsp::Status s = lib::ReadExchangeFormat(
            *hse::ExchangeFormatNamed(format.toStdString()), input.toStdString(), doc);
        QVERIFY2(s.ok(), s.message.c_str());
        QCOMPARE(doc.count(), 1);
        QCOMPARE(QString::fromStdString(doc.hotspots()[0].name), name);
        QCOMPARE(doc.hotspots()[0].id, id);
        if (format == "tiled")
            QCOMPARE(doc.hotspots()[0].points.front(), (hsp::Point{2, 1}));
    }

    // The SVG keeps hotspots that HTML leaves out. The two that cannot win, the two-point line and
    // the disabled one, come first in table order. Then come the enabled polygons: low (priority
    // 5) under high & mighty (priority 1).
    void svgOverlay() {
        const Document doc = Make(
            120, 80, "p.png",
            {Spot("low", {{0, 0}, {50, 0}, {50, 50}}, 0, 5),
             Spot("high & mighty", {{0, 0}, {50, 0}, {50, 50}}, 1, 1),
             Spot("off", {{0, 0}, {5, 0}, {5, 5}}, 2, 1, 0), Spot("line", {{0, 0}, {9, 9}}, 3)});
        const std::string svg = lib::WriteSvg(doc);
        QXmlStreamReader xml(QByteArray::fromStdString(svg));
        QStringList titles;
        QString width, height;
        while (!xml.atEnd()) {
            xml.readNext();
            // name() is compared against UTF-16 literals, hence the u prefix.
            if (xml.isStartElement() && xml.name() == u"svg") {
                width = xml.attributes().value("width").toString();
                height = xml.attributes().value("height").toString();
            }
            if (xml.isStartElement() && xml.name() == u"title")
                titles << xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(width, "120");
        QCOMPARE(height, "80");
        // One polygon each; the winner is drawn last, on top.
        QCOMPARE(titles, (QStringList{"line", "off", "low", "high & mighty"}));
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
