#include <QCheckBox>
#include <QColor>
#include <QKeySequence>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>

#include <cmath>
#include <memory>
#include <vector>

#include "core/AnsiText.h"
#include "core/Shapes.h"
#include "core/Simplify.h"
#include "shell/HotSpotListWindow.h"
#include "shell/ShapeMode.h"
#include "shell/StatusStrip.h"
#include "shell/Toolbar.h"
#include "support/EditorFixture.h"
#include "support/TestFiles.h"

using namespace hse;
using namespace hse::test;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

// A plain light picture: anything drawn over it shows.
QImage Picture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(0xf0, 0xf0, 0xf0));
    return image;
}

void Pointer(EditorFixture& e, QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers,
             Qt::MouseButtons held) {
    PictureBox* b = e.box();
    QMouseEvent event(type, at, b->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(b, &event);
}

// The pointer to the first point, the press there, a move to each point after it with the
// button held. No release.
void PressAndDrag(EditorFixture& e, const QList<QPoint>& path,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Pointer(e, QEvent::MouseMove, path.first(), modifiers, Qt::NoButton);
    Pointer(e, QEvent::MouseButtonPress, path.first(), modifiers, Qt::LeftButton);
    for (int i = 1; i < path.size(); ++i)
        Pointer(e, QEvent::MouseMove, path[i], modifiers, Qt::LeftButton);
}

void Release(EditorFixture& e, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Pointer(e, QEvent::MouseButtonRelease, at, modifiers, Qt::NoButton);
}

// A whole drag along the path, released at its last point.
void Drag(EditorFixture& e, const QList<QPoint>& path,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    PressAndDrag(e, path, modifiers);
    Release(e, path.last(), modifiers);
}

// The properties dialog, when it opens, filled with a name and OK pressed.
void NameNextHotSpot(const QString& name) {
    OnNextModal([name](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(name);
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPriority"))->setText(QStringLiteral("1"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
}

// Watches for modal dialogs while it lives: each one is counted and cancelled, so a step that
// should open none shows it did without the test hanging.
class ModalWatch {
public:
    ModalWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == last_)
                return;
            last_ = modal;
            ++opened;
            QTimer::singleShot(0, modal, &QWidget::close);
        });
        timer_.start(5);
    }
    int opened = 0;

private:
    QTimer timer_;
    QWidget* last_ = nullptr;
};

QList<QPoint> Corners(const HotSpotType& h) {
    QList<QPoint> out;
    for (int i = 0; i < h.NumPoints; ++i)
        out << QPoint(h.Points[std::size_t(i)].X, h.Points[std::size_t(i)].Y);
    return out;
}

QList<QPoint> Closed(const std::vector<HSPoint>& corners) {
    QList<QPoint> out;
    for (const HSPoint& c : corners)
        out << QPoint(c.X, c.Y);
    out << out.first();
    return out;
}

std::vector<HSPoint> Pixels(const QList<QPoint>& path) {
    std::vector<HSPoint> out;
    for (const QPoint& p : path)
        if (out.empty() || !(out.back() == HSPoint{p.x(), p.y()}))
            out.push_back({p.x(), p.y()});
    return out;
}

// A lasso round a circle of radius r about (cx, cy), one pointer position a degree, the last
// coming back near the first.
QList<QPoint> CircleStroke(double cx, double cy, double r) {
    QList<QPoint> path;
    for (int a = 0; a <= 360; ++a) {
        const double t = a * 3.14159265358979323846 / 180;
        path << QPoint(int(std::lround(cx + r * std::cos(t))),
                       int(std::lround(cy + r * std::sin(t))));
    }
    return path;
}

double DistanceToSegment(double px, double py, QPoint a, QPoint b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y(), qx = px - a.x(), qy = py - a.y();
    const double l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp((qx * dx + qy * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(qx - t * dx, qy - t * dy);
}

// The largest distance of a point of the path from the closed polygon.
double Straying(const QList<QPoint>& path, const QList<QPoint>& polygon) {
    double worst = 0;
    for (const QPoint& p : path) {
        double nearest = INFINITY;
        for (int i = 0; i + 1 < polygon.size(); ++i)
            nearest =
                std::min(nearest, DistanceToSegment(p.x(), p.y(), polygon[i], polygon[i + 1]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

HotSpotType Square(const char* name, int left, int top, int side, int id) {
    HotSpotType h;
    const std::vector<HSPoint> c = RectanglePolygon({left, top}, {left + side, top + side});
    h.NumPoints = 5;
    for (int i = 0; i < 4; ++i)
        h.Points[std::size_t(i)] = c[std::size_t(i)];
    h.Points[4] = c[0];
    h.Name = FixedField(name, NAME_CHARS);
    h.ID = int16_t(id);
    h.Priority = 1;
    h.Enabled = 1;
    return h;
}

const char* ToolAction(Mode tool) {
    return tool == Mode::Rectangle ? "mnuRectangle"
           : tool == Mode::Ellipse ? "mnuEllipse"
                                   : "mnuFreehand";
}

}  // namespace

Q_DECLARE_METATYPE(hse::Mode)

class TestShapeTools : public QObject {
    Q_OBJECT
private slots:
    void init();
    void offeredAsCreateIs();
    void shortcutsAreTheirOwn();
    void dragMakesOneHotSpot_data();
    void dragMakesOneHotSpot();
    void lassoFollowsTheCurve();
    void undoAndRedo();
    void escapeTakesBackTheDrag_data();
    void escapeTakesBackTheDrag();
    void degenerateDragsMakeNothing_data();
    void degenerateDragsMakeNothing();
    void cancelledDialogKeepsTheTool();
    void hundredthHotSpotEndsTheOffer();
    void snapsToNeighbours_data();
    void snapsToNeighbours();
    void snapReachIsInScreenPixels_data();
    void snapReachIsInScreenPixels();
    void showsTheShapeAndThePointer();

private:
    void loadPicture(EditorFixture& e);
    QTemporaryDir folder_;
};

void TestShapeTools::init() {
    QVERIFY(folder_.isValid());
}

void TestShapeTools::loadPicture(EditorFixture& e) {
    e.loadPicture(Picture(), folder_.filePath(QStringLiteral("plain.png")));
    e.boxes.prompts.clear();
}

// Off with no picture, as Create is; on with it; off while another mode works; each starts its
// tool from its menu item and from its button.
void TestShapeTools::offeredAsCreateIs() {
    EditorFixture e;
    const char* items[] = {"mnuRectangle", "mnuEllipse", "mnuFreehand"};
    const char* buttons[] = {"cmdRectangle", "cmdEllipse", "cmdFreehand"};
    const Mode tools[] = {Mode::Rectangle, Mode::Ellipse, Mode::Freehand};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!e.action(items[i])->isEnabled());
        QVERIFY(!e.button(buttons[i])->isEnabled());
    }
    loadPicture(e);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(e.action(items[i])->isEnabled());
        QVERIFY(e.button(buttons[i])->isEnabled());
        QCOMPARE(e.button(buttons[i])->toolTip(),
                 e.button(buttons[i])->accessibleName() + QStringLiteral(" (") +
                     e.action(items[i])->shortcut().toString(QKeySequence::NativeText) +
                     QLatin1Char(')'));
    }
    e.window().StartCreate();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!e.action(items[i])->isEnabled());
        QVERIFY(!e.button(buttons[i])->isEnabled());
    }
    e.cancel()->click();
    for (int i = 0; i < 3; ++i) {
        e.action(items[i])->trigger();
        QCOMPARE(e.window().mode(), tools[i]);
        QVERIFY(e.cancel()->isVisible());
        QVERIFY(!e.ok()->isVisible());
        QCOMPARE(e.window().helpTopic(), HelpTopic::SHAPES);
        QTest::keyClick(e.box(), Qt::Key_F1);
        QCOMPARE(e.help.topics.last(), HelpTopic::SHAPES);
        // Another tool cannot be started over it.
        e.action(items[(i + 1) % 3])->trigger();
        QCOMPARE(e.window().mode(), tools[i]);
        e.cancel()->click();
        QCOMPARE(e.window().mode(), Mode::None);
        e.button(buttons[i])->click();
        QCOMPARE(e.window().mode(), tools[i]);
        e.cancel()->click();
    }
}

// No two commands of the window share a key.
void TestShapeTools::shortcutsAreTheirOwn() {
    EditorFixture e;
    QMap<QString, QString> taken;
    for (QAction* a : e.window().findChildren<QAction*>()) {
        for (const QKeySequence& key : a->shortcuts()) {
            const QString text = key.toString(QKeySequence::PortableText);
            QVERIFY2(!taken.contains(text),
                     qPrintable(text + QStringLiteral(": ") + taken.value(text) +
                                QStringLiteral(", ") + a->objectName()));
            taken.insert(text, a->objectName());
        }
    }
    for (const char* name : {"mnuRectangle", "mnuEllipse", "mnuFreehand"})
        QVERIFY(!e.action(name)->shortcut().isEmpty());
}

void TestShapeTools::dragMakesOneHotSpot_data() {
    QTest::addColumn<Mode>("tool");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<QPoint>>("stored");  // the record's points, closing copy included
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
    const QList<QPoint> box{{10, 10}, {60, 10}, {60, 40}, {10, 40}, {10, 10}};
    QTest::newRow("a rectangle") << Mode::Rectangle << QList<QPoint>{{10, 10}, {30, 20}, {60, 40}}
                                 << none << box;
    QTest::newRow("a rectangle dragged up and left")
        << Mode::Rectangle << QList<QPoint>{{60, 40}, {40, 30}, {10, 10}} << none << box;
    QTest::newRow("shift keeps a square: the longer side wins")
        << Mode::Rectangle << QList<QPoint>{{10, 10}, {60, 30}} << shift
        << QList<QPoint>{{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}};
    QTest::newRow("a square stops at the area's edge")
        << Mode::Rectangle << QList<QPoint>{{180, 100}, {195, 140}} << shift
        << QList<QPoint>{{180, 100}, {199, 100}, {199, 119}, {180, 119}, {180, 100}};
    QTest::newRow("a rectangle dragged past the area is kept in it")
        << Mode::Rectangle << QList<QPoint>{{150, 100}, {260, 220}} << none
        << QList<QPoint>{{150, 100}, {199, 100}, {199, 149}, {150, 149}, {150, 100}};
    QTest::newRow("an ellipse") << Mode::Ellipse << QList<QPoint>{{20, 20}, {70, 50}, {120, 80}}
                                << none << Closed(EllipsePolygon(20, 20, 120, 80).points);
    QTest::newRow("shift keeps a circle") << Mode::Ellipse << QList<QPoint>{{20, 20}, {80, 50}}
                                          << shift << Closed(EllipsePolygon(20, 20, 80, 80).points);
    const QList<QPoint> stroke{{30, 30}, {90, 25}, {120, 60}, {100, 110}, {60, 120}, {35, 80}};
    QTest::newRow("a freehand lasso")
        << Mode::Freehand << stroke << none
        << Closed(SimplifyOutline(Pixels(stroke), MAX_POINTS, 1.0).points);
}

// Each tool by the mouse on the picture: one hotspot, through the properties dialog, with the
// shape's corners closed by a copy of the first; the tool ends as Create does.
void TestShapeTools::dragMakesOneHotSpot() {
    QFETCH(Mode, tool);
    QFETCH(QList<QPoint>, path);
    QFETCH(int, modifiers);
    QFETCH(QList<QPoint>, stored);
    EditorFixture e;
    loadPicture(e);
    e.action(ToolAction(tool))->trigger();
    QCOMPARE(e.window().mode(), tool);
    NameNextHotSpot(QStringLiteral("Door"));
    Drag(e, path, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(e.window().mode(), Mode::None);
    QCOMPARE(e.document().count(), 1);
    const HotSpotType& h = e.document().hotSpot(0);
    QCOMPARE(QString::fromStdString(h.Name).trimmed(), QStringLiteral("Door"));
    QCOMPARE(Corners(h), stored);
    QVERIFY(h.NumPoints <= MAX_RECORD_POINTS);
    QVERIFY(e.action("mnuTestHotSpots")->isEnabled());
    QVERIFY(e.action("mnuRectangle")->isEnabled());
    // Nothing of the drag stays drawn.
    QVERIFY(e.box()->layer().isEmpty());
    QVERIFY(!e.cancel()->isVisible());
    QVERIFY(!e.label("lblPoints")->isVisible());
}

// The lasso's simplification against a known curve: within a pixel of every place the pointer
// passed, with far fewer corners than the stroke, and never more than a pixel's error needs.
void TestShapeTools::lassoFollowsTheCurve() {
    EditorFixture e;
    loadPicture(e);
    e.action("mnuFreehand")->trigger();
    const QList<QPoint> stroke = CircleStroke(100, 75, 60);
    NameNextHotSpot(QStringLiteral("Ring"));
    Drag(e, stroke);
    QCOMPARE(e.document().count(), 1);
    const QList<QPoint> stored = Corners(e.document().hotSpot(0));
    QVERIFY2(Straying(stroke, stored) <= 1.0,
             qPrintable(QString::number(Straying(stroke, stored))));
    const int corners = int(stored.size()) - 1;
    QVERIFY2(corners >= 8 && corners <= 40, qPrintable(QString::number(corners)));
    // One corner fewer would not keep the stroke within the pixel.
    QVERIFY(SimplifyOutline(Pixels(stroke), corners - 1, 0.0).error > 1.0);
    QCOMPARE(stored.first(), stored.last());
}

// One step, named as Create names it; undo takes the hotspot away and redo brings it back.
void TestShapeTools::undoAndRedo() {
    EditorFixture e;
    loadPicture(e);
    QUndoStack* stack = e.document().undoStack();
    const int steps = stack->count();
    e.action("mnuEllipse")->trigger();
    NameNextHotSpot(QStringLiteral("Door"));
    Drag(e, {{30, 30}, {90, 70}});
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Create Hotspot \u201cDoor\u201d"));
    QCOMPARE(e.action("mnuUndo")->text(), QStringLiteral("&Undo Create Hotspot \u201cDoor\u201d"));
    const HotSpotType made = e.document().hotSpot(0);
    e.window().UndoCommand();
    QCOMPARE(e.document().count(), 0);
    QVERIFY(!e.action("mnuTestHotSpots")->isEnabled());
    e.window().RedoCommand();
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(e.document().hotSpot(0), made);
    QVERIFY(e.action("mnuTestHotSpots")->isEnabled());
}

void TestShapeTools::escapeTakesBackTheDrag_data() {
    QTest::addColumn<Mode>("tool");
    QTest::addColumn<bool>("onTheWindow");  // Escape with the focus outside the picture
    for (const Mode tool : {Mode::Rectangle, Mode::Ellipse, Mode::Freehand}) {
        const QByteArray name = ToolAction(tool);
        QTest::newRow(name + " on the picture") << tool << false;
        QTest::newRow(name + " on the window") << tool << true;
    }
}

// The first Escape takes back the drag: the picture is as it was before the press, and the
// release makes nothing; the next Escape leaves the tool.
void TestShapeTools::escapeTakesBackTheDrag() {
    QFETCH(Mode, tool);
    QFETCH(bool, onTheWindow);
    EditorFixture e;
    loadPicture(e);
    e.document().addHotSpot(Square("Near", 40, 40, 30, 0));
    e.action(ToolAction(tool))->trigger();
    e.move(150, 140);
    const QImage before = Painted(e.box());
    PressAndDrag(e, {{20, 20}, {60, 30}, {110, 90}, {30, 100}});
    QVERIFY(!e.box()->layer().isEmpty());
    QVERIFY(Painted(e.box()) != before);
    auto escape = [&] {
        if (onTheWindow) {
            e.window().setFocus();
            QTest::keyClick(&e.window(), Qt::Key_Escape);
        } else {
            e.key(Qt::Key_Escape);
        }
    };
    escape();
    QCOMPARE(e.window().mode(), tool);
    QVERIFY(e.box()->layer().isEmpty());
    {
        ModalWatch watch;
        Release(e, {30, 100});
        QCoreApplication::processEvents();
        QCOMPARE(watch.opened, 0);
    }
    QCOMPARE(e.document().count(), 1);
    e.move(150, 140);
    QCOMPARE(Painted(e.box()), before);
    escape();
    QCOMPARE(e.window().mode(), Mode::None);
    QVERIFY(e.action(ToolAction(tool))->isEnabled());
}

void TestShapeTools::degenerateDragsMakeNothing_data() {
    QTest::addColumn<Mode>("tool");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<bool>("told");  // the instruction says why
    QTest::newRow("a click with the rectangle")
        << Mode::Rectangle << QList<QPoint>{{50, 50}} << false;
    QTest::newRow("a click with the lasso") << Mode::Freehand << QList<QPoint>{{50, 50}} << false;
    QTest::newRow("a rectangle of no width")
        << Mode::Rectangle << QList<QPoint>{{50, 20}, {50, 90}} << true;
    QTest::newRow("an ellipse of no height")
        << Mode::Ellipse << QList<QPoint>{{20, 60}, {120, 60}} << true;
    QTest::newRow("a lasso of two points")
        << Mode::Freehand << QList<QPoint>{{20, 20}, {40, 30}} << true;
    QTest::newRow("a lasso along one line")
        << Mode::Freehand << QList<QPoint>{{20, 20}, {60, 40}, {100, 60}, {40, 30}} << true;
}

// A drag that encloses no area makes no hotspot and opens no dialog; the tool stays, and the
// next drag works.
void TestShapeTools::degenerateDragsMakeNothing() {
    QFETCH(Mode, tool);
    QFETCH(QList<QPoint>, path);
    QFETCH(bool, told);
    EditorFixture e;
    loadPicture(e);
    e.action(ToolAction(tool))->trigger();
    const QString instruction = e.label("lblInstruct")->text();
    {
        ModalWatch watch;
        Drag(e, path);
        QCoreApplication::processEvents();
        QCOMPARE(watch.opened, 0);
    }
    QCOMPARE(e.document().count(), 0);
    QCOMPARE(e.window().mode(), tool);
    QVERIFY(e.box()->layer().isEmpty());
    QCOMPARE(e.label("lblInstruct")->text() != instruction, told);
    if (told)
        QVERIFY(e.label("lblInstruct")->text().startsWith(QStringLiteral("The shape has no area")));
    NameNextHotSpot(QStringLiteral("Next"));
    Drag(e, {{20, 20}, {90, 20}, {90, 80}, {20, 80}, {60, 50}});
    QCOMPARE(e.document().count(), 1);
}

// Cancel in the properties dialog keeps the tool and takes the shape away; the dialog's
// refusals are the ones Create meets, and keep it open.
void TestShapeTools::cancelledDialogKeepsTheTool() {
    EditorFixture e;
    loadPicture(e);
    e.document().addHotSpot(Square("Door", 150, 10, 20, 0));
    e.action("mnuRectangle")->trigger();
    OnNextModal([](QWidget* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    Drag(e, {{10, 10}, {50, 50}});
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(e.window().mode(), Mode::Rectangle);
    QVERIFY(e.box()->layer().isEmpty());
    // A name taken already: the clash message, the dialog stays; then a free name goes in.
    OnNextModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("Door"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QVERIFY(dialog->isVisible());
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("Hall"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    Drag(e, {{10, 10}, {50, 50}});
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("Hotspot Door already exists.  Please enter another name for this "
                            "hotspot!"));
    QCOMPARE(e.document().count(), 2);
    QCOMPARE(e.window().mode(), Mode::None);
}

// The same limit as Create: the hotspot that makes 100 turns Create off, and the tools with it,
// buttons and items, also after the Inspector has turned every button back on.
void TestShapeTools::hundredthHotSpotEndsTheOffer() {
    EditorFixture e;
    loadPicture(e);
    std::vector<HotSpotType> many;
    for (int i = 0; i < CREATE_LIMIT_HOTSPOTS - 1; ++i)
        many.push_back(Square(qPrintable(QStringLiteral("Spot %1").arg(i)), (i % 10) * 14,
                              (i / 10) * 14, 4, i));
    e.document().addHotSpots(many, QStringLiteral("Many"));
    e.action("mnuFreehand")->trigger();
    NameNextHotSpot(QStringLiteral("Last"));
    Drag(e, {{150, 20}, {190, 30}, {180, 90}, {150, 80}});
    QCOMPARE(e.document().count(), CREATE_LIMIT_HOTSPOTS);
    QVERIFY(!e.action("mnuCreateHotSpot")->isEnabled());
    for (const char* name : {"mnuRectangle", "mnuEllipse", "mnuFreehand"})
        QVERIFY(!e.action(name)->isEnabled());
    e.window().StartInspect();
    e.window().listWindow()->okButton()->click();
    QCOMPARE(e.window().mode(), Mode::None);
    for (const char* name : {"cmdRectangle", "cmdEllipse", "cmdFreehand"})
        QVERIFY2(!e.button(name)->isEnabled(), name);
    e.button("cmdRectangle")->click();
    QCOMPARE(e.window().mode(), Mode::None);
}

void TestShapeTools::snapsToNeighbours_data() {
    QTest::addColumn<Mode>("tool");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<QPoint>>("stored");
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    // The neighbour is the square (50,50)-(100,100).
    QTest::newRow("the press snaps to a corner")
        << Mode::Rectangle << QList<QPoint>{{104, 46}, {150, 20}} << none
        << QList<QPoint>{{100, 20}, {150, 20}, {150, 50}, {100, 50}, {100, 20}};
    QTest::newRow("the release snaps to an edge")
        << Mode::Rectangle << QList<QPoint>{{10, 10}, {75, 46}} << none
        << QList<QPoint>{{10, 10}, {75, 10}, {75, 50}, {10, 50}, {10, 10}};
    QTest::newRow("ctrl keeps the pointer's pixels")
        << Mode::Rectangle << QList<QPoint>{{104, 46}, {150, 20}} << ctrl
        << QList<QPoint>{{104, 20}, {150, 20}, {150, 46}, {104, 46}, {104, 20}};
    QTest::newRow("the ellipse's box snaps")
        << Mode::Ellipse << QList<QPoint>{{103, 103}, {160, 140}} << none
        << Closed(EllipsePolygon(100, 100, 160, 140).points);
    QTest::newRow("the lasso runs along a neighbour's edge")
        << Mode::Freehand
        << QList<QPoint>{{60, 104}, {70, 103}, {80, 104}, {90, 103}, {90, 140}, {60, 140}} << none
        << Closed(SimplifyOutline(
                      Pixels({{60, 100}, {70, 100}, {80, 100}, {90, 100}, {90, 140}, {60, 140}}),
                      MAX_POINTS, 1.0)
                      .points);
    QTest::newRow("far from the neighbour nothing snaps")
        << Mode::Rectangle << QList<QPoint>{{110, 40}, {150, 20}} << none
        << QList<QPoint>{{110, 20}, {150, 20}, {150, 40}, {110, 40}, {110, 20}};
}

// The pointer snaps to the corners and edges of the hotspots near it as a dragged corner does
// in Edit mode (within six screen pixels, a corner before an edge), unless Ctrl is held; a
// marker shows where while the pointer hovers.
void TestShapeTools::snapsToNeighbours() {
    QFETCH(Mode, tool);
    QFETCH(QList<QPoint>, path);
    QFETCH(int, modifiers);
    QFETCH(QList<QPoint>, stored);
    EditorFixture e;
    loadPicture(e);
    e.document().addHotSpot(Square("Neighbour", 50, 50, 50, 0));
    e.action(ToolAction(tool))->trigger();
    NameNextHotSpot(QStringLiteral("New"));
    Drag(e, path, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(e.document().count(), 2);
    const int index = e.document().hotSpot(0).Name.rfind("New", 0) == 0 ? 0 : 1;
    QCOMPARE(Corners(e.document().hotSpot(index)), stored);
}

void TestShapeTools::snapReachIsInScreenPixels_data() {
    QTest::addColumn<QPoint>("away");  // from the neighbour's corner, in screen pixels
    QTest::addColumn<bool>("snaps");
    QTest::newRow("four screen pixels: two picture pixels") << QPoint(4, -4) << true;
    QTest::newRow("seven screen pixels: too far, though within six picture pixels")
        << QPoint(7, -7) << false;
}

// Zoomed in, the pointer snaps within the same number of screen pixels as at actual size.
void TestShapeTools::snapReachIsInScreenPixels() {
    QFETCH(QPoint, away);
    QFETCH(bool, snaps);
    EditorFixture e;
    loadPicture(e);
    e.document().addHotSpot(Square("Neighbour", 50, 50, 50, 0));
    for (int i = 0; i < 4 && e.box()->zoomFactor() < 2; ++i)
        e.window().ZoomIn();
    QCOMPARE(e.box()->zoomFactor(), 2.0);
    e.action("mnuRectangle")->trigger();
    // The middle of the corner's pixel on the screen.
    const QPointF corner = e.box()->toWidget(QPointF(100.5, 50.5));
    NameNextHotSpot(QStringLiteral("New"));
    Drag(e, {(corner + away).toPoint(), (corner + QPointF(100, -60)).toPoint()});
    QCOMPARE(e.document().count(), 2);
    const HotSpotType& made = e.document().hotSpot(1);
    QCOMPARE(made.Points[3] == (HSPoint{100, 50}), snaps);
}

// While dragging, the shape is drawn live in invert drawing over every hotspot, the status
// strip shows the start, the pointer's pixel and the corners; hovering near a neighbour shows
// the snap marker.
void TestShapeTools::showsTheShapeAndThePointer() {
    EditorFixture e;
    loadPicture(e);
    e.document().addHotSpot(Square("Neighbour", 50, 50, 50, 0));
    const QImage idle = Painted(e.box());
    e.action("mnuRectangle")->trigger();
    // Every hotspot is drawn in the tool, whether or not Show Hotspots is on.
    QVERIFY(!e.action("mnuShowHotSpots")->isChecked());
    QVERIFY(Painted(e.box()).pixel(75, 75) != idle.pixel(75, 75));
    QVERIFY(e.label("lblStart")->isVisible());
    QVERIFY(e.label("lblPosition")->isVisible());
    QVERIFY(!e.label("lblConnect")->isVisible());

    const QColor marker(0xff, 0x40, 0xc0);
    auto markerShown = [&] {
        const QImage now = Painted(e.box());
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (QColor(now.pixel(x, y)) == marker)
                    return true;
        return false;
    };
    e.move(20, 20);
    QVERIFY(!markerShown());
    QCOMPARE(e.label("lblPosition")->text(), QStringLiteral(" 20, 20"));
    e.move(103, 48);
    QVERIFY(markerShown());
    QCOMPARE(e.label("lblPosition")->text(), QStringLiteral(" 100, 50"));

    PressAndDrag(e, {{10, 10}, {30, 25}});
    QCOMPARE(e.label("lblStart")->text(), QStringLiteral(" 10, 10"));
    QCOMPARE(e.label("lblPosition")->text(), QStringLiteral(" 30, 25"));
    QCOMPARE(e.label("lblPoints")->text(), QStringLiteral("4"));
    // The outline's pixels are inverted, and only they: a corner, the middle of an edge, and
    // not the inside.
    const InvertLayer& layer = e.box()->layer();
    QVERIFY(layer.isSet(10, 10));
    QVERIFY(layer.isSet(20, 10));
    QVERIFY(layer.isSet(30, 18));
    QVERIFY(!layer.isSet(20, 18));
    Pointer(e, QEvent::MouseMove, QPoint(40, 30), Qt::NoModifier, Qt::LeftButton);
    QVERIFY(!layer.isSet(30, 18));
    QVERIFY(layer.isSet(40, 18));
    e.key(Qt::Key_Escape);
    Release(e, {40, 30});
    e.key(Qt::Key_Escape);
    QCOMPARE(e.window().mode(), Mode::None);
    QVERIFY(!e.label("lblStart")->isVisible());
}

QTEST_MAIN(TestShapeTools)
#include "tst_shapetools.moc"
