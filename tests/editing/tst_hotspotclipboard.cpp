// What goes on the clipboard and what comes off it, without a window: the three types a copy
// offers, the texts a paste takes (and refuses), and where pasted hotspots land, with which
// IDs and names.
#include <QFile>
#include <QMimeData>
#include <QRect>
#include <QTest>

#include "core/AnsiText.h"
#include "core/NumberText.h"
#include "editing/HotSpotClipboard.h"

using namespace hse;

// Registering the enum lets it serve as a QTest data column and a QFETCH target in clipboardText.
Q_DECLARE_METATYPE(hse::ClipboardContent)

namespace {

// The far corner lies at left + width, so the points of a hotspot of width 20 span 21 pixels:
// Rect("Cup", 3, 10, 10, 20, 20) gives (10, 10), (30, 10), (30, 30), (10, 30) and the closing (10,
// 10).
HotSpotType Rect(const char* name, int id, int left, int top, int width, int height,
                 int priority = 1) {
    HotSpotType h;
    h.Name = FixedField(name, NAME_CHARS);
    h.ID = int16_t(id);
    h.Priority = int16_t(priority);
    h.Enabled = 1;
    h.NumPoints = 5;
    h.Points[0] = {left, top};
    h.Points[1] = {left + width, top};
    h.Points[2] = {left + width, top + height};
    h.Points[3] = {left, top + height};
    h.Points[4] = {left, top};
    return h;
}

// The image path is set so the copy test can read "room.png" back.
HotSpotDocument Table(int width, int height, std::vector<HotSpotType> recs) {
    HotSpotDocument doc;
    doc.AreaWidth = width;
    doc.AreaHeight = height;
    doc.ImagePath = FixedField("room.png", IMAGE_PATH_CHARS);
    AddHotSpots(doc, std::move(recs));
    return doc;
}

// Names are trimmed so that the padding of the fixed field never enters a comparison.
QStringList Names(const std::vector<HotSpotType>& recs) {
    QStringList names;
    for (const HotSpotType& h : recs)
        names << QString::fromStdString(Trim(h.Name));
    return names;
}

// The bounding box of every stored point.
QRect Bounds(const std::vector<HotSpotType>& recs) {
    // The first union with a null QRect yields that point's 1 x 1 rect, so the box grows from the
    // first point; each point counts as one pixel, giving width = max X - min X + 1, and an empty
    // list gives a null rect.
    QRect r;
    for (const HotSpotType& h : recs)
        for (int j = 0; j < h.NumPoints; ++j)
            r |= QRect(h.Points[j].X, h.Points[j].Y, 1, 1);
    return r;
}

// Only plain text is set, without the hotspots MIME type, so the reader must tell the content from
// the text itself.
std::unique_ptr<QMimeData> TextData(const QByteArray& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromUtf8(text));
    return data;
}

QByteArray Fixture(const char* name) {
    QFile file(QStringLiteral(HSE_FIXTURES_DIR "/") + QLatin1String(name));
    // A file that cannot be opened gives an empty array, which the test using it rejects first.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestHotSpotClipboard : public QObject {
    Q_OBJECT
private slots:
    void copyOffersOurTypeTextAndSvg();
    void copyRefusesWhatAFileCannotHold();
    void clipboardText_data();
    void clipboardText();
    void longPolygonsAreSimplifiedOnlyWhenAsked();
    void placement_data();
    void placement();
    void freeIdsAndCopyNames();
};

// The copy must offer three formats: the hotspots type, plain text identical to it, and SVG with
// one polygon per copied hotspot. Reading the data back must return the selected records in the
// order given, plus the area size and image path.
void TestHotSpotClipboard::copyOffersOurTypeTextAndSvg() {
    const HotSpotDocument doc =
        Table(120, 90,
              {Rect("Cup", 3, 10, 10, 20, 20, 2), Rect("Door", 7, 50, 5, 30, 60),
               Rect("Tom & Jerry", 9, 1, 1, 5, 5)});
    // Door and Tom & Jerry, given in the other order: the data keeps the order given.
    const std::unique_ptr<QMimeData> data = HotSpotsMimeData(doc, {2, 1});
    QVERIFY(data);
    QVERIFY(data->hasFormat(QLatin1String(HOTSPOTS_MIME_TYPE)));
    QVERIFY(data->hasText());
    QVERIFY(data->hasFormat(QLatin1String(SVG_MIME_TYPE)));
    const QByteArray json = data->data(QLatin1String(HOTSPOTS_MIME_TYPE));
    QCOMPARE(data->text().toUtf8(), json);
    // The JSON is expected indented with two spaces, opening with its format key.
    QVERIFY(json.startsWith("{\n  \"format\": \"hotspots\""));
    const QByteArray svg = data->data(QLatin1String(SVG_MIME_TYPE));
    QVERIFY(svg.contains("<svg"));
    QCOMPARE(svg.count("<polygon"), 2);
    // Names must be XML-escaped inside the SVG title.
    QVERIFY(svg.contains("<title>Tom &amp; Jerry</title>"));
    QVERIFY(!svg.contains("Cup"));

    // Reads the very data just built, so this is a round trip through the hotspots type.
    const ClipboardHotSpots back = ReadClipboard(data.get());
    QVERIFY2(back.read, back.refusal.c_str());
    QCOMPARE(back.content.AreaWidth, 120);
    QCOMPARE(back.content.AreaHeight, 90);
    QCOMPARE(Trim(back.content.ImagePath), std::string("room.png"));
    QCOMPARE(back.content.NumHotSpots(), 2);
    // Selection index 2 comes back first: the list order, not the table order, decides.
    QCOMPARE(back.content.HotSpots[0], doc.HotSpots[2]);
    QCOMPARE(back.content.HotSpots[1], doc.HotSpots[1]);
}

void TestHotSpotClipboard::copyRefusesWhatAFileCannotHold() {
    HotSpotDocument doc = Table(120, 90, {Rect("Cup", 3, 10, 10, 20, 20)});
    // A single point at X = 70000 must be enough for the whole copy to be refused.
    doc.HotSpots[0].Points[2] = {70000, 10};
    std::string refusal;
    // Refusal is a null result, with the reason written through the optional third argument.
    QVERIFY(!HotSpotsMimeData(doc, {0}, &refusal));
    QVERIFY(!refusal.empty());
}

// Each row gives the pasted text, the kind ContentOf must detect, the names read, and the refusal;
// an empty refusal means the read must succeed. The kind is detected even when reading then fails,
// as the last two rows show.
void TestHotSpotClipboard::clipboardText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ClipboardContent>("content");
    // The names read, or the reader's refusal.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("our JSON as text")
        << QByteArray(R"({"format": "hotspots", "version": 1, "width": 40, "height": 30,
 "image": "", "hotspots": [{"name": "Lid", "id": 4, "priority": 1, "enabled": true,
 "points": [[1, 1], [9, 1], [9, 9], [1, 1]]}]})")
        << ClipboardContent::Json << QStringList{"Lid"} << QString();
    // The shapes come as roof then door, but the names are read as door, roof; the rectangle is
    // given by two corner points only.
    QTest::newRow("labelme document")
        << QByteArray(R"({"version": "5.2.1", "flags": {}, "shapes": [{"label": "roof",
 "points": [[1, 1], [12, 1], [6, 10]], "group_id": null, "shape_type": "polygon", "flags": {}},
 {"label": "door", "points": [[2, 2], [5, 8]], "group_id": null, "shape_type": "rectangle",
 "flags": {}}], "imagePath": "house.png", "imageData": null, "imageHeight": 12,
 "imageWidth": 16})")
        << ClipboardContent::Labelme << QStringList{"door", "roof"} << QString();
    // Upper-case tags and attributes are accepted, a name comes from alt or title, and no
    // enclosing map is needed.
    QTest::newRow("area elements without their map")
        << QByteArray(
               "  <area shape=\"rect\" coords=\"1,2,10,12\" alt=\"Door\">\n"
               "  <AREA SHAPE=\"poly\" COORDS=\"20,20,30,20,25,28\" title=\"Roof\">\n")
        << ClipboardContent::HtmlAreas << QStringList{"Door", "Roof"} << QString();
    // A circle given by centre and radius is read from inside a whole page.
    QTest::newRow("a page with its map")
        << QByteArray(
               "<!DOCTYPE html><html><body><img src=\"a.png\" width=\"50\" height=\"40\" "
               "usemap=\"#m\"><map name=\"m\"><area shape=\"circle\" coords=\"20,20,8\" "
               "alt=\"Sun\"></map></body></html>")
        << ClipboardContent::HtmlAreas << QStringList{"Sun"} << QString();
    QTest::newRow("words") << QByteArray("Door, Roof and Sun") << ClipboardContent::None
                           << QStringList() << QString("it holds no hotspots");
    QTest::newRow("markup without areas")
        << QByteArray("<p>a <b>map</b> of the house</p>") << ClipboardContent::None << QStringList()
        << QString("it holds no hotspots");
    // JSON without the hotspots format or labelme shapes is classed as no content, not as a parse
    // error.
    QTest::newRow("JSON of another kind")
        << QByteArray(R"({"shapes2": [], "type": "chart"})") << ClipboardContent::None
        << QStringList() << QString("it holds no hotspots");
    // The format key is still seen, so this is Json, and the parser's message is passed on: the
    // text is 60 characters long, so input ends at column 61.
    QTest::newRow("our JSON cut short")
        << QByteArray(R"({"format": "hotspots", "version": 1, "width": 40, "height": )")
        << ClipboardContent::Json << QStringList()
        << QString(
               "parse error at line 1, column 61: syntax error while parsing value - "
               "unexpected end of input; expected '[', '{', or a literal");
    QTest::newRow("an area of too few coordinates")
        << QByteArray(
               "<area shape=\"rect\" coords=\"1,2,10,12\" alt=\"Door\">\n"
               "<area shape=\"poly\" coords=\"1,2,3\" alt=\"Bad\">")
        << ClipboardContent::HtmlAreas << QStringList()
        << QString("line 2, <area> 2: coords of a poly holds an odd number of values (3)");
}

void TestHotSpotClipboard::clipboardText() {
    QFETCH(QByteArray, text);
    QFETCH(ClipboardContent, content);
    QFETCH(QStringList, names);
    QFETCH(QString, refusal);
    const std::unique_ptr<QMimeData> data = TextData(text);
    QCOMPARE(ContentOf(data.get()), content);
    const ClipboardHotSpots read = ReadClipboard(data.get());
    QCOMPARE(QString::fromStdString(read.refusal), refusal);
    // read is true exactly when the refusal is empty, and a refused read holds no hotspots.
    QCOMPARE(read.read, refusal.isEmpty());
    QCOMPARE(Names(read.content.HotSpots), names);
}

// The fixture holds a polygon longer than a record allows. The read must succeed and describe a
// simplification to 100 points, while also setting simplificationRefusal. Every record must end
// within MAX_RECORD_POINTS.
void TestHotSpotClipboard::longPolygonsAreSimplifiedOnlyWhenAsked() {
    const QByteArray json = Fixture("json/long-polygon.json");
    QVERIFY(!json.isEmpty());
    const ClipboardHotSpots read = ReadClipboard(TextData(json).get());
    QVERIFY2(read.read, read.refusal.c_str());
    QVERIFY2(read.simplification.find("to 100 points, within") != std::string::npos,
             read.simplification.c_str());
    QVERIFY(!read.simplificationRefusal.empty());
    for (const HotSpotType& h : read.content.HotSpots)
        QVERIFY(h.NumPoints <= MAX_RECORD_POINTS);
}

void TestHotSpotClipboard::placement_data() {
    // Two hotspots side by side: a 20 x 10 block from (left, top) to (left + 20, top + 10).
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QPoint>("at");      // the block's top left as copied
    QTest::addColumn<QPoint>("centre");  // (-1, -1): in place
    QTest::addColumn<QRect>("expected");

    // The (-1, -1) sentinel is turned into an empty centre in placement().
    const QPoint inPlace(-1, -1);
    QTest::newRow("in place, inside")
        << QSize(100, 80) << QPoint(30, 20) << inPlace << QRect(30, 20, 21, 11);
    // Left at 95, the 21-pixel block would end at 115; it is moved so its last column is 99,
    // starting at 99 - 20 = 79.
    QTest::newRow("in place, past the right edge")
        << QSize(100, 80) << QPoint(95, 20) << inPlace << QRect(79, 20, 21, 11);
    QTest::newRow("in place, past the bottom edge")
        << QSize(100, 80) << QPoint(30, 75) << inPlace << QRect(30, 69, 21, 11);
    QTest::newRow("in place, above and left of the area")
        << QSize(100, 80) << QPoint(-40, -7) << inPlace << QRect(0, 0, 21, 11);
    QTest::newRow("in place, from a larger picture")
        << QSize(100, 80) << QPoint(900, 600) << inPlace << QRect(79, 69, 21, 11);
    // The block is centred on the pointer: 60 - 10 = 50 and 40 - 5 = 35.
    QTest::newRow("under the pointer")
        << QSize(100, 80) << QPoint(0, 0) << QPoint(60, 40) << QRect(50, 35, 21, 11);
    QTest::newRow("under the pointer at the corner")
        << QSize(100, 80) << QPoint(0, 0) << QPoint(99, 79) << QRect(79, 69, 21, 11);
    QTest::newRow("under the pointer at the origin")
        << QSize(100, 80) << QPoint(50, 50) << QPoint(0, 0) << QRect(0, 0, 21, 11);
    // A block wider than the area starts at its left edge; what does not fit is clamped.
    QTest::newRow("wider than the area")
        << QSize(15, 80) << QPoint(30, 20) << inPlace << QRect(0, 20, 15, 11);
    // Every point is clamped to (0, 0).
    QTest::newRow("into a one-pixel area")
        << QSize(1, 1) << QPoint(30, 20) << QPoint(10, 10) << QRect(0, 0, 1, 1);
    // A damaged file's area, no pixel wide: every point goes to its left edge.
    QTest::newRow("into an area with a negative side")
        << QSize(-50, 40) << QPoint(30, 20) << QPoint(10, 10) << QRect(0, 5, 1, 11);
}

// Two 8 x 10 hotspots 12 apart make a block 21 x 11 pixels from (at.x, at.y). The block must land
// where each row expects, and always inside the area. Where it fits it may only shift, and the
// closing point of each hotspot must follow the first.
void TestHotSpotClipboard::placement() {
    QFETCH(QSize, area);
    QFETCH(QPoint, at);
    QFETCH(QPoint, centre);
    QFETCH(QRect, expected);
    const HotSpotDocument target = Table(area.width(), area.height(), {});
    std::vector<HotSpotType> pasted = {Rect("Left", 0, at.x(), at.y(), 8, 10),
                                       Rect("Right", 1, at.x() + 12, at.y(), 8, 10)};
    std::optional<HSPoint> middle;
    if (centre != QPoint(-1, -1))
        middle = HSPoint{centre.x(), centre.y()};
    const std::vector<HotSpotType> placed = PlacePastedHotSpots(target, pasted, middle);
    QCOMPARE(Bounds(placed), expected);
    // Sides are raised to at least 1 because even a zero or negative area yields a one-pixel
    // column or row, as the negative-side row expects.
    QVERIFY(QRect(0, 0, std::max(area.width(), 1), std::max(area.height(), 1))
                .contains(Bounds(placed)));
    // A block that fits keeps its shape: every point moves by the same amount.
    if (expected.width() == 21 && expected.height() == 11) {
        const int dx = placed[0].Points[0].X - pasted[0].Points[0].X;
        const int dy = placed[0].Points[0].Y - pasted[0].Points[0].Y;
        for (std::size_t i = 0; i < placed.size(); ++i)
            for (int j = 0; j < placed[i].NumPoints; ++j)
                QCOMPARE(placed[i].Points[j],
                         (HSPoint{pasted[i].Points[j].X + dx, pasted[i].Points[j].Y + dy}));
    }
    // The closing copy stays a copy of the first point.
    for (const HotSpotType& h : placed)
        QCOMPARE(h.Points[4], h.Points[0]);
}

// The target already holds "Cup copy", so the pasted Cup becomes "Cup copy 2". The second Plate
// clashes only with the first pasted one. No centre is given, so the hotspots are placed in place.
void TestHotSpotClipboard::freeIdsAndCopyNames() {
    const HotSpotDocument target = Table(
        200, 200,
        {Rect("Cup", 0, 1, 1, 5, 5), Rect("Cup copy", 1, 1, 1, 5, 5), Rect("Door", 5, 1, 1, 5, 5)});
    const std::vector<HotSpotType> placed = PlacePastedHotSpots(
        target,
        {Rect("Cup", 0, 1, 1, 5, 5), Rect("Plate", 7, 1, 1, 5, 5), Rect("  Door ", 2, 1, 1, 5, 5),
         Rect("Plate", 9, 1, 1, 5, 5), Rect("Mug", -3, 1, 1, 5, 5)},
        std::nullopt);
    // Names compare blank-trimmed; a clash with a hotspot pasted before counts too.
    QCOMPARE(Names(placed), (QStringList{"Cup copy 2", "Plate", "Door copy", "Plate copy", "Mug"}));
    // An ID the table has goes to the lowest free one: Cup's 0 to 2 (0, 1 and 5 are taken),
    // then Door's 2, taken by Cup now, to 3. Free IDs stay, even outside 0..100.
    QList<int> ids;
    for (const HotSpotType& h : placed)
        ids << h.ID;
    QCOMPARE(ids, (QList<int>{2, 7, 3, 9, -3}));
}

// The .moc include is required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestHotSpotClipboard)
#include "tst_hotspotclipboard.moc"
