// The Edit mode on the real window: selecting, reshaping, moving and copying hotspots by
// pointer and keys, each change one step of the history.
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/NumberText.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "editing/ViewTransform.h"
#include "shell/EditMode.h"
#include "shell/StatusStrip.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"

using namespace hse;
using namespace hse::test;

namespace {

// Mouse events on the picture box, as a hand makes them.
void Send(PictureBox* box, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, at, box->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(box, &event);
}

void Drag(EditorFixture& e, QPoint from, const QList<QPoint>& path) {
    e.move(from.x(), from.y());
    Send(e.box(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& p : path)
        Send(e.box(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    Send(e.box(), QEvent::MouseButtonRelease, path.isEmpty() ? from : path.last(), Qt::LeftButton,
         Qt::NoButton);
}

void DoubleClick(EditorFixture& e, QPoint at) {
    e.click(at.x(), at.y());
    Send(e.box(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Send(e.box(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

std::vector<HSPoint> PointsOf(const HotSpotType& h) {
    return {h.Points.begin(), h.Points.begin() + h.NumPoints};
}

// A table of hotspots on a blank 200 x 150 area, in Edit mode.
void Start(EditorFixture& e, std::initializer_list<HotSpotType> spots) {
    e.blankArea(200, 150);
    for (const HotSpotType& h : spots)
        e.document().addHotSpot(h);
    e.window().StartEdit();
    QCOMPARE(e.window().mode(), Mode::Edit);
    // The application remembers the modifiers of the last key event; start with none held.
    QTest::keyRelease(e.box(), Qt::Key_Shift, Qt::NoModifier);
}

int Index(const Document& doc, int id) {
    for (int i = 0; i < doc.count(); ++i)
        if (doc.hotSpot(i).ID == id)
            return i;
    return -1;
}

EditMode& Mode_(EditorFixture& e) {
    return *e.window().editMode();
}

// The picture window at a zoom, scrolled to the picture's top-left corner.
void ZoomTo(EditorFixture& e, Zoom zoom) {
    e.window().pictureWindow()->zoomTo(zoom);
    e.box()->setOffset(QPoint(0, 0));
    QCOMPARE(e.box()->view().zoom(), zoom);
}

// Zooms of the form n/1 or 1/n, scrolled to (0, 0): the screen pixel where the marks of
// picture pixel p are drawn (the middle of its block above 1x, the one holding it below), and
// the picture pixel a screen pixel shows.
QPoint Shown(Zoom z, QPoint p) {
    return z.den == 1 ? p * z.num + QPoint(1, 1) * ((z.num - 1) / 2) : p / z.den;
}

QPoint Under(Zoom z, QPoint w) {
    return z.den == 1 ? QPoint(w.x() / z.num, w.y() / z.num) : w * z.den;
}

void AddZoomRows() {
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("den");
}

// A row for each kind of zoom: smaller than the picture, its actual size and larger.
void AddEveryZoom() {
    AddZoomRows();
    QTest::newRow("1/4x") << 1 << 4;
    QTest::newRow("1x") << 1 << 1;
    QTest::newRow("8x") << 8 << 1;
}

// The zoom of the current row of a table from AddZoomRows.
Zoom RowZoom() {
    QFETCH(int, num);
    QFETCH(int, den);
    return Zoom{num, den};
}

}  // namespace

class TestEditMode : public QObject {
    Q_OBJECT

private slots:
    void offeredWithTestAndInspect();
    void clicksSelectAndCycleByPriority();
    void vertexDragIsOneStepAndUndoRestoresEveryPoint();
    void escapeMidDragTakesItBack_data();
    void escapeMidDragTakesItBack();
    void insertAndRemoveAtTheLimits();
    void moveAndNudgeStayInTheArea();
    void snapping_data();
    void snapping();
    void shiftCarriedByTheEventTurnsSnappingOff();
    void duplicateAndDelete();
    void undoAndRedoBringBackTheSelection();
    void doubleClickInsideChangesProperties();
    void editedFileReadsBackTheSame();
    void clicksSelectAtEveryZoom_data();
    void clicksSelectAtEveryZoom();
    void marksKeepTheirScreenSize_data();
    void marksKeepTheirScreenSize();
    void dragsLandOnThePixelUnderThePointer_data();
    void dragsLandOnThePixelUnderThePointer();
    void doubleClickAt8xInsertsThePixelUnderThePointer();
};

void TestEditMode::offeredWithTestAndInspect() {
    EditorFixture e;
    QVERIFY(!e.action("mnuEditHotSpots")->isEnabled() && !e.button("cmdEdit")->isEnabled());
    e.blankArea(200, 150);
    e.createHotSpot(QStringLiteral("Cup"), {{10, 10}, {40, 10}, {25, 40}});
    QVERIFY(e.action("mnuEditHotSpots")->isEnabled() && e.button("cmdEdit")->isEnabled());
    QCOMPARE(e.button("cmdEdit")->accessibleName(), QStringLiteral("Edit Hotspots"));
    QVERIFY(!e.button("cmdEdit")->accessibleDescription().isEmpty());
    // In the mode the editing group is off, and OK leaves it as Test's OK does.
    e.action("mnuEditHotSpots")->trigger();
    QCOMPARE(e.window().mode(), Mode::Edit);
    QVERIFY(!e.action("mnuTestHotSpots")->isEnabled() && !e.action("mnuEditHotSpots")->isEnabled());
    QCOMPARE(e.window().helpTopic(), MainWindow::TOPIC_EDIT);
    e.ok()->click();
    QCOMPARE(e.window().mode(), Mode::None);
    QVERIFY(e.action("mnuEditHotSpots")->isEnabled() && e.action("mnuTestHotSpots")->isEnabled());
    // Escape on the picture leaves too.
    e.window().StartEdit();
    e.key(Qt::Key_Escape);
    QCOMPARE(e.window().mode(), Mode::None);
}

void TestEditMode::clicksSelectAndCycleByPriority() {
    EditorFixture e;
    // Three overlap at (25, 25): Bee wins by priority, then Ant, then the never-winning Cat.
    Start(e, {Square("Ant", 10, 10, 30, 5, 1), Square("Bee", 20, 20, 30, 2, 2),
              Square("Cat", 0, 0, 60, 999, 3), Square("Dot", 120, 100, 10, 1, 4)});
    const Document& doc = e.document();
    QStringList picked;
    for (int i = 0; i < 4; ++i) {
        e.click(25, 25);
        picked << QString::fromStdString(Trim(doc.hotSpot(Mode_(e).selected()).Name));
    }
    QCOMPARE(picked, (QStringList{"Bee", "Ant", "Cat", "Bee"}));
    QCOMPARE(e.window().statusStrip()->selection()->text(),
             QStringLiteral("Selected: Bee\nID 2, priority 2"));
    // Elsewhere a click starts over by the rule; where there is nothing it clears.
    e.click(125, 105);
    QCOMPARE(Mode_(e).selected(), Index(doc, 4));
    e.click(5, 5);  // only the never-winning Cat: the hit test finds nothing
    QCOMPARE(Mode_(e).selected(), -1);
    QCOMPARE(e.window().statusStrip()->selection()->text(), QStringLiteral("No hotspot selected"));
}

void TestEditMode::vertexDragIsOneStepAndUndoRestoresEveryPoint() {
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 30, 1, 1)});
    Document& doc = e.document();
    const std::vector<HSPoint> before = PointsOf(doc.hotSpot(0));
    QUndoStack* stack = doc.undoStack();
    const int steps = stack->count();
    e.click(20, 20);
    QCOMPARE(Mode_(e).selected(), 0);
    Drag(e, {40, 40}, {{45, 42}, {50, 47}, {60, 55}});
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{60, 55}));
    QCOMPARE(stack->count(), steps + 1);
    // A second drag of the same vertex is a step of its own.
    Drag(e, {60, 55}, {{62, 56}, {64, 58}});
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{64, 58}));
    QCOMPARE(stack->count(), steps + 2);
    // Ctrl+Z works in the mode, and the handles follow.
    QVERIFY(e.action("mnuUndo")->isEnabled());
    e.action("mnuUndo")->trigger();
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{60, 55}));
    e.action("mnuUndo")->trigger();
    QCOMPARE(PointsOf(doc.hotSpot(0)), before);
    QCOMPARE(Mode_(e).selected(), 0);
    // Dragging vertex 0 keeps the closing copy with it.
    Drag(e, {10, 10}, {{5, 3}});
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{5, 3}));
    QCOMPARE(doc.hotSpot(0).Points[4], (HSPoint{5, 3}));
}

void TestEditMode::escapeMidDragTakesItBack_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<bool>("toWindow");  // Escape reaches the main window, not the picture
    QTest::newRow("corner") << QPoint(40, 40) << QList<QPoint>{{45, 42}, {60, 55}} << false;
    QTest::newRow("corner, snapping to Bee")
        << QPoint(40, 40) << QList<QPoint>{{70, 70}, {99, 99}} << false;
    QTest::newRow("whole hotspot") << QPoint(20, 20) << QList<QPoint>{{25, 30}, {50, 60}} << false;
    QTest::newRow("pressed, not yet moved") << QPoint(40, 40) << QList<QPoint>{} << false;
    QTest::newRow("corner, focus on the main window")
        << QPoint(40, 40) << QList<QPoint>{{60, 55}} << true;
}

void TestEditMode::escapeMidDragTakesItBack() {
    QFETCH(QPoint, from);
    QFETCH(QList<QPoint>, path);
    QFETCH(bool, toWindow);
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 30, 1, 1), Square("Bee", 100, 100, 30, 1, 2)});
    Document& doc = e.document();
    QUndoStack* stack = doc.undoStack();
    e.click(20, 20);
    QCOMPARE(Mode_(e).selected(), Index(doc, 1));
    // An earlier drag of the same hotspot, which the cancelled one must not take with it.
    Drag(e, {10, 10}, {{8, 9}});
    doc.setModified(false);
    const HotSpotType before = doc.hotSpot(Index(doc, 1));
    const int steps = stack->count();
    const QString undoText = stack->undoText();

    e.move(from.x(), from.y());
    Send(e.box(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& p : path)
        Send(e.box(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    if (toWindow)
        QTest::keyClick(&e.window(), Qt::Key_Escape);
    else
        e.key(Qt::Key_Escape);
    QCOMPARE(e.window().mode(), Mode::Edit);
    QCOMPARE(doc.hotSpot(Index(doc, 1)), before);
    QVERIFY(!Mode_(e).snapTarget());
    // Moves with the button still down drag nothing; the release selects nothing else.
    Send(e.box(), QEvent::MouseMove, QPoint(70, 20), Qt::NoButton, Qt::LeftButton);
    Send(e.box(), QEvent::MouseButtonRelease, QPoint(70, 20), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(doc.hotSpot(Index(doc, 1)), before);
    QCOMPARE(Mode_(e).selected(), Index(doc, 1));
    // No step was left, and the document is as saved.
    QCOMPARE(stack->count(), steps);
    QCOMPARE(stack->index(), steps);
    QCOMPARE(stack->undoText(), undoText);
    QVERIFY(!stack->canRedo());
    QVERIFY(!doc.isModified());
    // The earlier drag is still one step back.
    e.action("mnuUndo")->trigger();
    QCOMPARE(doc.hotSpot(Index(doc, 1)).Points[0], (HSPoint{10, 10}));
    e.action("mnuRedo")->trigger();
    // With no drag in progress, Escape clears the selection, and then leaves the mode.
    e.key(Qt::Key_Escape);
    QCOMPARE(e.window().mode(), Mode::Edit);
    QVERIFY(doc.selection().isEmpty());
    e.key(Qt::Key_Escape);
    QCOMPARE(e.window().mode(), Mode::None);
}

void TestEditMode::insertAndRemoveAtTheLimits() {
    EditorFixture e;
    HotSpotType full = Square("Full", 10, 100, 0, 1, 1);
    full.NumPoints = MAX_RECORD_POINTS;
    for (int i = 0; i < MAX_POINTS; ++i)
        full.Points[i] = {10 + i % 50 * 2, i < 50 ? 100 : 140};
    // A closed strip: along the top, back along the bottom.
    for (int i = 50; i < MAX_POINTS; ++i)
        full.Points[i] = {10 + (MAX_POINTS - 1 - i) * 2, 140};
    full.Points[MAX_POINTS] = full.Points[0];
    HotSpotType three = Square("Three", 10, 10, 40, 1, 2);
    three.NumPoints = 4;
    three.Points[2] = {30, 50};
    three.Points[3] = three.Points[0];
    Start(e, {full, three});
    Document& doc = e.document();
    const int f = Index(doc, 1), t = Index(doc, 2);

    // A double click on an edge of the triangle adds a vertex there; Delete takes it away.
    e.click(30, 20);
    QCOMPARE(Mode_(e).selected(), t);
    DoubleClick(e, {30, 10});
    QCOMPARE(int(doc.hotSpot(t).NumPoints), 5);
    QCOMPARE(doc.hotSpot(t).Points[1], (HSPoint{30, 10}));
    QCOMPARE(Mode_(e).selectedVertex(), 1);
    e.key(Qt::Key_Delete);
    QCOMPARE(int(doc.hotSpot(t).NumPoints), 4);
    QVERIFY(e.boxes.prompts.isEmpty());
    // Three vertices are the least.
    e.click(50, 10);
    QCOMPARE(Mode_(e).selectedVertex(), 1);
    e.key(Qt::Key_Backspace);
    QCOMPARE(int(doc.hotSpot(t).NumPoints), 4);
    QCOMPARE(e.boxes.prompts.size(), 1);
    QVERIFY(e.boxes.prompts[0].text.contains(QStringLiteral("three")));

    // 101 points are the most.
    e.click(50, 120);
    QCOMPARE(Mode_(e).selected(), f);
    const int steps = doc.undoStack()->count();
    DoubleClick(e, {10, 120});
    QCOMPARE(int(doc.hotSpot(f).NumPoints), MAX_RECORD_POINTS);
    QCOMPARE(doc.undoStack()->count(), steps);
    QCOMPARE(e.boxes.prompts.size(), 2);
    QCOMPARE(e.boxes.prompts[1].icon, MsgIcon::Exclamation);
}

void TestEditMode::moveAndNudgeStayInTheArea() {
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 30, 1, 1)});
    Document& doc = e.document();
    QUndoStack* stack = doc.undoStack();
    e.click(30, 30);
    // Dragged far past the left and top: the shape stops at the border, undeformed.
    Drag(e, {30, 30}, {{10, 10}, {-40, -50}});
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{0, 0}));
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{30, 30}));
    const int steps = stack->count();
    // A run of nudges is one step; Shift moves by ten; the far border holds.
    QTest::keyClick(e.box(), Qt::Key_Right);
    QTest::keyClick(e.box(), Qt::Key_Down);
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{1, 1}));
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(e.box(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{199, 31}));
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{169, 1}));
    QCOMPARE(stack->count(), steps + 1);
    stack->undo();
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{0, 0}));
}

void TestEditMode::snapping_data() {
    AddZoomRows();
    QTest::addColumn<QPoint>("off");  // where the drag ends, in screen pixels from Bee's corner
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("kind");  // -1 none, else SnapTarget::Kind
    const int vertex = int(SnapTarget::Kind::Vertex), edge = int(SnapTarget::Kind::Edge);
    QTest::newRow("vertex within 6") << 1 << 1 << QPoint(-3, 2) << false << vertex;
    QTest::newRow("edge within 6") << 1 << 1 << QPoint(-3, 10) << false << edge;
    QTest::newRow("too far") << 1 << 1 << QPoint(-10, 10) << false << -1;
    QTest::newRow("Shift turns it off") << 1 << 1 << QPoint(-3, 2) << true << -1;
    // The distance is counted in screen pixels, whatever the zoom.
    QTest::newRow("1/4x within 6") << 1 << 4 << QPoint(-5, 0) << false << vertex;
    QTest::newRow("1/4x beyond 6") << 1 << 4 << QPoint(-7, 0) << false << -1;
    QTest::newRow("1x within 6") << 1 << 1 << QPoint(-5, 0) << false << vertex;
    QTest::newRow("1x beyond 6") << 1 << 1 << QPoint(-7, 0) << false << -1;
    QTest::newRow("8x within 6") << 8 << 1 << QPoint(-5, 0) << false << vertex;
    QTest::newRow("8x beyond 6") << 8 << 1 << QPoint(-7, 0) << false << -1;
}

void TestEditMode::snapping() {
    const Zoom zoom = RowZoom();
    QFETCH(QPoint, off);
    QFETCH(bool, shift);
    QFETCH(int, kind);
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 20, 1, 1), Square("Bee", 50, 10, 20, 1, 2)});
    ZoomTo(e, zoom);
    Document& doc = e.document();
    const int a = Index(doc, 1);
    const QPoint inside = Shown(zoom, {20, 20});
    e.click(inside.x(), inside.y());
    QCOMPARE(Mode_(e).selected(), a);
    // Ant's vertex 1 (30, 10) dragged down first, then towards Bee's corner (50, 10) from the
    // left; the marker is looked at before letting go.
    const QPoint corner = Shown(zoom, {50, 10});
    const QPoint to = corner + off;
    const QPoint from = Shown(zoom, {30, 10});
    if (shift)
        QTest::keyPress(e.box(), Qt::Key_Shift, Qt::ShiftModifier);
    e.move(from.x(), from.y());
    Send(e.box(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(e.box(), QEvent::MouseMove, Shown(zoom, {30, 20}), Qt::NoButton, Qt::LeftButton);
    Send(e.box(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    const std::optional<SnapTarget> snap = Mode_(e).snapTarget();
    QCOMPARE(snap ? int(snap->kind) : -1, kind);
    if (kind == int(SnapTarget::Kind::Vertex)) {
        // The marker's dot is on the screen pixel where Bee's corner is drawn.
        const QImage shown = e.box()->grab().toImage();
        QCOMPARE(QColor(shown.pixel(corner)), QColor(0xff, 0x40, 0xc0));
    }
    Send(e.box(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    if (shift)
        QTest::keyRelease(e.box(), Qt::Key_Shift, Qt::NoModifier);
    // On Bee's corner, on its left edge at the pointer's row, or on the pixel under the pointer.
    const QPoint under = Under(zoom, to);
    const QPoint expected = kind == int(SnapTarget::Kind::Vertex) ? QPoint(50, 10)
                            : kind == int(SnapTarget::Kind::Edge) ? QPoint(50, under.y())
                                                                  : under;
    QCOMPARE(doc.hotSpot(a).Points[1], (HSPoint{expected.x(), expected.y()}));
    QVERIFY(!Mode_(e).snapTarget());
}

// The picture box hands the mode the whole event: Shift that only the mouse events carry
// (as input made by another program has it) is Shift held.
void TestEditMode::shiftCarriedByTheEventTurnsSnappingOff() {
    EditorFixture e;
    Start(e, {Square("Ant", 10, 10, 20, 1, 1), Square("Bee", 50, 10, 20, 1, 2)});
    e.click(20, 20);
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, e.box()->mapToGlobal(QPointF(at)), button, held,
                          Qt::ShiftModifier);
        QApplication::sendEvent(e.box(), &event);
    };
    send(QEvent::MouseButtonPress, {30, 10}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {30, 20}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, {47, 12}, Qt::NoButton, Qt::LeftButton);  // 3 from Bee's corner
    QVERIFY(!Mode_(e).snapTarget());
    send(QEvent::MouseButtonRelease, {47, 12}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(e.document().hotSpot(Index(e.document(), 1)).Points[1], (HSPoint{47, 12}));
}

void TestEditMode::duplicateAndDelete() {
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 30, 7, 1)});
    Document& doc = e.document();
    e.click(30, 30);
    QTest::keyClick(e.box(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(doc.count(), 2);
    const int copy = Mode_(e).selected();
    QVERIFY(copy >= 0 && doc.hotSpot(copy).ID != 1);
    QCOMPARE(Trim(doc.hotSpot(copy).Name), std::string("Ant copy"));
    QCOMPARE(int(doc.hotSpot(copy).Priority), 7);
    QCOMPARE(doc.hotSpot(copy).Points[0], (HSPoint{30, 30}));
    // Delete asks first; No keeps it, Yes removes it.
    e.boxes.answers << MsgResult::No;
    e.key(Qt::Key_Delete);
    QCOMPARE(doc.count(), 2);
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text, QStringLiteral("Are you sure you want to delete Ant copy?"));
    QCOMPARE(e.boxes.prompts[0].buttons, MsgButtons::YesNo);
    QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::Question);
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Warning!"));
    e.boxes.answers << MsgResult::Yes;
    e.key(Qt::Key_Delete);
    QCOMPARE(doc.count(), 1);
    QCOMPARE(Mode_(e).selected(), -1);
    // Deleting the last one leaves Test, Inspect and Edit off after the mode.
    e.click(30, 30);
    e.boxes.answers << MsgResult::Yes;
    e.key(Qt::Key_Delete);
    QCOMPARE(doc.count(), 0);
    e.ok()->click();
    QVERIFY(!e.action("mnuEditHotSpots")->isEnabled() && !e.action("mnuTestHotSpots")->isEnabled());
}

// The selection is part of each step: undoing a delete selects the hotspot again, undoing a
// duplicate selects the original, and redo selects what the step left selected.
void TestEditMode::undoAndRedoBringBackTheSelection() {
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 30, 7, 1), Square("Bee", 100, 20, 30, 2, 2)});
    Document& doc = e.document();
    QLabel* line = e.window().statusStrip()->selection();
    QVERIFY(line->isVisible());
    e.click(30, 30);
    QTest::keyClick(e.box(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Trim(doc.hotSpot(Mode_(e).selected()).Name), std::string("Ant copy"));
    e.boxes.answers << MsgResult::Yes;
    e.key(Qt::Key_Delete);
    QCOMPARE(Mode_(e).selected(), -1);
    QUndoStack* stack = doc.undoStack();
    stack->undo();  // the copy is back, selected
    QCOMPARE(Trim(doc.hotSpot(Mode_(e).selected()).Name), std::string("Ant copy"));
    QVERIFY(line->text().startsWith(QStringLiteral("Selected: Ant copy")));
    stack->undo();  // the copy is gone; Ant was selected before it
    QCOMPARE(Mode_(e).selected(), Index(doc, 1));
    QCOMPARE(line->text(), QStringLiteral("Selected: Ant\nID 1, priority 7"));
    stack->redo();
    QCOMPARE(Trim(doc.hotSpot(Mode_(e).selected()).Name), std::string("Ant copy"));
    stack->redo();
    QCOMPARE(Mode_(e).selected(), -1);
    QCOMPARE(line->text(), QStringLiteral("No hotspot selected"));
    // Leaving the mode takes the line away and leaves nothing selected.
    e.ok()->click();
    QVERIFY(!line->isVisible());
    QVERIFY(doc.selection().isEmpty());
}

void TestEditMode::doubleClickInsideChangesProperties() {
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 30, 7, 1)});
    Document& doc = e.document();
    const int steps = doc.undoStack()->count();
    OnNextModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("Bat"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    e.click(30, 30);
    DoubleClick(e, {30, 30});
    QCOMPARE(Trim(doc.hotSpot(0).Name), std::string("Bat"));
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    QCOMPARE(Mode_(e).selected(), 0);
    QVERIFY(e.window().statusStrip()->selection()->text().contains(QStringLiteral("Bat")));
}

void TestEditMode::editedFileReadsBackTheSame() {
    QTemporaryDir dir;
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 30, 1, 1), Square("Bee", 100, 20, 30, 1, 2)});
    Document& doc = e.document();
    e.click(30, 30);
    Drag(e, {50, 50}, {{70, 80}});
    DoubleClick(e, {35, 20});
    QTest::keyClick(e.box(), Qt::Key_Left, Qt::ShiftModifier);
    e.click(110, 30);
    Drag(e, {110, 30}, {{120, 45}});
    const std::string path = dir.filePath(QStringLiteral("edited.hsp")).toStdString();
    doc.setFilePath(path);
    const SaveOutcome saved = doc.save();
    QVERIFY(saved.written && saved.errors.empty());
    Document read;
    QCOMPARE(read.read(path), 0);
    QCOMPARE(read.count(), doc.count());
    for (int i = 0; i < doc.count(); ++i)
        QCOMPARE(PointsOf(read.hotSpot(i)), PointsOf(doc.hotSpot(i)));
    QCOMPARE(int(doc.hotSpot(0).NumPoints), 6);
}

void TestEditMode::clicksSelectAtEveryZoom_data() {
    AddEveryZoom();
}

void TestEditMode::clicksSelectAtEveryZoom() {
    const Zoom zoom = RowZoom();
    EditorFixture e;
    // Ant and Bee overlap round (70, 65), well away from their corners and edges even at 1/4x.
    Start(e, {Square("Ant", 10, 10, 80, 1, 1), Square("Bee", 50, 40, 80, 2, 2),
              Square("Dot", 150, 120, 20, 1, 3)});
    ZoomTo(e, zoom);
    const Document& doc = e.document();
    auto clickOn = [&](QPoint pixel) {
        const QPoint w = Shown(zoom, pixel);
        e.click(w.x(), w.y());
        return Mode_(e).selected();
    };
    QCOMPARE(clickOn({160, 130}), Index(doc, 3));
    QCOMPARE(clickOn({70, 65}), Index(doc, 1));
    QCOMPARE(clickOn({70, 65}), Index(doc, 2));  // again at the same place: the next one
    QCOMPARE(clickOn({190, 20}), -1);
}

void TestEditMode::marksKeepTheirScreenSize_data() {
    AddEveryZoom();
}

void TestEditMode::marksKeepTheirScreenSize() {
    const Zoom zoom = RowZoom();
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 40, 1, 1)});
    ZoomTo(e, zoom);
    PictureBox* box = e.box();
    const QPoint w = Shown(zoom, {40, 40});
    e.click(w.x(), w.y());
    QCOMPARE(Mode_(e).selected(), 0);
    // The marks are what the mode draws over the view (the hotspots' own fills and outlines
    // are under them either way).
    const auto marksPainter = box->overlayPainter;
    box->overlayPainter = nullptr;
    const QImage plain = Painted(box);
    box->overlayPainter = marksPainter;
    const QPoint topLeft = Shown(zoom, {20, 20}), bottomRight = Shown(zoom, {60, 60});
    const QList<QPoint> corners{topLeft, QPoint(bottomRight.x(), topLeft.y()), bottomRight,
                                QPoint(topLeft.x(), bottomRight.y())};
    const int half = EditMode::HANDLE_HALF;
    const QList<QPoint> marks = Changed(box, plain);
    // The outline is one screen pixel wide, on the rows and columns of the corners, and the
    // handles are squares of the same screen size at every zoom.
    for (const QPoint& p : marks) {
        bool onHandle = false;
        for (const QPoint& c : corners)
            onHandle |= qAbs(p.x() - c.x()) <= half && qAbs(p.y() - c.y()) <= half;
        const bool onOutline = p.x() == topLeft.x() || p.x() == bottomRight.x() ||
                               p.y() == topLeft.y() || p.y() == bottomRight.y();
        QVERIFY2(onHandle || onOutline, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
    for (const QPoint& c : corners) {
        QVERIFY(marks.contains(c + QPoint(-half, -half)));
        QVERIFY(marks.contains(c + QPoint(half, half)));
    }
}

void TestEditMode::dragsLandOnThePixelUnderThePointer_data() {
    AddZoomRows();
    QTest::addColumn<int>("grab");  // screen pixels from vertex 0's handle, into the hotspot
    QTest::addColumn<bool>("vertex");
    QTest::addColumn<QPoint>("to");  // where the drag ends, in screen pixels
    QTest::newRow("1/4x handle") << 1 << 4 << 2 << true << QPoint(2, 3);
    QTest::newRow("1/4x inside") << 1 << 4 << 5 << false << QPoint(12, 11);
    QTest::newRow("1x handle") << 1 << 1 << 3 << true << QPoint(7, 9);
    QTest::newRow("1x inside") << 1 << 1 << 5 << false << QPoint(40, 31);
    QTest::newRow("8x handle") << 8 << 1 << 3 << true << QPoint(8 * 55 + 6, 8 * 47 + 1);
    QTest::newRow("8x inside") << 8 << 1 << 6 << false << QPoint(8 * 25 + 7, 8 * 21);
}

void TestEditMode::dragsLandOnThePixelUnderThePointer() {
    const Zoom zoom = RowZoom();
    QFETCH(int, grab);
    QFETCH(bool, vertex);
    QFETCH(QPoint, to);
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 100, 1, 1)});
    ZoomTo(e, zoom);
    Document& doc = e.document();
    const QPoint inside = Shown(zoom, {70, 70});
    e.click(inside.x(), inside.y());
    QCOMPARE(Mode_(e).selected(), 0);
    const std::vector<HSPoint> before = PointsOf(doc.hotSpot(0));
    const QPoint from = Shown(zoom, {20, 20}) + QPoint(grab, grab);
    Drag(e, from, {from + QPoint(1, 1) * qMax(1, zoom.num / 2), to});
    const QPoint at = Under(zoom, to);
    if (vertex) {
        // The vertex, and the closing copy with it, go to the picture pixel under the pointer.
        QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{at.x(), at.y()}));
        QCOMPARE(doc.hotSpot(0).Points[4], (HSPoint{at.x(), at.y()}));
        QCOMPARE(doc.hotSpot(0).Points[2], before[2]);
    } else {
        // The whole hotspot moves by the picture pixels between press and release.
        const QPoint by = at - Under(zoom, from);
        QVERIFY(!by.isNull());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(doc.hotSpot(0).Points[i],
                     (HSPoint{before[i].X + by.x(), before[i].Y + by.y()}));
    }
}

void TestEditMode::doubleClickAt8xInsertsThePixelUnderThePointer() {
    const Zoom zoom{8, 1};
    EditorFixture e;
    Start(e, {Square("Ant", 20, 20, 40, 1, 1)});
    ZoomTo(e, zoom);
    Document& doc = e.document();
    const QPoint inside = Shown(zoom, {40, 40});
    e.click(inside.x(), inside.y());
    QCOMPARE(Mode_(e).selected(), 0);
    // On the top edge's screen row, at the last screen column of picture column 33.
    DoubleClick(e, Shown(zoom, {33, 20}) + QPoint(4, 0));
    QCOMPARE(int(doc.hotSpot(0).NumPoints), 6);
    QCOMPARE(doc.hotSpot(0).Points[1], (HSPoint{33, 20}));
    QCOMPARE(Mode_(e).selectedVertex(), 1);
}

QTEST_MAIN(TestEditMode)
#include "tst_editmode.moc"
