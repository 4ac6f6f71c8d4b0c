// Entering and leaving the modes: every way out of a mode leaves the editor the same.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editing/Document.h"
#include "shell/NewOptionsDialog.h"
#include "support/EditorFixture.h"
#include "support/TestFiles.h"

using namespace hse;
using namespace hse::test;

namespace {

// The triangle lies inside the 100 by 100 blank areas these tests make and clear of the hotspot
// "First" at 60 to 90.
const QList<QPoint> kTriangle = {{10, 10}, {40, 10}, {25, 40}};

// The three test ways must stay last, because leavingIsTheSameEveryWay treats every value from
// TestOk on as a test.
enum class Way { Cancel, Created, NewDocument, TestOk, TestEscapeOnWindow, TestEscapeOnPicture };

// Where the editor stands when the added menu items are compared with their buttons.
enum class Situation {
    StartUp,
    BlankArea,
    PictureWithHotSpots,
    LoadImageRemovedThem,
    LoadImageKeptThem,
    // Reached through openFile with a picture path rather than through Load Image.
    DroppedImageKeptThem,
    RemovalUndone,
    Creating,
    Testing,
    Inspecting,
    Editing,
    NewWithoutPicture,
};

// Load Image with the picture, answering the question about the hotspots when it comes.
void LoadPicture(EditorFixture& e, MsgResult removeAnswer) {
    // Yes answers the load question, and removeAnswer answers the removal question, which only
    // comes when hotspots exist.
    e.boxes.answers << MsgResult::Yes << removeAnswer;
    e.files.answers << ImageFixture(QStringLiteral("rgb.png"));
    e.window().LoadImageCommand();
    // Whatever was not used is cleared, such as the removal answer when the table was empty, so a
    // later prompt cannot take it.
    e.boxes.answers.clear();
}

// Two situations need only a blank area. Every other one loads a picture, adds the hotspot "Cup"
// and then takes one more step.
void Reach(EditorFixture& e, Situation s) {
    if (s == Situation::StartUp)
        return;
    if (s == Situation::BlankArea || s == Situation::NewWithoutPicture) {
        e.blankArea(100, 100);
        if (s == Situation::NewWithoutPicture) {
            // New over a blank area closes the picture window; its image dialog is cancelled.
            e.boxes.answers << MsgResult::No;
            e.files.answers << std::nullopt;
            // The handler runs on the next modal dialog, the New options dialog, where it picks
            // option1 and presses Command1.
            OnNextModal([](QWidget* d) {
                qobject_cast<NewOptionsDialog*>(d)->option1()->setChecked(true);
                d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            });
            e.action("mnuNew")->trigger();
        }
        return;
    }
    LoadPicture(e, MsgResult::No);
    e.createHotSpot(QStringLiteral("Cup"), {{2, 2}, {12, 2}, {7, 10}});
    switch (s) {
        case Situation::LoadImageRemovedThem:
            LoadPicture(e, MsgResult::Yes);
            break;
        case Situation::LoadImageKeptThem:
            LoadPicture(e, MsgResult::No);
            break;
        case Situation::DroppedImageKeptThem:
            e.boxes.answers << MsgResult::No;
            // The No to its question keeps the hotspot under the opened picture.
            e.window().openFile(ImageFixture(QStringLiteral("rgb.png")));
            break;
        case Situation::RemovalUndone:
            LoadPicture(e, MsgResult::Yes);
            // Undo brings back the hotspot the Yes removed, so the table holds one again.
            e.action("mnuUndo")->trigger();
            break;
        case Situation::Creating:
            e.window().StartCreate();
            break;
        case Situation::Testing:
            e.window().StartTest();
            break;
        case Situation::Inspecting:
            e.window().StartInspect();
            break;
        case Situation::Editing:
            e.window().StartEdit();
            break;
        default:
            break;
    }
}

}  // namespace

// QTest::addColumn and QFETCH store row values in QVariant, which needs these enums declared as
// metatypes.
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Situation)

class TestModes : public QObject {
    Q_OBJECT

private slots:
    void leavingIsTheSameEveryWay_data();
    void leavingIsTheSameEveryWay();
    void helpTopicFollowsTheMode();
    void editInstructionFitsItsLabel();
    void editInstructionNamesItsKeys();
    void toolbarTooltipsNameTheKeys_data();
    void toolbarTooltipsNameTheKeys();
    void addedItemsFollowOneState_data();
    void addedItemsFollowOneState();
};

void TestModes::leavingIsTheSameEveryWay_data() {
    QTest::addColumn<Way>("way");
    QTest::newRow("create: Cancel") << Way::Cancel;
    QTest::newRow("create: a hotspot created") << Way::Created;
    QTest::newRow("create: New replaces the document") << Way::NewDocument;
    QTest::newRow("test: OK") << Way::TestOk;
    QTest::newRow("test: Escape on the main window") << Way::TestEscapeOnWindow;
    QTest::newRow("test: Escape on the picture") << Way::TestEscapeOnPicture;
}

// Each way of leaving starts from a blank area holding one hotspot, so every way ends on the same
// set of checks.
void TestModes::leavingIsTheSameEveryWay() {
    QFETCH(Way, way);
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("First"), {{60, 60}, {90, 60}, {75, 90}});
    // This depends on the order of Way: every value from TestOk on is a test.
    const bool testing = way >= Way::TestOk;
    if (testing) {
        e.window().StartTest();
        QCOMPARE(e.state().CurrentMode, Mode::Test);
        QCOMPARE(e.label("lblInstruct")->text(),
                 QStringLiteral("Test hotspots by clicking on the image."));
        QVERIFY(!e.action("mnuUndo")->isEnabled());
    } else {
        e.window().StartCreate();
        // Creation shows a crosshair on the picture while the triangle's points are placed.
        QCOMPARE(e.box()->cursor().shape(), Qt::CrossCursor);
        e.drawPolygon(kTriangle);
        // Undo stays off while a mode is active.
        QVERIFY(!e.action("mnuUndo")->isEnabled());
    }
    switch (way) {
        case Way::Cancel:
            e.cancel()->click();
            break;
        case Way::Created:
            // The name dialog that OK opens gets "B" and is accepted, which creates a second
            // hotspot.
            OnNextModal([](QWidget* d) {
                d->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("B"));
                d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            });
            e.ok()->click();
            break;
        case Way::NewDocument:
            e.boxes.answers << MsgResult::No;
            OnNextModal([](QWidget* d) {
                qobject_cast<NewOptionsDialog*>(d)->option2()->setChecked(true);
                d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            });
            e.action("mnuNew")->trigger();
            break;
        case Way::TestOk:
            e.ok()->click();
            break;
        case Way::TestEscapeOnWindow:
            QTest::keyClick(&e.window(), Qt::Key_Escape);
            break;
        case Way::TestEscapeOnPicture:
            // The click at (5, 5) misses the hotspot at 60 to 90, and Escape then goes to the
            // picture instead of the main window.
            e.click(5, 5);
            e.key(Qt::Key_Escape);
            break;
    }
    QCOMPARE(e.state().CurrentMode, Mode::None);
    QCOMPARE(e.window().helpTopic(), MainWindow::TOPIC_CONTENTS);
    QVERIFY(!e.state().Drawing);
    QVERIFY(!e.ok()->isVisible() && !e.cancel()->isVisible());
    for (const char* l : {"lblConnect", "lblHSTitle", "lblHSName"})
        QVERIFY2(!e.label(l)->isVisible(), l);
    // A New that closes the picture window shows the capture labels again, as closing it
    // always does.
    for (const char* l : {"lblPoints", "lblPosition", "lblStart"})
        QVERIFY2(e.label(l)->isVisible() == (way == Way::NewDocument), l);
    // After New, the box may be gone with the picture window, so its cursor and layer are checked
    // only when it exists.
    if (e.box()) {
        QCOMPARE(e.box()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(e.box()->layer().isEmpty());
    }
    // After New, the toolbar depends on the new document, so these states are checked only for the
    // other ways.
    if (way != Way::NewDocument) {
        for (const char* b : {"cmdOpenFile", "cmdLoad", "cmdSaveFile", "cmdCreate", "cmdTest",
                              "cmdInspect", "cmdHelp"})
            QVERIFY2(e.button(b)->isEnabled(), b);
        QVERIFY(e.action("mnuUndo")->isEnabled());
    }
    // Leaving a capture clears the instruction; leaving a test keeps it.
    QCOMPARE(e.label("lblInstruct")->text().isEmpty(), !testing);
}

void TestModes::helpTopicFollowsTheMode() {
    EditorFixture e;
    QCOMPARE(e.window().helpTopic(), MainWindow::TOPIC_CONTENTS);
    e.blankArea(100, 100);
    e.window().StartCreate();
    QCOMPARE(e.window().helpTopic(), MainWindow::TOPIC_CREATE);
    e.cancel()->click();
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.window().StartTest();
    QCOMPARE(e.window().helpTopic(), MainWindow::TOPIC_TEST);
    e.ok()->click();
    QCOMPARE(e.window().helpTopic(), MainWindow::TOPIC_CONTENTS);
}

// Each line of the edit instructions must fit the label's content width when drawn in the label's
// font.
void TestModes::editInstructionFitsItsLabel() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.window().StartEdit();
    QLabel* label = e.label("lblInstruct");
    QVERIFY(!label->text().isEmpty());
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(),
                 qPrintable(line));
}

// The line count times the line spacing must fit the label's height. For example, 6 lines at 15
// pixels need 90 pixels.
void TestModes::editInstructionNamesItsKeys() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.window().StartEdit();
    QLabel* label = e.label("lblInstruct");
    for (const char* key : {"Arrows", "Shift", "Ctrl+D", "Delete", "cycle", "Double-click"})
        QVERIFY2(label->text().contains(QLatin1String(key)), key);
    // Every line shows, top to bottom.
    const int lines = int(label->text().count(QLatin1Char('\n'))) + 1;
    QVERIFY(lines * label->fontMetrics().lineSpacing() <= label->contentsRect().height());
}

// Buttons with a shortcut name it in parentheses. The others show their plain name.
void TestModes::toolbarTooltipsNameTheKeys_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("open") << "cmdOpenFile"
                          << "Open File (Ctrl+O)";
    QTest::newRow("save") << "cmdSaveFile"
                          << "Save File (Ctrl+S)";
    QTest::newRow("help") << "cmdHelp"
                          << "Help (F1)";
    QTest::newRow("load, no keys") << "cmdLoad"
                                   << "Load";
    QTest::newRow("create") << "cmdCreate"
                            << "Create";
    QTest::newRow("test") << "cmdTest"
                          << "Test";
    QTest::newRow("inspect") << "cmdInspect"
                             << "Inspect";
    QTest::newRow("edit") << "cmdEdit"
                          << "Edit Hotspots";
}

void TestModes::toolbarTooltipsNameTheKeys() {
    QFETCH(QString, button);
    QFETCH(QString, tooltip);
    EditorFixture e;
    QToolButton* b = e.button(qPrintable(button));
    QVERIFY(b);
    QCOMPARE(b->toolTip(), tooltip);
}

// QTEST_MAIN makes the main function for TestModes. The two definitions below still belong to the
// class declared above.
QTEST_MAIN(TestModes)
#include "tst_modes.moc"

void TestModes::addedItemsFollowOneState_data() {
    // Each row gives the expected hotspot count and whether Edit Hotspots, the zoom items and
    // History are on. Zoom is off only when there is no picture window, and History is off while
    // creating, testing or inspecting.
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<int>("hotSpots");
    QTest::addColumn<bool>("edit");     // Edit Hotspots, button and menu item
    QTest::addColumn<bool>("zoom");     // the View menu's zoom items
    QTest::addColumn<bool>("history");  // Edit > History
    QTest::newRow("start-up") << Situation::StartUp << 0 << false << false << true;
    QTest::newRow("blank area") << Situation::BlankArea << 0 << false << true << true;
    QTest::newRow("picture with a hotspot")
        << Situation::PictureWithHotSpots << 1 << true << true << true;
    QTest::newRow("Load Image removed them")
        << Situation::LoadImageRemovedThem << 0 << false << true << true;
    QTest::newRow("Load Image kept them")
        << Situation::LoadImageKeptThem << 1 << true << true << true;
    QTest::newRow("dropped image kept them")
        << Situation::DroppedImageKeptThem << 1 << true << true << true;
    QTest::newRow("removal undone") << Situation::RemovalUndone << 1 << true << true << true;
    QTest::newRow("creating") << Situation::Creating << 1 << false << true << false;
    QTest::newRow("testing") << Situation::Testing << 1 << false << true << false;
    QTest::newRow("inspecting") << Situation::Inspecting << 1 << false << true << false;
    QTest::newRow("editing") << Situation::Editing << 1 << false << true << true;
    QTest::newRow("New closed the picture window")
        << Situation::NewWithoutPicture << 0 << false << false << true;
}

// The button and the menu item for Edit Hotspots must always agree, in every situation.
void TestModes::addedItemsFollowOneState() {
    QFETCH(Situation, situation);
    QFETCH(int, hotSpots);
    QFETCH(bool, edit);
    QFETCH(bool, zoom);
    QFETCH(bool, history);
    EditorFixture e;
    Reach(e, situation);
    QCOMPARE(e.document().count(), hotSpots);
    QCOMPARE(e.button("cmdEdit")->isEnabled(), edit);
    QCOMPARE(e.action("mnuEditHotSpots")->isEnabled(), edit);
    for (const char* item : {"mnuZoomIn", "mnuZoomOut", "mnuActualSize", "mnuFitToWindow"})
        QVERIFY2(e.action(item)->isEnabled() == zoom, item);
    QCOMPARE(e.action("mnuHistory")->isEnabled(), history);
    // An item that is off does nothing: Edit Hotspots leaves an empty table alone.
    if (situation == Situation::LoadImageRemovedThem) {
        // Triggering a disabled QAction does nothing, so the mode stays None.
        e.action("mnuEditHotSpots")->trigger();
        QCOMPARE(e.window().mode(), Mode::None);
    }
}
