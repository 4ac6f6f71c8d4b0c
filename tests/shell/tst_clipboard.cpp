// Edit > Cut, Copy, Paste and Paste in Place in the real main window, through the process's
// own clipboard: within a document, between two windows (the saved bytes of both), the
// table's limit, the texts other programs put there, where a paste lands, and the steps.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMimeData>
#include <QRect>
#include <QTest>
#include <QUndoStack>

#include "core/AnsiText.h"
#include "core/NumberText.h"
#include "editing/Document.h"
#include "editing/HotSpotClipboard.h"
#include "shell/EditMode.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"
#include "support/TestFiles.h"

using namespace hse;
using hse::test::EditorFixture;
using hse::test::ReadFile;
using hse::test::ScratchFolder;
using hse::test::Square;

// Needed so that `MsgResult` can be a `QTest::addColumn` column and can be read with `QFETCH`.
Q_DECLARE_METATYPE(hse::MsgResult)

namespace {

QClipboard* Clipboard() {
    return QGuiApplication::clipboard();
}

// Collects keys by position, 0 to `count()`-1.
HotSpotKeys AllKeys(const Document& doc) {
    HotSpotKeys keys;
    for (int i = 0; i < doc.count(); ++i)
        keys.insert(doc.keyAt(i));
    return keys;
}

// Matches the trimmed `Name` exactly, including case; names with no hotspot are skipped, so an
// empty list gives an empty set.
HotSpotKeys KeysNamed(const Document& doc, const QStringList& names) {
    HotSpotKeys keys;
    for (int i = 0; i < doc.count(); ++i)
        if (names.contains(QString::fromStdString(Trim(doc.hotSpot(i).Name))))
            keys.insert(doc.keyAt(i));
    return keys;
}

// Names in the document's own position order: after two pastes of Cup, position 1 holds "Cup
// copy".
QStringList Names(const Document& doc) {
    QStringList names;
    for (const HotSpotType& h : doc.hotSpots())
        names << QString::fromStdString(Trim(h.Name));
    return names;
}

// Sorted, because the order in which the selection yields its keys is not relied on.
QStringList SelectedNames(const Document& doc) {
    QStringList names;
    for (HotSpotKey key : doc.selection())
        names << QString::fromStdString(Trim(doc.hotSpot(key).Name));
    names.sort();
    return names;
}

// Each point counts as a 1×1 rectangle, so the last row and column are included: a square from (5,
// 5) of size 20 gives QRect(5, 5, 21, 21). Uniting with the starting null rectangle gives the
// other rectangle.
QRect Bounds(const Document& doc, const HotSpotKeys& keys) {
    QRect r;
    for (HotSpotKey key : keys) {
        const HotSpotType& h = doc.hotSpot(key);
        for (int j = 0; j < h.NumPoints; ++j)
            r |= QRect(h.Points[j].X, h.Points[j].Y, 1, 1);
    }
    return r;
}

// Three hotspots over a blank area of 120 x 90.
void FillExample(EditorFixture& e) {
    e.blankArea(120, 90);
    Document& doc = e.document();
    doc.addHotSpot(Square("Cup", 5, 5, 20, 1, 7));
    doc.addHotSpot(Square("Saucer", 30, 10, 30, 2, 8, 0));
    doc.addHotSpot(Square("Table", 70, 40, 40, 3, 9));
}

void SetText(const QByteArray& text) {
    // `setMimeData` takes ownership of the data object.
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text));
    Clipboard()->setMimeData(data);
    // Lets the clipboard's change notice, and anything it queues, run before the test reads the
    // menu items.
    QCoreApplication::processEvents();
}

}  // namespace

class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void menuItemsAndKeys();
    void copyInOneDocumentPasteInAnother();
    void pasteInTheSameDocumentRenamesAndRenumbers();
    void pastePastTheLimitIsRefused_data();
    void pastePastTheLimitIsRefused();
    void textOnTheClipboard_data();
    void textOnTheClipboard();
    void simplifiedOnlyWhenTheUserAgrees_data();
    void simplifiedOnlyWhenTheUserAgrees();
    void pasteGoesUnderThePointer();
    void pasteOutsideThePictureGoesToTheMiddleOfWhatIsSeen();
    void pasteIsClampedToTheArea();
    void undoAndRedoGiveBackTheSelection();
    void cutIsOneStep();
    void offeredWhereTheHistoryIs();
    void withoutAPictureNothingBreaks();
    void keysInEditMode();
};

// Runs before each test; the clipboard belongs to the process and outlives each fixture, so every
// test starts with nothing on it.
void TestClipboard::init() {
    Clipboard()->clear();
    QCoreApplication::processEvents();
}

void TestClipboard::menuItemsAndKeys() {
    // No picture is loaded here, so nothing can be selected and the clipboard has just been
    // cleared.
    EditorFixture e;
    const std::pair<const char*, QKeySequence> items[] = {
        {"mnuCut", QKeySequence("Ctrl+X")},
        {"mnuCopy", QKeySequence("Ctrl+C")},
        {"mnuPaste", QKeySequence("Ctrl+V")},
        {"mnuPasteInPlace", QKeySequence("Ctrl+Shift+V")}};
    for (const auto& [name, keys] : items) {
        QAction* a = e.action(name);
        QVERIFY2(a, name);
        QCOMPARE(a->shortcut(), keys);
        // Nothing selected and nothing on the clipboard.
        QVERIFY2(!a->isEnabled(), name);
    }
}

void TestClipboard::copyInOneDocumentPasteInAnother() {
    ScratchFolder dir;
    EditorFixture from;
    FillExample(from);
    from.files.answers << dir.path(QStringLiteral("from.hsp"));
    QVERIFY(from.window().SaveFileAs());
    const QByteArray saved = ReadFile(dir.path(QStringLiteral("from.hsp")));
    QVERIFY(!saved.isEmpty());

    from.document().setSelection(AllKeys(from.document()));
    QVERIFY(from.action("mnuCopy")->isEnabled());
    // The step count is taken before Copy, to show that Copy adds no step.
    const int steps = from.document().undoStack()->count();
    from.action("mnuCopy")->trigger();
    QVERIFY(Clipboard()->mimeData()->hasFormat(QLatin1String(HOTSPOTS_MIME_TYPE)));
    // Copying changes nothing in the document it copies from.
    QVERIFY(!from.document().isModified());
    QCOMPARE(from.document().undoStack()->count(), steps);

    EditorFixture to;
    to.blankArea(120, 90);
    QVERIFY(to.action("mnuPasteInPlace")->isEnabled());
    to.action("mnuPasteInPlace")->trigger();
    // Three hotspots into an empty table raise no question.
    QCOMPARE(to.boxes.prompts.size(), 0);
    QCOMPARE(to.document().undoStack()->undoText(), QStringLiteral("Paste 3 Hotspots"));
    QCOMPARE(SelectedNames(to.document()), (QStringList{"Cup", "Saucer", "Table"}));
    to.files.answers << dir.path(QStringLiteral("to.hsp"));
    QVERIFY(to.window().SaveFileAs());
    // The same hotspots, IDs, priorities and flags, byte for byte.
    QCOMPARE(ReadFile(dir.path(QStringLiteral("to.hsp"))), saved);
    // Saving the source again after Copy gives the same bytes, so Copy left the source document
    // unchanged.
    QVERIFY(from.window().Save());
    QCOMPARE(ReadFile(dir.path(QStringLiteral("from.hsp"))), saved);
}

void TestClipboard::pasteInTheSameDocumentRenamesAndRenumbers() {
    EditorFixture e;
    FillExample(e);
    Document& doc = e.document();
    doc.setSelection(KeysNamed(doc, {"Cup"}));
    e.action("mnuCopy")->trigger();
    e.action("mnuPasteInPlace")->trigger();
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Paste Hotspot \u201CCup copy\u201D"));
    e.action("mnuPasteInPlace")->trigger();
    // The first paste in place adds "Cup copy" and the second adds "Cup copy 2", since the names
    // before them are taken.
    QCOMPARE(Names(doc), (QStringList{"Cup", "Cup copy", "Cup copy 2", "Saucer", "Table"}));
    // The lowest IDs no entry has, as for a duplicate.
    QCOMPARE(doc.hotSpot(1).ID, 0);
    QCOMPARE(doc.hotSpot(2).ID, 1);
    QCOMPARE(doc.hotSpot(1).Points, doc.hotSpot(0).Points);
    QCOMPARE(SelectedNames(doc), QStringList{"Cup copy 2"});
}

void TestClipboard::pastePastTheLimitIsRefused_data() {
    QTest::addColumn<int>("inTable");
    QTest::addColumn<int>("onClipboard");
    QTest::addColumn<QString>("message");

    // 97 + 3 = 100 fills the table exactly; 98 + 3 = 101 and 100 + 1 = 101 are refused.
    QTest::newRow("up to the limit") << 97 << 3 << QString();
    QTest::newRow("one past it")
        << 98 << 3
        << QString("Cannot paste 3 hotspots: the table holds 98 of the 100 hotspots it can hold.");
    QTest::newRow("a full table")
        << 100 << 1
        << QString("Cannot paste 1 hotspot: the table holds 100 of the 100 hotspots it can hold.");
}

void TestClipboard::pastePastTheLimitIsRefused() {
    QFETCH(int, inTable);
    QFETCH(int, onClipboard);
    QFETCH(QString, message);
    EditorFixture source;
    source.blankArea(300, 300);
    for (int i = 0; i < onClipboard; ++i)
        source.document().addHotSpot(
            Square(("Clip " + std::to_string(i)).c_str(), 10 * i, 0, 8, 1, i));
    source.document().setSelection(AllKeys(source.document()));
    source.action("mnuCopy")->trigger();

    EditorFixture e;
    e.blankArea(300, 300);
    // The table is filled on a copy of the document's data and put back with one `replaceContent`
    // call.
    HotSpotDocument table = e.document().data();
    for (int i = 0; i < inTable; ++i)
        AddHotSpot(table, Square(("Spot " + std::to_string(i)).c_str(), i, i, 5, 1, i));
    e.document().replaceContent(table);
    // Create is switched on first, so the check after a successful paste shows that the paste
    // turned it off.
    e.window().commands().setEnabled(Command::Create, true);
    // Kept so a refused paste can be shown to add no step.
    const int steps = e.document().undoStack()->count();
    e.action("mnuPaste")->trigger();
    if (message.isEmpty()) {
        QCOMPARE(e.boxes.prompts.size(), 0);
        QCOMPARE(e.document().count(), inTable + onClipboard);
        // A full table takes no more creations.
        QVERIFY(!e.action("mnuCreateHotSpot")->isEnabled());
        return;
    }
    QCOMPARE(e.boxes.texts(), QStringList{message});
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Paste"));
    QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::Exclamation);
    // Nothing is cut short: the table and the history stay as they were.
    QCOMPARE(e.document().count(), inTable);
    QCOMPARE(e.document().undoStack()->count(), steps);
}

void TestClipboard::textOnTheClipboard_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QStringList>("names");  // the table after Paste in Place
    QTest::addColumn<QString>("message");

    QTest::newRow("our JSON, from a text editor")
        << QByteArray(R"({"format": "hotspots", "version": 1, "width": 40, "height": 30,
 "image": "", "hotspots": [{"name": "Lid", "id": 4, "priority": 1, "enabled": true,
 "points": [[1, 1], [9, 1], [9, 9], [1, 1]]}]})")
        << true << QStringList{"Cup", "Lid", "Saucer", "Table"} << QString();
    QTest::newRow("a labelme document")
        << QByteArray(R"({"version": "5.2.1", "flags": {}, "shapes": [{"label": "Cup",
 "points": [[1, 1], [12, 1], [6, 10]], "group_id": null, "shape_type": "polygon", "flags": {}}],
 "imagePath": "house.png", "imageData": null, "imageHeight": 12, "imageWidth": 16})")
        << true << QStringList{"Cup", "Cup copy", "Saucer", "Table"} << QString();
    QTest::newRow("area elements")
        << QByteArray(
               "<area shape=\"rect\" coords=\"1,2,10,12\" alt=\"Door\">"
               "<area shape=\"circle\" coords=\"50,50,10\" alt=\"Sun\">")
        << true << QStringList{"Cup", "Door", "Saucer", "Sun", "Table"} << QString();
    // Plain words are neither offered nor pasted; the message comes from running the command
    // anyway.
    QTest::newRow("words") << QByteArray("a cup on a saucer") << false
                           << QStringList{"Cup", "Saucer", "Table"}
                           << QString("Cannot paste the clipboard: it holds no hotspots");
    // JSON of the right shape is offered, and only the paste itself finds that a member is missing
    // and refuses it.
    QTest::newRow("our JSON, refused")
        << QByteArray(R"({"format": "hotspots", "version": 1, "width": 40, "height": 30,
 "image": "", "hotspots": [{"name": "Lid", "id": 4, "priority": 1, "enabled": true}]})")
        << true << QStringList{"Cup", "Saucer", "Table"}
        << QString("Cannot paste the clipboard: /hotspots/0: missing member \"points\"");
    QTest::newRow("an area refused")
        << QByteArray("<area shape=\"poly\" coords=\"1,2,3\" alt=\"Bad\">") << true
        << QStringList{"Cup", "Saucer", "Table"}
        << QString(
               "Cannot paste the clipboard: line 1, <area> 1: coords of a poly holds an odd "
               "number of values (3)");
}

void TestClipboard::textOnTheClipboard() {
    QFETCH(QByteArray, text);
    QFETCH(bool, offered);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    EditorFixture e;
    FillExample(e);
    SetText(text);
    QCOMPARE(e.action("mnuPaste")->isEnabled(), offered);
    QCOMPARE(e.action("mnuPasteInPlace")->isEnabled(), offered);
    // The command itself, whether it is offered or not.
    QMetaObject::invokeMethod(e.action("mnuPasteInPlace"), "triggered");
    QCOMPARE(e.boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Paste"));
    QCOMPARE(Names(e.document()), names);
}

void TestClipboard::simplifiedOnlyWhenTheUserAgrees_data() {
    QTest::addColumn<MsgResult>("answer");
    QTest::newRow("yes") << MsgResult::Yes;
    QTest::newRow("no") << MsgResult::No;
}

void TestClipboard::simplifiedOnlyWhenTheUserAgrees() {
    QFETCH(MsgResult, answer);
    EditorFixture e;
    e.blankArea(170, 170);
    // The fixture's polygon is too long to paste unchanged, so the paste asks first.
    SetText(ReadFile(QStringLiteral(HSE_FIXTURES_DIR "/json/long-polygon.json")));
    e.boxes.answers << answer;
    e.action("mnuPasteInPlace")->trigger();
    QVERIFY(!e.boxes.prompts.isEmpty());
    QVERIFY2(e.boxes.prompts[0].text.startsWith(QStringLiteral("Simplify ")),
             qPrintable(e.boxes.prompts[0].text));
    QCOMPARE(e.boxes.prompts[0].buttons, MsgButtons::YesNo);
    if (answer == MsgResult::Yes) {
        QCOMPARE(e.boxes.prompts.size(), 1);
        QVERIFY(e.document().count() > 0);
        for (const HotSpotType& h : e.document().hotSpots())
            QVERIFY(h.NumPoints <= MAX_RECORD_POINTS);
    } else {
        QCOMPARE(e.boxes.prompts.size(), 2);
        QVERIFY2(e.boxes.prompts[1].text.startsWith(QStringLiteral("Cannot paste the clipboard: ")),
                 qPrintable(e.boxes.prompts[1].text));
        QCOMPARE(e.document().count(), 0);
    }
}

void TestClipboard::pasteGoesUnderThePointer() {
    EditorFixture e;
    FillExample(e);
    Document& doc = e.document();
    doc.setSelection(KeysNamed(doc, {"Cup"}));  // 21 x 21 pixels, from (5, 5)
    e.action("mnuCopy")->trigger();
    e.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e.window()));
    // The pasted block is centred on the pointer: Cup is 21 wide, so (60, 50) puts its corner at
    // 60−10 = 50 and 50−10 = 40.
    QCursor::setPos(e.box()->mapToGlobal(QPoint(60, 50)));
    e.action("mnuPaste")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 0);
    QCOMPARE(Bounds(doc, doc.selection()), QRect(50, 40, 21, 21));
}

void TestClipboard::pasteOutsideThePictureGoesToTheMiddleOfWhatIsSeen() {
    EditorFixture e;
    FillExample(e);
    Document& doc = e.document();
    doc.setSelection(KeysNamed(doc, {"Cup"}));
    e.action("mnuCopy")->trigger();
    // Over the toolbar: the middle of the whole area, which is all seen.
    QCursor::setPos(e.window().mapToGlobal(QPoint(5, 5)));
    e.action("mnuPaste")->trigger();
    QCOMPARE(Bounds(doc, doc.selection()), QRect(50, 35, 21, 21));
}

void TestClipboard::pasteIsClampedToTheArea() {
    EditorFixture from;
    FillExample(from);
    from.document().setSelection(KeysNamed(from.document(), {"Table"}));  // 70..110, 40..80
    from.action("mnuCopy")->trigger();
    EditorFixture to;
    to.blankArea(60, 50);
    to.action("mnuPasteInPlace")->trigger();
    // Moved in as a whole where it fits (41 across), clamped where it does not (41 down in 50).
    QCOMPARE(Bounds(to.document(), to.document().selection()), QRect(19, 9, 41, 41));
}

void TestClipboard::undoAndRedoGiveBackTheSelection() {
    EditorFixture e;
    FillExample(e);
    Document& doc = e.document();
    doc.setSelection(KeysNamed(doc, {"Cup", "Table"}));
    e.action("mnuCopy")->trigger();
    // Saucer is selected before the paste, so Undo can be shown to give that earlier selection
    // back.
    doc.setSelection(KeysNamed(doc, {"Saucer"}));
    const int steps = doc.undoStack()->count();
    e.action("mnuPasteInPlace")->trigger();
    QCOMPARE(SelectedNames(doc), (QStringList{"Cup copy", "Table copy"}));
    // Pasting two hotspots is a single undo step.
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    e.action("mnuUndo")->trigger();
    QCOMPARE(Names(doc), (QStringList{"Cup", "Saucer", "Table"}));
    QCOMPARE(SelectedNames(doc), QStringList{"Saucer"});
    e.action("mnuRedo")->trigger();
    QCOMPARE(Names(doc), (QStringList{"Cup", "Cup copy", "Saucer", "Table", "Table copy"}));
    QCOMPARE(SelectedNames(doc), (QStringList{"Cup copy", "Table copy"}));
}

void TestClipboard::cutIsOneStep() {
    EditorFixture e;
    FillExample(e);
    Document& doc = e.document();
    doc.setSelection(KeysNamed(doc, {"Cup", "Table"}));
    const int steps = doc.undoStack()->count();
    e.action("mnuCut")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 0);  // no question: the step can be taken back
    QCOMPARE(Names(doc), QStringList{"Saucer"});
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Cut 2 Hotspots"));
    QVERIFY(doc.selection().isEmpty());
    // Nothing is selected after the cut, so Cut and Copy turn off.
    QVERIFY(!e.action("mnuCut")->isEnabled() && !e.action("mnuCopy")->isEnabled());
    e.action("mnuUndo")->trigger();
    QCOMPARE(Names(doc), (QStringList{"Cup", "Saucer", "Table"}));
    QCOMPARE(SelectedNames(doc), (QStringList{"Cup", "Table"}));
    e.action("mnuRedo")->trigger();
    QCOMPARE(Names(doc), QStringList{"Saucer"});
    QVERIFY(doc.selection().isEmpty());

    // What was cut pastes back where it was, under its own names.
    e.action("mnuPasteInPlace")->trigger();
    QCOMPARE(Names(doc), (QStringList{"Cup", "Saucer", "Table"}));

    // One hotspot names itself; cutting the last one empties the table as Delete does.
    doc.setSelection(AllKeys(doc));
    e.action("mnuCut")->trigger();
    // An empty name list clears the selection.
    doc.setSelection(KeysNamed(doc, {}));
    QCOMPARE(doc.count(), 0);
    QVERIFY(!e.button("cmdTest")->isEnabled());
    // The clipboard holds all three hotspots from the last cut, so this pastes them back.
    e.action("mnuPasteInPlace")->trigger();
    doc.setSelection(KeysNamed(doc, {"Saucer"}));
    e.action("mnuCut")->trigger();
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Cut Hotspot \u201CSaucer\u201D"));
    // Two hotspots remain, so Test stays available.
    QVERIFY(e.button("cmdTest")->isEnabled());
}

void TestClipboard::offeredWhereTheHistoryIs() {
    EditorFixture e;
    FillExample(e);
    Document& doc = e.document();
    QAction* cut = e.action("mnuCut");
    QAction* copy = e.action("mnuCopy");
    QAction* paste = e.action("mnuPaste");
    QAction* inPlace = e.action("mnuPasteInPlace");
    auto offered = [&] {
        return QList<bool>{cut->isEnabled(), copy->isEnabled(), paste->isEnabled(),
                           inPlace->isEnabled()};
    };
    QCOMPARE(offered(), (QList<bool>{false, false, false, false}));
    SetText("just words");
    // Text with no hotspots on the clipboard offers no paste.
    QCOMPARE(offered(), (QList<bool>{false, false, false, false}));
    doc.setSelection(KeysNamed(doc, {"Cup"}));
    QCOMPARE(offered(), (QList<bool>{true, true, false, false}));
    copy->trigger();
    QCOMPARE(offered(), (QList<bool>{true, true, true, true}));

    e.window().StartCreate();
    // Create mode turns all four items off, even with a selection and a clipboard full of
    // hotspots.
    QCOMPARE(offered(), (QList<bool>{false, false, false, false}));
    // An item that is off does nothing, whatever runs it.
    QMetaObject::invokeMethod(inPlace, "triggered");
    // The command itself checks that it is offered, so emitting `triggered` adds nothing.
    QCOMPARE(doc.count(), 3);
    e.cancel()->click();
    QCOMPARE(e.window().mode(), Mode::None);
    doc.setSelection(KeysNamed(doc, {"Cup"}));
    QCOMPARE(offered(), (QList<bool>{true, true, true, true}));
    e.window().StartTest();
    QCOMPARE(offered(), (QList<bool>{false, false, false, false}));
    // Mode is reset directly to leave Test mode before Edit starts.
    e.window().setMode(Mode::None);
    e.window().StartEdit();
    // Edit mode starts with nothing selected; the clipboard still holds Cup.
    QCOMPARE(offered(), (QList<bool>{false, false, true, true}));
    // (10, 10) lies inside Cup, so this click in Edit mode selects it.
    e.click(10, 10);
    QCOMPARE(offered(), (QList<bool>{true, true, true, true}));
    Clipboard()->clear();
    QCoreApplication::processEvents();
    // Clearing the clipboard turns off only the paste items; the selection keeps Cut and Copy
    // available.
    QCOMPARE(offered(), (QList<bool>{true, true, false, false}));
}

void TestClipboard::withoutAPictureNothingBreaks() {
    EditorFixture e;
    // No picture has been loaded, so there is no box.
    QVERIFY(!e.window().pictureBox());
    SetText("<area shape=\"rect\" coords=\"100,100,300,200\" alt=\"Door\">");
    QVERIFY(e.action("mnuPaste")->isEnabled());
    e.action("mnuPaste")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 0);
    Document& doc = e.document();
    QCOMPARE(doc.count(), 1);
    // Into the area the editor has before anything is loaded.
    const QRect area(0, 0, Document::DESIGN_AREA.width, Document::DESIGN_AREA.height);
    QVERIFY(area.contains(Bounds(doc, AllKeys(doc))));
    e.action("mnuCopy")->trigger();
    e.action("mnuCut")->trigger();
    QCOMPARE(doc.count(), 0);
}

void TestClipboard::keysInEditMode() {
    EditorFixture e;
    FillExample(e);
    Document& doc = e.document();
    e.window().activateWindow();
    // The window must be active for the shortcut keys sent to the box to reach it.
    QVERIFY(QTest::qWaitForWindowActive(&e.window()));
    e.window().StartEdit();
    e.click(10, 10);
    QCOMPARE(SelectedNames(doc), QStringList{"Cup"});
    QTest::keyClick(e.box(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(Clipboard()->mimeData()->hasFormat(QLatin1String(HOTSPOTS_MIME_TYPE)));
    QTest::keyClick(e.box(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Names(doc), (QStringList{"Cup", "Cup copy", "Saucer", "Table"}));
    // Edit mode shows the pasted hotspot as its selection.
    QCOMPARE(e.window().editMode()->selected(), 1);
    QTest::keyClick(e.box(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(Names(doc), (QStringList{"Cup", "Saucer", "Table"}));
    // -1 means nothing is selected after the cut, and the window stays in Edit mode.
    QCOMPARE(e.window().editMode()->selected(), -1);
    QCOMPARE(e.window().mode(), Mode::Edit);
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
