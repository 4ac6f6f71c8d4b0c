// Undo, redo and the History window in the real main window, and the mends around the
// document: a capture that ends when the document is replaced, names that come back as
// they were stored, Escape that leaves a test from the picture.
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QUndoView>

#include "core/AnsiText.h"
#include "core/NumberText.h"
#include "editing/Document.h"
#include "shell/HotSpotListWindow.h"
#include "shell/NewOptionsDialog.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"

using namespace hse;
using namespace hse::test;

namespace {

// A triangle that fits inside every area the tests use. Tests that need more hotspots shift the
// same shape right by 50 or 100 pixels, so no two outlines overlap.
const QList<QPoint> kTriangle = {{10, 10}, {40, 10}, {25, 40}};

// Removes every '&' so the text matches what the menu shows without its access-key markers. A
// doubled "&&" would vanish completely, which is why names with ampersands are compared through
// text() instead.
QString Shown(const QAction* a) {
    QString t = a->text();
    return t.remove(QLatin1Char('&'));
}

// Returns an empty array when the file cannot be opened, so a missing save makes the byte
// comparison fail rather than stop the run.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each slot builds its own EditorFixture, so no undo stack, document or queued answer carries over
// from one test to the next.
class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void editMenuItems();
    void undoAndRedoNameTheStep();
    void undoOfTheLastHotSpotSwitchesTestAndInspectOff();
    void notOfferedDuringACapture();
    void historyWindowJumps();
    void historyPanelTakesTheKeys_data();
    void historyPanelTakesTheKeys();
    void inspectorStepsAreUndone();
    void closeQuestionFollowsTheSavedStep();
    void loadImageClearIsOneStep();
    void loadImageStepBringsPictureAreaAndTable_data();
    void loadImageStepBringsPictureAreaAndTable();
    void newDuringCaptureEndsIt();
    void unchangedNameComesBackAsStored();
    void escapeOnThePictureLeavesTest();
};

// Separators are written as "-" so that both the order and the gaps between groups are checked
// along with the texts.
void TestUndo::editMenuItems() {
    EditorFixture e;
    auto* edit = e.find<QMenu>("mnuEdit");
    QStringList texts;
    for (QAction* a : edit->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texts, (QStringList{"&Load an Image",
                                 "&Create a Hotspot",
                                 "&Test Hotspots",
                                 "&Inspect Hotspots",
                                 "&Edit Hotspots",
                                 "-",
                                 "&Undo",
                                 "&Redo",
                                 "&History",
                                 "-",
                                 "Cu&t",
                                 "Co&py",
                                 "P&aste",
                                 "Paste i&n Place",
                                 "-",
                                 "Select &All",
                                 "Ena&ble Selected Hotspots",
                                 "Di&sable Selected Hotspots",
                                 "-",
                                 "Rectan&gle",
                                 "Elli&pse",
                                 "&Freehand",
                                 "-",
                                 "&Magic Wand",
                                 "Wand Joins &Diagonal Pixels",
                                 "Outline &Opaque Areas ...",
                                 "Edge-Following &Scissors",
                                 "-",
                                 "Trans&form Hotspots ...",
                                 "Replace &Picture ..."}));
    // Undo has exactly one shortcut. Redo has two, and the list order is part of the check.
    QCOMPARE(e.action("mnuUndo")->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Z")}));
    QCOMPARE(e.action("mnuRedo")->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    // With an empty stack both items are off, yet History stays available.
    QVERIFY(!e.action("mnuUndo")->isEnabled() && !e.action("mnuRedo")->isEnabled());
    QVERIFY(e.action("mnuHistory")->isEnabled());
}

// The step name goes into both menu items, with the hotspot name between typographic quotes.
void TestUndo::undoAndRedoNameTheStep() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("Cup"), kTriangle);
    QCOMPARE(Shown(e.action("mnuUndo")), QStringLiteral("Undo Create Hotspot \u201CCup\u201D"));
    QVERIFY(e.action("mnuUndo")->isEnabled());
    e.action("mnuUndo")->trigger();
    QCOMPARE(e.document().count(), 0);
    QCOMPARE(Shown(e.action("mnuRedo")), QStringLiteral("Redo Create Hotspot \u201CCup\u201D"));
    // Once nothing is left to undo, the item falls back to a bare "Undo" and is disabled.
    QCOMPARE(Shown(e.action("mnuUndo")), QStringLiteral("Undo"));
    QVERIFY(!e.action("mnuUndo")->isEnabled());
    e.action("mnuRedo")->trigger();
    QCOMPARE(e.document().count(), 1);
    QVERIFY(!e.action("mnuRedo")->isEnabled());
    // An ampersand in a name is shown as it is, not taken for an access key.
    e.createHotSpot(QStringLiteral("Tom & Jerry"), {{50, 50}, {80, 50}, {65, 80}});
    // Compared raw because Shown would strip both ampersands. The name's '&' is doubled so that
    // the menu displays it once, while the leading "&U" remains the access key.
    QCOMPARE(e.action("mnuUndo")->text(),
             QStringLiteral("&Undo Create Hotspot \u201CTom && Jerry\u201D"));
    // The earlier hotspot is still the first one and still holds its name in the fixed-width form
    // the document keeps.
    QCOMPARE(e.document().hotSpot(0).Name, FixedField("Cup", NAME_CHARS));
}

// Undoing the last hotspot must switch off Test and Inspect, both as buttons and as menu items;
// redoing must bring them back.
void TestUndo::undoOfTheLastHotSpotSwitchesTestAndInspectOff() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("Cup"), kTriangle);
    QVERIFY(e.button("cmdTest")->isEnabled() && e.action("mnuInspectHotSpots")->isEnabled());
    e.action("mnuUndo")->trigger();
    QVERIFY(!e.button("cmdTest")->isEnabled() && !e.button("cmdInspect")->isEnabled());
    QVERIFY(!e.action("mnuTestHotSpots")->isEnabled() &&
            !e.action("mnuInspectHotSpots")->isEnabled());
    e.action("mnuRedo")->trigger();
    QVERIFY(e.button("cmdTest")->isEnabled() && e.button("cmdInspect")->isEnabled());
    QVERIFY(e.action("mnuTestHotSpots")->isEnabled() &&
            e.action("mnuInspectHotSpots")->isEnabled());
}

void TestUndo::notOfferedDuringACapture() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("Cup"), kTriangle);
    // Two clicks leave a capture in progress, and during it the undo stack must not be reachable.
    e.window().StartCreate();
    e.click(10, 10);
    e.click(50, 50);
    QVERIFY(!e.action("mnuUndo")->isEnabled());
    // Calling the command directly skips the disabled menu item, yet it still changes nothing: the
    // hotspot stays and so do the captured points.
    e.window().UndoCommand();
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(e.state().LastPoint, 1);  // the capture goes on
    // The History window opens but stays disabled until Cancel ends the capture.
    e.window().ShowHistory();
    QVERIFY(!e.window().historyWindow()->isEnabled());
    e.cancel()->click();
    QVERIFY(e.action("mnuUndo")->isEnabled());
    QVERIFY(e.window().historyWindow()->isEnabled());
}

// The history view lists the clean start at row 0 and then one row per step. Choosing row n undoes
// or redoes until n hotspots remain, so row 1 leaves 1, row 0 leaves none, and row 3 brings all
// three back.
void TestUndo::historyWindowJumps() {
    EditorFixture e;
    e.blankArea(200, 100);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.createHotSpot(QStringLiteral("B"), {{60, 10}, {90, 10}, {75, 40}});
    e.createHotSpot(QStringLiteral("C"), {{110, 10}, {140, 10}, {125, 40}});
    e.window().ShowHistory();
    QWidget* history = e.window().historyWindow();
    QVERIFY(history && history->isVisible());
    QCOMPARE(history->windowTitle(), QStringLiteral("History"));
    auto* view = history->findChild<QUndoView*>();
    QVERIFY(view);
    QCOMPARE(view->model()->rowCount(), 4);  // the start and three steps
    QCOMPARE(view->model()->index(2, 0).data().toString(),
             QStringLiteral("Create Hotspot \u201CB\u201D"));
    view->setCurrentIndex(view->model()->index(1, 0));
    QCOMPARE(e.document().count(), 1);
    view->setCurrentIndex(view->model()->index(0, 0));
    QCOMPARE(e.document().count(), 0);
    // With no hotspots left, Test turns off just as it does for a menu undo.
    QVERIFY(!e.button("cmdTest")->isEnabled());
    view->setCurrentIndex(view->model()->index(3, 0));
    QCOMPARE(e.document().count(), 3);
    QVERIFY(e.button("cmdTest")->isEnabled());
}

// The panel is tried both docked and floating, because a floating dock is a separate top-level
// window.
void TestUndo::historyPanelTakesTheKeys_data() {
    QTest::addColumn<bool>("floating");
    QTest::newRow("docked") << false;
    QTest::newRow("floating") << true;
}

// The keys go to the undo view itself while it has the focus. From two steps (row 2), two undos
// reach row 0 and one redo returns to row 1, leaving one hotspot.
void TestUndo::historyPanelTakesTheKeys() {
    QFETCH(bool, floating);
    EditorFixture e;
    e.blankArea(200, 100);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.createHotSpot(QStringLiteral("B"), {{60, 10}, {90, 10}, {75, 40}});
    e.action("mnuHistory")->trigger();
    auto* history = qobject_cast<QDockWidget*>(e.window().historyWindow());
    QVERIFY(history && history->isVisible());
    // The checkable panel item follows the panel's visibility both ways.
    QVERIFY(e.action("mnuHistoryPanel")->isChecked());
    history->setFloating(floating);
    history->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(history));
    auto* view = history->findChild<QUndoView*>();
    view->setFocus();
    QVERIFY(view->hasFocus());
    QTest::keySequence(view, QKeySequence(QKeySequence::Undo));
    QCOMPARE(e.document().count(), 1);
    QTest::keySequence(view, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(e.document().count(), 0);
    QTest::keySequence(view, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(view->currentIndex().row(), 1);
    // Closed with its own button, it is shown again by the menu item.
    history->close();
    QVERIFY(!e.action("mnuHistoryPanel")->isChecked());
    e.action("mnuHistory")->trigger();
    QVERIFY(history->isVisible());
}

void TestUndo::inspectorStepsAreUndone() {
    EditorFixture e;
    e.blankArea(200, 100);
    e.createHotSpot(QStringLiteral("Lake"), kTriangle);
    e.createHotSpot(QStringLiteral("Zebra"), {{60, 10}, {90, 10}, {75, 40}});
    e.window().StartInspect();
    HotSpotListWindow* list = e.window().listWindow();
    // Change Zebra to Apple: it moves to the top.
    list->selectLine(1);
    OnNextModal([](QWidget* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("Apple"));
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    list->changeButton()->click();
    QCOMPARE(list->list()->item(0)->text().trimmed(), QStringLiteral("Apple"));
    // Delete Lake.
    list->selectLine(1);
    // The queued answer accepts the deletion question.
    e.boxes.answers << MsgResult::Yes;
    list->deleteButton()->click();
    QCOMPARE(list->list()->count(), 1);
    // OK closes the list and ends Inspect before the menu undo is used.
    list->okButton()->click();

    QCOMPARE(Shown(e.action("mnuUndo")), QStringLiteral("Undo Delete Hotspot \u201CLake\u201D"));
    e.action("mnuUndo")->trigger();
    QCOMPARE(e.document().count(), 2);
    // Index 1 matches name order here: with Apple and Lake, Lake is second; after the rename is
    // undone, with Lake and Zebra, Zebra is second.
    QCOMPARE(Trim(e.document().hotSpot(1).Name), std::string("Lake"));
    QCOMPARE(Shown(e.action("mnuUndo")),
             QStringLiteral("Undo Rename Hotspot \u201CZebra\u201D to \u201CApple\u201D"));
    e.action("mnuUndo")->trigger();
    QCOMPARE(Trim(e.document().hotSpot(1).Name), std::string("Zebra"));
    QCOMPARE(Shown(e.action("mnuRedo")),
             QStringLiteral("Redo Rename Hotspot \u201CZebra\u201D to \u201CApple\u201D"));
}

// Undoing back to the step that was saved clears the modified flag, so closing asks nothing. The
// second fixture saves the same single hotspot and then undoes past its save, which makes closing
// ask exactly once.
void TestUndo::closeQuestionFollowsTheSavedStep() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.HSP"));
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.files.answers << path;
    QVERIFY(e.window().Save());
    const QByteArray saved = Bytes(path);
    e.createHotSpot(QStringLiteral("B"), {{60, 10}, {90, 10}, {75, 40}});
    QVERIFY(e.document().isModified());
    e.action("mnuUndo")->trigger();  // back to what was saved
    QVERIFY(!e.document().isModified());
    // Earlier prompts are cleared so that only questions raised by close are counted.
    e.boxes.prompts.clear();
    e.window().close();
    QVERIFY(!e.window().isVisible());
    QVERIFY(e.boxes.prompts.isEmpty());

    EditorFixture f;
    f.blankArea(100, 100);
    f.createHotSpot(QStringLiteral("A"), kTriangle);
    const QString other = dir.filePath(QStringLiteral("other.HSP"));
    f.files.answers << other;
    QVERIFY(f.window().Save());
    // Equal bytes show that the second fixture saved the same document, so both save points stand
    // at the same step.
    QCOMPARE(Bytes(other), saved);
    f.action("mnuUndo")->trigger();  // past it
    QVERIFY(f.document().isModified());
    f.boxes.prompts.clear();
    // Answering No to the save question lets the window close without writing.
    f.boxes.answers << MsgResult::No;
    f.window().close();
    QCOMPARE(f.boxes.prompts.size(), 1);
    QCOMPARE(f.boxes.prompts.first().text, QStringLiteral("Save HotSpot Before Exit?"));
}

// Loading the picture and removing the hotspots form a single step: one undo brings the hotspot
// back.
void TestUndo::loadImageClearIsOneStep() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    // The answers are used in order: the first for loading an image, the second for removing the
    // existing hotspots.
    e.boxes.answers << MsgResult::Yes << MsgResult::Yes;  // load an image, remove the hotspots
    e.files.answers << QStringLiteral(HSE_FIXTURES_DIR "/images/rgb.png");
    e.window().LoadImageCommand();
    QCOMPARE(e.document().count(), 0);
    QCOMPARE(Shown(e.action("mnuUndo")), QStringLiteral("Undo Load Image"));
    e.action("mnuUndo")->trigger();
    QCOMPARE(e.document().count(), 1);
    // The document stays modified because the step that undid the load is not the step that was
    // saved.
    QVERIFY(e.document().isModified());  // the new picture is still unsaved
}

void TestUndo::loadImageStepBringsPictureAreaAndTable_data() {
    QTest::addColumn<bool>("fromBlank");  // the first side a blank 300 x 200 area, not a picture
    QTest::addColumn<bool>("remove");     // Yes to removing the previous hotspots
    QTest::newRow("picture, hotspots removed") << false << true;
    QTest::newRow("picture, hotspots kept") << false << false;
    QTest::newRow("blank area, hotspots removed") << true << true;
}

// Two generated pictures with different sizes and colours make each side easy to tell apart. The
// first side is either the large picture or a blank 300 x 200 area.
void TestUndo::loadImageStepBringsPictureAreaAndTable() {
    QFETCH(bool, fromBlank);
    QFETCH(bool, remove);
    QTemporaryDir dir;
    auto picture = [&dir](const char* name, int width, int height, QRgb colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(QString::fromLatin1(name));
        image.save(path);
        return path;
    };
    const QString large = picture("large.png", 800, 600, 0xff336699);
    const QString small = picture("small.png", 200, 150, 0xffcc9933);
    EditorFixture e;
    Document& doc = e.document();
    if (fromBlank) {
        e.blankArea(300, 200);
    } else {
        e.boxes.answers << MsgResult::Yes;
        e.files.answers << large;
        e.window().LoadImageCommand();
    }
    // Hotspots that only the first side holds.
    doc.addHotSpot(Square("Far", 250, 150, 40, 1, 1));
    doc.addHotSpot(Square("Near", 10, 10, 40, 1, 2));
    const AreaSize firstArea = doc.area();
    const std::string firstPath = doc.imagePath();
    const QImage firstPicture = e.box()->picture();
    const QString firstLabel = e.label("lblImage")->toolTip();
    const int steps = doc.undoStack()->count();

    // Yes to loading the image, then Yes or No to removing the two hotspots, depending on the row.
    e.boxes.answers << MsgResult::Yes << (remove ? MsgResult::Yes : MsgResult::No);
    e.files.answers << small;
    e.window().LoadImageCommand();
    const AreaSize secondArea = doc.area();
    // From a blank area the size stays 300 x 200. From a picture, the area takes the small
    // picture's 200 x 150.
    QCOMPARE(secondArea,
             fromBlank ? firstArea : (AreaSize{200, 150}));  // auto-size off after a blank area
    QCOMPARE(e.box()->picture().size(), QSize(200, 150));
    QCOMPARE(doc.count(), remove ? 0 : 2);
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    QCOMPARE(Shown(e.action("mnuUndo")), QStringLiteral("Undo Load Image"));

    // A failed QCOMPARE inside the lambda returns only from the lambda, so the caller checks
    // currentTestFailed afterwards to stop there.
    auto isFirstSide = [&] {
        QCOMPARE(doc.count(), 2);
        QCOMPARE(doc.area(), firstArea);
        QCOMPARE(e.box()->areaSize(), QSize(firstArea.width, firstArea.height));
        QCOMPARE(doc.imagePath(), firstPath);
        QCOMPARE(e.box()->picture().size(), firstPicture.size());
        // A blank first side has no picture, so its pixels and label tooltip are not compared.
        QCOMPARE(e.box()->picture().isNull(), fromBlank);
        if (!fromBlank)
            QCOMPARE(e.box()->picture().pixel(0, 0), firstPicture.pixel(0, 0));
        QCOMPARE(e.label("lblImage")->toolTip(), fromBlank ? QString() : firstLabel);
        QVERIFY(e.window().pictureWindow()->isVisible());
        QCOMPARE(e.button("cmdTest")->isEnabled(), true);
    };
    e.action("mnuUndo")->trigger();
    isFirstSide();
    if (QTest::currentTestFailed())
        return;
    // Redo must restore the second side in full. Test is only enabled when the hotspots were kept.
    e.action("mnuRedo")->trigger();
    QCOMPARE(doc.count(), remove ? 0 : 2);
    QCOMPARE(doc.area(), secondArea);
    QCOMPARE(Trim(doc.imagePath()), small.toStdString());
    QCOMPARE(e.box()->picture().pixel(0, 0), QImage(small).pixel(0, 0));
    QCOMPARE(e.label("lblImage")->toolTip(), small);
    QCOMPARE(e.button("cmdTest")->isEnabled(), !remove);
    // A second undo after the redo must land on the same first side again, still unsaved.
    e.action("mnuUndo")->trigger();
    isFirstSide();
    QVERIFY(doc.isModified());
}

// Two clicks make OK available. A New with a new image whose file dialog is cancelled must still
// end the capture, hide OK and Cancel, and leave nothing for a later OK to store.
void TestUndo::newDuringCaptureEndsIt() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.window().StartCreate();
    e.click(10, 10);
    e.click(50, 10);
    QVERIFY(e.ok()->isEnabled());
    // New with a new image, whose file dialog the user cancels.
    e.boxes.answers << MsgResult::No;  // do not save
    e.files.answers << std::nullopt;
    OnNextModal([](QWidget* d) {
        auto* options = qobject_cast<NewOptionsDialog*>(d);
        options->option1()->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    e.action("mnuNew")->trigger();
    QCOMPARE(e.state().CurrentMode, Mode::None);
    QVERIFY(!e.ok()->isVisible() && !e.cancel()->isVisible());
    QVERIFY(!e.label("lblConnect")->isVisible());
    e.window().OkCommand();  // nothing to store
    QCOMPARE(e.document().count(), 0);
}

// Changing only the priority must store the 32-character name exactly as it was read, leading
// blanks included, and show it that way in the dialog.
void TestUndo::unchangedNameComesBackAsStored() {
    EditorFixture e;
    e.blankArea(200, 100);
    // Two leading blanks and 30 letters: 32 characters, as a file may hold.
    const std::string stored = "  " + std::string(30, 'n');
    e.document().addHotSpot(Square(stored.c_str(), 10, 10, 20, 3, 0));
    e.window().SetToolbarState(true);
    e.window().StartInspect();
    HotSpotListWindow* list = e.window().listWindow();
    list->selectLine(0);
    QString shown;
    OnNextModal([&](QWidget* d) {
        shown = d->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->text();
        d->findChild<QLineEdit*>(QStringLiteral("txtPriority"))->setText(QStringLiteral("4"));
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    list->changeButton()->click();
    QCOMPARE(shown, QString::fromStdString(stored));
    QCOMPARE(e.document().hotSpot(0).Name, stored);
    QCOMPARE(int(e.document().hotSpot(0).Priority), 4);
    list->okButton()->click();
}

// The click on the picture gives it the focus, so Escape is delivered to the picture, and it must
// still leave Test and hide the name label.
void TestUndo::escapeOnThePictureLeavesTest() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.window().StartTest();
    e.click(20, 15);  // the picture takes the focus
    QCOMPARE(e.label("lblHSName")->text().trimmed(), QStringLiteral("A"));
    e.key(Qt::Key_Escape);
    QCOMPARE(e.state().CurrentMode, Mode::None);
    QVERIFY(!e.ok()->isVisible());
    QVERIFY(!e.label("lblHSName")->isVisible());
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
