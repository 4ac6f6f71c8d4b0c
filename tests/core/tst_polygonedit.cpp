/*
 * Exercises the hotspot editing operations on HotSpotType records, which hold a fixed array of
 * points, a count and an optional closing copy of the first point at the end. The helpers build
 * records with or without that copy, near-full records for the point limit, and named squares for
 * documents. Edits run in place on a record and are compared with a copy taken beforehand: a
 * refused edit must leave it unchanged, and a successful one must keep the closing-copy state and
 * leave the unused points zero. Further tests cover hit testing, clamped moves, snapping, copy
 * naming, duplication, rectangle selection and group moves. A final test saves an edited document
 * with SaveHotSpotFile and reads it back with ReadHotSpotFile.
 */
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <QTest>

#include "core/AnsiText.h"
#include "core/HotSpotFile.h"
#include "core/HotSpotTable.h"
#include "core/NumberText.h"
#include "core/Polygon.h"
#include "core/PolygonEdit.h"

using namespace hse;

namespace {

// Chooses whether Spot appends the first point again after the listed points.
enum class Closing { Copy, None };

// Stores the points in order and, with Closing::Copy and at least one point, appends the first
// point again, so a closed triangle gets NumPoints 4; Priority and Enabled are set to 1.
HotSpotType Spot(std::initializer_list<HSPoint> points, Closing closing = Closing::Copy) {
    HotSpotType h;
    int n = 0;
    for (HSPoint p : points)
        h.Points[n++] = p;
    if (closing == Closing::Copy && n > 0)
        h.Points[n++] = h.Points[0];
    h.NumPoints = int16_t(n);
    h.Priority = 1;
    h.Enabled = 1;
    return h;
}

// The corners run top-left, top-right, bottom-right, bottom-left, and Spot appends the copy of the
// top-left corner, giving five stored points.
HotSpotType Square(int left, int top, int side) {
    return Spot({{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}});
}

// A closed polygon of `vertices` points on a row: the record holds vertices + 1 points.
HotSpotType Row(int vertices) {
    HotSpotType h;
    // x steps by 3 and y alternates between 0 and 5, so neighbouring points always differ; Row(99)
    // stores 100 points and Row(100) stores 101.
    for (int i = 0; i < vertices; ++i)
        h.Points[i] = {i * 3, (i % 2) * 5};
    h.Points[vertices] = h.Points[0];
    h.NumPoints = int16_t(vertices + 1);
    return h;
}

// Returns the stored points, closing copy included, so whole point lists can be compared.
std::vector<HSPoint> Stored(const HotSpotType& h) {
    return std::vector<HSPoint>(h.Points.begin(), h.Points.begin() + h.NumPoints);
}

// Every point past NumPoints stays zero, as the table's records promise.
bool TailIsZero(const HotSpotType& h) {
    for (int i = h.NumPoints; i < int(h.Points.size()); ++i)
        if (!(h.Points[i] == HSPoint{}))
            return false;
    return true;
}

// A 20-pixel square at (10,10) whose name is padded to the fixed field width by FixedField.
HotSpotType Named(const std::string& name, int id) {
    HotSpotType h = Square(10, 10, 20);
    h.Name = FixedField(name, NAME_CHARS);
    h.ID = int16_t(id);
    return h;
}

}  // namespace

// QTest data columns and QFETCH can only carry types registered as metatypes.
Q_DECLARE_METATYPE(hse::HotSpotType)
Q_DECLARE_METATYPE(std::vector<hse::HSPoint>)
Q_DECLARE_METATYPE(hse::EditResult)

class TestPolygonEdit : public QObject {
    Q_OBJECT
private slots:
    void vertexCount_data();
    void vertexCount();
    void insertVertex_data();
    void insertVertex();
    void removeVertex_data();
    void removeVertex();
    void moveVertexKeepsClosingCopy();
    void hitVertex();
    void nearestEdge_data();
    void nearestEdge();
    void movePolygon_data();
    void movePolygon();
    void snap_data();
    void snap();
    void copyName_data();
    void copyName();
    void duplicate();
    void editedTableReadsBack();
    void hotSpotsInRect_data();
    void hotSpotsInRect();
    void groupMove_data();
    void groupMove();
};

void TestPolygonEdit::vertexCount_data() {
    QTest::addColumn<HotSpotType>("spot");
    QTest::addColumn<int>("vertices");
    QTest::addColumn<bool>("closingCopy");
    QTest::newRow("closed square") << Square(0, 0, 5) << 4 << true;
    QTest::newRow("open square") << Spot({{0, 0}, {5, 0}, {5, 5}, {0, 5}}, Closing::None) << 4
                                 << false;
    // Two vertices plus a copy of the first make three stored points.
    QTest::newRow("A,B,A from the right button") << Spot({{1, 1}, {9, 9}}) << 2 << true;
    // A single point is not counted as its own closing copy.
    QTest::newRow("one point") << Spot({{4, 4}}, Closing::None) << 1 << false;
    QTest::newRow("empty") << HotSpotType{} << 0 << false;
    // A negative stored count yields zero vertices rather than a negative one.
    HotSpotType damaged;
    damaged.NumPoints = -5;
    QTest::newRow("negative count") << damaged << 0 << false;
}

void TestPolygonEdit::vertexCount() {
    QFETCH(HotSpotType, spot);
    QFETCH(int, vertices);
    QFETCH(bool, closingCopy);
    QCOMPARE(VertexCount(spot), vertices);
    QCOMPARE(HasClosingCopy(spot), closingCopy);
}

void TestPolygonEdit::insertVertex_data() {
    QTest::addColumn<HotSpotType>("spot");
    QTest::addColumn<int>("edge");
    QTest::addColumn<EditResult>("result");
    QTest::addColumn<std::vector<HSPoint>>("points");
    // The new point is always (7,7) and goes to index edge + 1, between the edge's two ends.
    QTest::newRow("first edge of a closed triangle")
        << Spot({{0, 0}, {10, 0}, {10, 10}}) << 0 << EditResult::Done
        << std::vector<HSPoint>{{0, 0}, {7, 7}, {10, 0}, {10, 10}, {0, 0}};
    // Edge 2 of a closed triangle ends at the copy; inserting before it keeps the copy last.
    QTest::newRow("closing edge goes before the copy")
        << Spot({{0, 0}, {10, 0}, {10, 10}}) << 2 << EditResult::Done
        << std::vector<HSPoint>{{0, 0}, {10, 0}, {10, 10}, {7, 7}, {0, 0}};
    // Without a copy, edge 2 is the implied edge from the last point back to the first, so the
    // point is appended.
    QTest::newRow("implicit closing edge of an open polygon appends")
        << Spot({{0, 0}, {10, 0}, {10, 10}}, Closing::None) << 2 << EditResult::Done
        << std::vector<HSPoint>{{0, 0}, {10, 0}, {10, 10}, {7, 7}};
    // A closed triangle has edges 0 to 2; edge 3 would start at the copy.
    QTest::newRow("no such edge") << Spot({{0, 0}, {10, 0}, {10, 10}}) << 3
                                  << EditResult::NoSuchVertex
                                  << Stored(Spot({{0, 0}, {10, 0}, {10, 10}}));
    // Row(99) stores 100 points, so one insertion reaches 101. The empty list means the exact
    // points are not compared.
    QTest::newRow("99 vertices reach the limit of 101 points")
        << Row(99) << 5 << EditResult::Done << std::vector<HSPoint>{};
    QTest::newRow("refused at 101 points")
        << Row(100) << 5 << EditResult::TooManyPoints << Stored(Row(100));
    // Edge 99 is Row(100)'s closing edge, which is refused as well, so the limit holds whichever
    // edge is chosen.
    QTest::newRow("refused at 101 points on the closing edge")
        << Row(100) << 99 << EditResult::TooManyPoints << Stored(Row(100));
}

void TestPolygonEdit::insertVertex() {
    QFETCH(HotSpotType, spot);
    QFETCH(int, edge);
    QFETCH(EditResult, result);
    QFETCH(std::vector<HSPoint>, points);
    const HotSpotType before = spot;
    QCOMPARE(InsertVertex(spot, edge, {7, 7}), result);
    // A refused edit must leave every field as it was.
    if (result != EditResult::Done) {
        QVERIFY(spot == before);
        return;
    }
    QCOMPARE(int(spot.NumPoints), before.NumPoints + 1);
    QCOMPARE(spot.Points[edge + 1], (HSPoint{7, 7}));
    // The copy must stay in place, and an open polygon must not gain one.
    QCOMPARE(HasClosingCopy(spot), HasClosingCopy(before));
    if (!points.empty())
        QCOMPARE(Stored(spot), points);
    QVERIFY(TailIsZero(spot));
}

void TestPolygonEdit::removeVertex_data() {
    QTest::addColumn<HotSpotType>("spot");
    QTest::addColumn<int>("vertex");
    QTest::addColumn<EditResult>("result");
    QTest::addColumn<std::vector<HSPoint>>("points");
    const HotSpotType square = Square(0, 0, 10);
    // The square is (0,0), (10,0), (10,10), (0,10) plus the copy; removing vertex 2 drops (10,10).
    QTest::newRow("middle vertex") << square << 2 << EditResult::Done
                                   << std::vector<HSPoint>{{0, 0}, {10, 0}, {0, 10}, {0, 0}};
    // Removing vertex 0 also rewrites the copy, so the polygon stays closed on its new first
    // point.
    QTest::newRow("first vertex: the next one becomes first and its copy")
        << square << 0 << EditResult::Done
        << std::vector<HSPoint>{{10, 0}, {10, 10}, {0, 10}, {10, 0}};
    QTest::newRow("last vertex before the copy")
        << square << 3 << EditResult::Done
        << std::vector<HSPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    QTest::newRow("first vertex of an open polygon")
        << Spot({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, Closing::None) << 0 << EditResult::Done
        << std::vector<HSPoint>{{10, 0}, {10, 10}, {0, 10}};
    // Three vertices may not drop to two; the limit counts vertices, not stored points, as the
    // open triangle row shows too.
    QTest::newRow("refused below three: closed triangle")
        << Spot({{0, 0}, {10, 0}, {10, 10}}) << 1 << EditResult::TooFewPoints
        << Stored(Spot({{0, 0}, {10, 0}, {10, 10}}));
    QTest::newRow("refused below three: open triangle")
        << Spot({{0, 0}, {10, 0}, {10, 10}}, Closing::None) << 0 << EditResult::TooFewPoints
        << Stored(Spot({{0, 0}, {10, 0}, {10, 10}}, Closing::None));
    // Index 4 of the closed square is its copy and cannot be removed on its own.
    QTest::newRow("the closing copy is no vertex")
        << square << 4 << EditResult::NoSuchVertex << Stored(square);
    QTest::newRow("from the full record of 101 points")
        << Row(100) << 50 << EditResult::Done << std::vector<HSPoint>{};
}

void TestPolygonEdit::removeVertex() {
    QFETCH(HotSpotType, spot);
    QFETCH(int, vertex);
    QFETCH(EditResult, result);
    QFETCH(std::vector<HSPoint>, points);
    const HotSpotType before = spot;
    QCOMPARE(RemoveVertex(spot, vertex), result);
    if (result != EditResult::Done) {
        QVERIFY(spot == before);
        return;
    }
    // The stored count falls by exactly one, including when the copy is rewritten.
    QCOMPARE(int(spot.NumPoints), before.NumPoints - 1);
    QCOMPARE(HasClosingCopy(spot), HasClosingCopy(before));
    if (!points.empty())
        QCOMPARE(Stored(spot), points);
    QVERIFY(TailIsZero(spot));
}

void TestPolygonEdit::moveVertexKeepsClosingCopy() {
    // The square stores (10,10), (20,10), (20,20), (10,20) and the copy (10,10) at index 4.
    HotSpotType h = Square(10, 10, 10);
    QCOMPARE(MoveVertex(h, 0, {3, 4}, 100, 100), EditResult::Done);
    QCOMPARE(h.Points[0], (HSPoint{3, 4}));
    QCOMPARE(h.Points[4], (HSPoint{3, 4}));

    // Clamped into the area 0..width-1, 0..height-1.
    QCOMPARE(MoveVertex(h, 2, {150, -7}, 100, 50), EditResult::Done);
    QCOMPARE(h.Points[2], (HSPoint{99, 0}));
    QCOMPARE(MoveVertex(h, 0, {-1, 80}, 100, 50), EditResult::Done);
    QCOMPARE(h.Points[0], (HSPoint{0, 49}));
    QCOMPARE(h.Points[4], (HSPoint{0, 49}));

    // Only vertex 0 carries a copy; an open polygon has none to move.
    HotSpotType open = Spot({{1, 1}, {9, 1}, {9, 9}}, Closing::None);
    // Moving the last point onto the first keeps NumPoints at 3 yet makes HasClosingCopy true, so
    // the copy is judged by the point values alone.
    QCOMPARE(MoveVertex(open, 2, {1, 1}, 100, 100), EditResult::Done);
    QCOMPARE(open.NumPoints, int16_t(3));
    QVERIFY(HasClosingCopy(open));  // now it happens to end where it starts
    // Index 4 is h's copy, which cannot be moved on its own.
    QCOMPARE(MoveVertex(h, 4, {5, 5}, 100, 100), EditResult::NoSuchVertex);
}

void TestPolygonEdit::hitVertex() {
    // The vertices are (10,10), (14,10), (14,14) and (10,14), with a radius of 3.
    const HotSpotType h = Square(10, 10, 4);  // vertices 4 pixels apart
    QCOMPARE(HitVertex(h, 10, 10, 3), 0);
    // (12.9, 10) is 2.9 from vertex 0 and 1.1 from vertex 1, so the nearer one wins.
    QCOMPARE(HitVertex(h, 12.9, 10, 3), 1);   // nearer to (14, 10)
    QCOMPARE(HitVertex(h, 12, 10, 3), 0);     // halfway: the lower index
    // (7,7) is 3 from vertex 0 on each axis, about 4.24 in a straight line, yet it hits, so the
    // handle is a square of half-width 3, not a circle.
    QCOMPARE(HitVertex(h, 7, 7, 3), 0);       // the handle's corner
    QCOMPARE(HitVertex(h, 6.9, 10, 3), -1);   // just outside the square
    // The centre is 2 from every vertex on both axes, beyond a reach of 1.5.
    QCOMPARE(HitVertex(h, 12, 12, 1.5), -1);  // in the middle, away from every handle
    QCOMPARE(HitVertex(HotSpotType{}, 0, 0, 3), -1);
}

void TestPolygonEdit::nearestEdge_data() {
    QTest::addColumn<HotSpotType>("spot");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("edge");
    QTest::addColumn<HSPoint>("point");
    // Corners (0,0), (20,0), (20,20), (0,20) plus the copy; the reach is 3.
    const HotSpotType square = Square(0, 0, 20);
    QTest::newRow("top edge") << square << 8.0 << 2.0 << 0 << HSPoint{8, 0};
    // 21 is 1 beyond the right edge; 13.4 becomes the pixel row 13.
    QTest::newRow("right edge") << square << 21.0 << 13.4 << 1 << HSPoint{20, 13};
    // Edge 3 runs from (0,20) to the copy at (0,0).
    QTest::newRow("closing edge of a closed square") << square << -2.0 << 9.0 << 3 << HSPoint{0, 9};
    QTest::newRow("implicit closing edge of an open polygon")
        << Spot({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, Closing::None) << 1.0 << 11.0 << 3
        << HSPoint{0, 11};
    // The centre is 10 from every edge, beyond the reach of 3.
    QTest::newRow("too far") << square << 10.0 << 10.0 << -1 << HSPoint{};
    // On a slope the point is a pixel the drawn edge covers, so an inserted vertex sits on it.
    QTest::newRow("sloped edge") << Spot({{0, 0}, {10, 3}, {0, 9}}) << 5.0 << 2.2 << 0
                                 << HSPoint{5, 2};
}

// Expects an edge number and a whole-pixel point; -1 in the table means no hit.
void TestPolygonEdit::nearestEdge() {
    QFETCH(HotSpotType, spot);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, edge);
    QFETCH(HSPoint, point);
    const std::optional<EdgeHit> hit = NearestEdge(spot, x, y, 3);
    QCOMPARE(hit.has_value(), edge >= 0);
    if (!hit)
        return;
    QCOMPARE(hit->edge, edge);
    QCOMPARE(hit->point, point);
    const int count = VertexCount(spot);
    // Wrapping with VertexCount makes edge 3 of the open polygon end at point 0; in the closed
    // square point 0 equals the copy, so the check is the same.
    QVERIFY(SegmentHasPixel(spot.Points[edge], spot.Points[(edge + 1) % count], point.X, point.Y));
}

void TestPolygonEdit::movePolygon_data() {
    QTest::addColumn<HotSpotType>("spot");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<HSPoint>("move");
    // The last column holds the displacement actually applied, which can be smaller than the one
    // asked for.
    QTest::newRow("inside") << Square(10, 10, 10) << 5 << -3 << 100 << 100 << HSPoint{5, -3};
    QTest::newRow("nudge at the left border")
        << Square(0, 10, 10) << -1 << 0 << 100 << 100 << HSPoint{0, 0};
    // The right edge is at 95 and the last column is 99, so only 4 of the 10 are applied; the
    // vertical 10 fits.
    QTest::newRow("ten to the right, room for four")
        << Square(85, 10, 10) << 10 << 10 << 100 << 100 << HSPoint{4, 10};
    // The square's bottom is at 20 and the last row of a 50-high area is 49, so 29 of the 500 are
    // applied.
    QTest::newRow("to the last row exactly")
        << Square(10, 10, 10) << 0 << 500 << 100 << 50 << HSPoint{0, 29};
    QTest::newRow("far up and left")
        << Square(10, 20, 10) << -1000 << -1000 << 100 << 100 << HSPoint{-10, -20};
    // The right edge is at 105, already past column 99: a move right is cut to zero, while a move
    // left is not limited at all.
    QTest::newRow("already out at the right: never further, back in freely")
        << Square(95, 10, 10) << 3 << 0 << 100 << 100 << HSPoint{0, 0};
    QTest::newRow("already out at the right, moving left")
        << Square(95, 10, 10) << -7 << 0 << 100 << 100 << HSPoint{-7, 0};
    // The square reaches 200 on both axes: -5 would cross the left border and +5 would push the
    // bottom further out, so neither is applied.
    QTest::newRow("wider than the area")
        << Square(0, 0, 200) << -5 << 5 << 100 << 100 << HSPoint{0, 0};
    // The square spans 32700 to 32750 and the last column is 32766, which leaves room for 16.
    QTest::newRow("largest area") << Square(32700, 0, 50) << 100 << 0 << 32767 << 32767
                                  << HSPoint{16, 0};
}

void TestPolygonEdit::movePolygon() {
    QFETCH(HotSpotType, spot);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(HSPoint, move);
    const HotSpotType before = spot;
    QCOMPARE(MovePolygon(spot, dx, dy, width, height), move);
    // The shape never deforms: every point moves by the same amount.
    for (int i = 0; i < spot.NumPoints; ++i)
        QCOMPARE(spot.Points[i],
                 (HSPoint{before.Points[i].X + move.X, before.Points[i].Y + move.Y}));
    QVERIFY(TailIsZero(spot));
}

void TestPolygonEdit::snap_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("kind");  // -1 none, 0 vertex, 1 edge
    QTest::addColumn<int>("hotSpot");
    QTest::addColumn<HSPoint>("point");
    // Table: 0 is a square at (0,0)-(20,20), 1 a sloped triangle, 2 the hotspot dragged.
    QTest::newRow("vertex within reach") << 22.0 << 18.5 << false << 0 << 0 << HSPoint{20, 20};
    // The right edge is only 0.5 away, but the corner is within reach, and a corner takes
    // precedence.
    QTest::newRow("vertex wins over a nearer edge")
        << 20.5 << 17.5 << false << 0 << 0 << HSPoint{20, 20};
    // The nearest corners are 10 away, the right edge 2, so the point lands on the edge at row 10.
    QTest::newRow("edge when no vertex is near")
        << 22.0 << 10.0 << false << 1 << 0 << HSPoint{20, 10};
    // Projected onto the edge from (40,30) to (80,60), (55,43) lands near (55.84, 41.88), and
    // (56,42) is reported, a pixel that lies exactly on that edge.
    QTest::newRow("sloped edge snaps onto a drawn pixel")
        << 55.0 << 43.0 << false << 1 << 1 << HSPoint{56, 42};
    QTest::newRow("off with Shift") << 23.0 << 18.0 << true << -1 << -1 << HSPoint{};
    QTest::newRow("nothing within reach") << 30.0 << 10.0 << false << -1 << -1 << HSPoint{};
    // (101,101) is 1 from the dragged square's own corner, which is passed as the excluded index.
    QTest::newRow("own vertices never attract") << 101.0 << 101.0 << false << -1 << -1 << HSPoint{};
}

void TestPolygonEdit::snap() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, shift);
    QFETCH(int, kind);
    QFETCH(int, hotSpot);
    QFETCH(HSPoint, point);
    const std::vector<HotSpotType> table{Square(0, 0, 20), Spot({{40, 30}, {80, 60}, {40, 60}}),
                                         Square(100, 100, 10)};
    // 6 screen pixels at 2x zoom.
    const double reach = 6.0 / 2.0;
    // Index 2 is the hotspot being dragged, so its own points are never candidates.
    const auto snapped = SnapVertex(table, 2, x, y, reach, shift ? SnapMode::Off : SnapMode::On);
    QCOMPARE(snapped.has_value(), kind >= 0);
    if (!snapped)
        return;
    QCOMPARE(int(snapped->kind), kind);
    QCOMPARE(snapped->hotSpot, hotSpot);
    QCOMPARE(snapped->point, point);
    // index is the edge number, so the snapped point can be checked against that drawn edge.
    if (snapped->kind == SnapTarget::Kind::Edge) {
        const HotSpotType& h = table[std::size_t(hotSpot)];
        const int count = VertexCount(h);
        QVERIFY(SegmentHasPixel(h.Points[snapped->index], h.Points[(snapped->index + 1) % count],
                                point.X, point.Y));
    }
}

void TestPolygonEdit::copyName_data() {
    // The copy is named after the first name; the other names already exist in the document.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("copy");
    QTest::newRow("first copy") << QStringList{"Cup"} << "Cup copy";
    QTest::newRow("second copy") << QStringList{"Cup", "Cup copy"} << "Cup copy 2";
    // The lowest unused number is taken, so 2 fills the gap before 3.
    QTest::newRow("gap is filled") << QStringList{"Cup", "Cup copy", "Cup copy 3"} << "Cup copy 2";
    // The name is cut to 27 characters so that " copy" brings it back to 32.
    QTest::newRow("32 characters: the name is cut, the suffix stays")
        << QStringList{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"} << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0 copy";
    // " copy 2" is two characters longer than " copy", so the name is cut to 25.
    QTest::newRow("cut more for a longer suffix")
        << QStringList{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0 copy"}
        << "ABCDEFGHIJKLMNOPQRSTUVWXY copy 2";
    // A blank name gives just "copy", without a leading space.
    QTest::newRow("blank name") << QStringList{""} << "copy";
    // Characters outside ASCII take more room in the stored field, so only 6 of the 28 fit beside
    // the suffix.
    QTest::newRow("characters stored with an escape take more room")
        << QStringList{QString(28, QChar(0x65E5))} << QString(6, QChar(0x65E5)) + " copy";
}

void TestPolygonEdit::copyName() {
    QFETCH(QStringList, names);
    QFETCH(QString, copy);
    HotSpotDocument doc;
    // Each name becomes a square with an ID equal to its position.
    for (int i = 0; i < names.size(); ++i)
        AddHotSpot(doc, Named(names[i].toStdString(), i));
    const std::string made = CopyName(doc, FixedField(names[0].toStdString(), NAME_CHARS));
    QCOMPARE(QString::fromStdString(made), copy);
    // What is made is what a save stores.
    QCOMPARE(Trim(FixedField(made, NAME_CHARS)), made);
}

void TestPolygonEdit::duplicate() {
    HotSpotDocument doc;
    AddHotSpot(doc, Named("Cup", 0));
    AddHotSpot(doc, Named("Saucer", 2));
    doc.HotSpots[0].Priority = 7;
    doc.HotSpots[0].Enabled = 0;
    // Offsets by 10 on both axes inside a 100 x 35 area; the source square spans 10..30, so only 4
    // fit downwards.
    const HotSpotType copy = DuplicateHotSpot(doc, 0, 10, 100, 35);
    // IDs 0 and 2 are in use.
    QCOMPARE(int(copy.ID), 1);  // the lowest free one
    QCOMPARE(Trim(copy.Name), std::string("Cup copy"));
    // The name is stored padded to the full field width.
    QCOMPARE(int(CharCount(copy.Name)), NAME_CHARS);
    // Priority and Enabled are taken from the source, not reset.
    QCOMPARE(int(copy.Priority), 7);
    QCOMPARE(int(copy.Enabled), 0);
    QCOMPARE(copy.NumPoints, doc.HotSpots[0].NumPoints);
    // Ten to the right; only four fit downwards in an area 35 high (10..30 becomes 14..34).
    for (int i = 0; i < copy.NumPoints; ++i)
        QCOMPARE(copy.Points[i],
                 (HSPoint{doc.HotSpots[0].Points[i].X + 10, doc.HotSpots[0].Points[i].Y + 4}));
    QVERIFY(HasClosingCopy(copy));
}

// Every kind of edit, saved and read back by the reader: the same points, closing copies and
// all, and the copy with its new ID and name.
void TestPolygonEdit::editedTableReadsBack() {
    HotSpotDocument doc;
    AddHotSpot(doc, Named("Cup", 0));
    AddHotSpot(doc, Named("Saucer", 1));
    HotSpotType& cup = doc.HotSpots[0];
    // The Cup square has corners (10,10), (30,10), (30,30), (10,30); the new point goes after
    // corner 1.
    QCOMPARE(InsertVertex(cup, 1, {30, 20}), EditResult::Done);
    // Moving vertex 0 also moves the closing copy.
    QCOMPARE(MoveVertex(cup, 0, {2, 3}, 200, 100), EditResult::Done);
    QCOMPARE(RemoveVertex(cup, 3), EditResult::Done);
    // The Saucer is moved by offsets far larger than the 200 x 100 area, which leaves only the
    // clamped displacement.
    MovePolygon(doc.HotSpots[1], 500, -500, 200, 100);
    // After the add, index 1 holds the copy, as the name check at the end confirms; the Saucer
    // moves to index 2.
    AddHotSpot(doc, DuplicateHotSpot(doc, 0, 10, 200, 100));
    // Keeps inserting until the record refuses, which fills it to the point limit.
    while (InsertVertex(doc.HotSpots[1], 0, {15, 5}) == EditResult::Done) {
    }
    QCOMPARE(int(doc.HotSpots[1].NumPoints), MAX_RECORD_POINTS);

    // The directory and the file saved in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const std::string path = dir.filePath("edited.hsp").toStdString();
    QVERIFY(SaveHotSpotFile(doc, path, 200, 100).errors.empty());
    HotSpotDocument back;
    // A return of 0 means the read succeeded.
    QCOMPARE(ReadHotSpotFile(back, path), 0);
    QCOMPARE(back.NumHotSpots(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Stored(back.HotSpots[i]), Stored(doc.HotSpots[i]));
        QCOMPARE(back.HotSpots[i].ID, doc.HotSpots[i].ID);
        QCOMPARE(back.HotSpots[i].Name, doc.HotSpots[i].Name);
        // Every record, including the one filled to the limit, keeps its closing copy through the
        // save and read.
        QVERIFY(HasClosingCopy(back.HotSpots[i]));
    }
    QCOMPARE(Trim(back.HotSpots[1].Name), std::string("Cup copy"));
    QCOMPARE(int(back.HotSpots[1].ID), 2);
}

// A selection rectangle over a square (10..20), a diamond, and a triangle.
void TestPolygonEdit::hotSpotsInRect_data() {
    // QRect built from two corners includes both, so right() and bottom() are the last pixels
    // inside.
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QList<int>>("taken");
    const int inside = int(RectRule::Inside), touching = int(RectRule::Touching);
    // The rectangle covers 10..20 exactly, so every vertex is inside.
    QTest::newRow("square exactly, inside")
        << QRect(QPoint(10, 10), QPoint(20, 20)) << inside << QList<int>{0};
    // Column 10 is left out, so the left-hand vertices are not inside.
    QTest::newRow("a pixel short, inside")
        << QRect(QPoint(11, 10), QPoint(20, 20)) << inside << QList<int>{};
    QTest::newRow("a pixel short, touching")
        << QRect(QPoint(11, 10), QPoint(20, 20)) << touching << QList<int>{0};
    QTest::newRow("meets one corner")
        << QRect(QPoint(20, 20), QPoint(25, 25)) << touching << QList<int>{0};
    // The rectangle crosses the top and bottom edges between vertices, and that counts as
    // touching.
    QTest::newRow("an edge crosses, no corner inside")
        << QRect(QPoint(14, 0), QPoint(16, 40)) << touching << QList<int>{0};
    // No vertex or edge lies in this rectangle; it counts because it lies within the diamond.
    QTest::newRow("within the diamond's area")
        << QRect(QPoint(48, 48), QPoint(52, 52)) << touching << QList<int>{1};
    // The diamond's edge from (40,50) to (50,40) is where x + y = 90, and every pixel here has x +
    // y of at most 84, so the rectangle is inside the box but outside the diamond.
    QTest::newRow("within the diamond's box, outside its area")
        << QRect(QPoint(41, 41), QPoint(42, 42)) << touching << QList<int>{};
    // The indices come back in table order.
    QTest::newRow("everything, inside")
        << QRect(QPoint(0, 0), QPoint(100, 100)) << inside << QList<int>{0, 1, 2};
    QTest::newRow("nothing near") << QRect(QPoint(0, 80), QPoint(5, 90)) << touching
                                  << QList<int>{};
}

// The three spots are the square (0), the diamond (1) and the triangle (2).
void TestPolygonEdit::hotSpotsInRect() {
    QFETCH(QRect, rect);
    QFETCH(int, rule);
    QFETCH(QList<int>, taken);
    const std::vector<HotSpotType> spots{Square(10, 10, 10),
                                         Spot({{50, 40}, {60, 50}, {50, 60}, {40, 50}}),
                                         Spot({{70, 70}, {90, 70}, {80, 60}})};
    const std::vector<int> found =
        HotSpotsInRect(spots, rect.left(), rect.top(), rect.right(), rect.bottom(), RectRule(rule));
    // The found indices are compared in order, not as a set.
    QCOMPARE(QList<int>(found.begin(), found.end()), taken);
}

// Two squares moved as one block in a 100 x 80 area: the one nearer a border stops both.
void TestPolygonEdit::groupMove_data() {
    QTest::addColumn<QPoint>("asked");
    QTest::addColumn<QPoint>("made");
    // Square A 10..20 x 30..40, square B 60..80 x 5..25.
    QTest::newRow("left: A stops at 0") << QPoint(-50, 0) << QPoint(-10, 0);
    // B's right edge is at 80 and the last column is 99.
    QTest::newRow("right: B stops at 99") << QPoint(50, 0) << QPoint(19, 0);
    QTest::newRow("up: B stops at 0") << QPoint(0, -50) << QPoint(0, -5);
    // A's bottom is at 40 and the last row of an 80-high area is 79.
    QTest::newRow("down: A stops at 79") << QPoint(0, 90) << QPoint(0, 39);
    QTest::newRow("within") << QPoint(3, -2) << QPoint(3, -2);
}

void TestPolygonEdit::groupMove() {
    QFETCH(QPoint, asked);
    QFETCH(QPoint, made);
    const std::vector<HotSpotType> spots{Square(10, 30, 10), Square(500, 500, 5),
                                         Square(60, 5, 20)};
    // The middle one is outside the group, and outside the area: it limits nothing.
    const HSPoint move = ClampedGroupMove(spots, {0, 2}, asked.x(), asked.y(), 100, 80);
    QCOMPARE(move, (HSPoint{made.x(), made.y()}));
}

// Runs every private slot without creating an application object.
QTEST_APPLESS_MAIN(TestPolygonEdit)
#include "tst_polygonedit.moc"
