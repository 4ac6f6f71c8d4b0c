// The Properties panel on the real window: each entry is checked by the properties dialog's
// rules with its messages and changes the document as one step; several selected hotspots
// show what they share and take a priority or an enabled flag together; the panel follows the
// document and is offered only while the document may change.
#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/NumberText.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "shell/CornerTableModel.h"
#include "shell/PropertiesPanel.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"

using namespace hse;
using namespace hse::test;

namespace {

// Scans the document in order and returns the key of the first hotspot whose name, after Trim,
// equals the given text exactly, so the match is case-sensitive; NoHotSpot comes back when no name
// matches.
HotSpotKey KeyOf(const Document& doc, const char* name) {
    for (int i = 0; i < doc.count(); ++i)
        if (Trim(doc.hotSpot(i).Name) == name)
            return doc.keyAt(i);
    return HotSpotKey::NoHotSpot;
}

// Three hotspots on a 200 x 150 area: Bell (priority 7, ID 1), Cup (2, ID 0) and Door
// (3, ID 2, disabled).
void Start(EditorFixture& e) {
    // The area comes first so that every square lies inside it. The trailing 0 on Door's square is
    // what leaves it disabled, while Cup and Bell stay enabled.
    e.blankArea(200, 150);
    e.document().addHotSpot(Square("Cup", 10, 10, 20, 2, 0));
    e.document().addHotSpot(Square("Bell", 40, 10, 20, 7, 1));
    e.document().addHotSpot(Square("Door", 70, 10, 20, 3, 2, 0));
    // The entries take the keyboard as in a window the user is working in.
    e.window().activateWindow();
    // Until the window is active, key clicks sent by Type may not reach the focused entry, so each
    // test waits here before typing.
    QVERIFY(QTest::qWaitForWindowActive(&e.window()));
}

// The panel belongs to the window, so the reference stays valid only while the fixture that owns
// the window lives.
PropertiesPanel& Panel(EditorFixture& e) {
    return *e.window().propertiesPanel();
}

// Replaces an entry's text as the user types it, then presses Enter.
void Type(QLineEdit* edit, const QString& text) {
    // Select-all followed by Backspace empties the entry first, so the typed text replaces the old
    // value instead of being added to it. An empty text therefore leaves the entry blank, which is
    // what the "priority emptied" row relies on.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // Return is what hands the entry to the panel's checks; until this key, the text is only
    // typed.
    QTest::keyClick(edit, Qt::Key_Return);
}

// Types a value into a corner's cell through the view's own editor; returns the editor's
// range as "min..max".
QString TypeCorner(QTableView* table, int row, int column, int value) {
    // Opening the cell's editor puts a QSpinBox under the viewport. Its range is read before
    // setValue, because the range is the very thing the caller checks.
    const QModelIndex cell = table->model()->index(row, column);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto* box = table->viewport()->findChild<QSpinBox*>();
    // "no editor" fails the caller's range comparison with a readable value instead of
    // dereferencing null.
    if (!box)
        return QStringLiteral("no editor");
    const QString range = QStringLiteral("%1..%2").arg(box->minimum()).arg(box->maximum());
    box->setValue(value);
    QTest::keyClick(box, Qt::Key_Return);
    // The view takes the value once the editor has seen the key.
    QCoreApplication::processEvents();
    return range;
}

// Selects what a data row edits or reads; the metatype declaration below lets it be used as a
// QTest column.
enum class Field { Name, Priority, Enabled, CornerX, CornerY };

// Gives the priority for Field::Priority and the enabled flag for every other field, so it is
// meaningful only for the two fields the several-selected rows use.
int Value(const HotSpotType& h, Field field) {
    return field == Field::Priority ? h.Priority : h.Enabled;
}

}  // namespace

Q_DECLARE_METATYPE(Field)

class TestPropertiesPanel : public QObject {
    Q_OBJECT
private slots:
    void showsTheSelectedHotSpot();
    void editsOneHotSpot_data();
    void editsOneHotSpot();
    void escapeTakesBackWhatWasTyped();
    void severalSelectedShowWhatTheyShare();
    void severalSelectedTakeOneStep_data();
    void severalSelectedTakeOneStep();
    void followsTheDocument();
    void offeredOnlyWhileTheDocumentMayChange();
    void keptAcrossARestart();
};

// With nothing selected the panel is visible but empty, and its menu action is checked.
void TestPropertiesPanel::showsTheSelectedHotSpot() {
    EditorFixture e;
    Start(e);
    PropertiesPanel& panel = Panel(e);
    QVERIFY(panel.isVisible());
    QVERIFY(e.action("mnuPropertiesPanel")->isChecked());
    // Nothing selected: empty and disabled.
    QVERIFY(!panel.form()->isEnabled());
    QCOMPARE(panel.nameEdit()->text(), QString());
    QCOMPARE(panel.priorityEdit()->text(), QString());
    QCOMPARE(panel.cornerModel()->rowCount(), 0);

    // Selecting Door alone fills the form, and the ID entry stays read-only.
    e.document().setSelection({KeyOf(e.document(), "Door")});
    QVERIFY(panel.form()->isEnabled() && panel.nameEdit()->isEnabled());
    QCOMPARE(panel.nameEdit()->text(), QStringLiteral("Door"));
    QCOMPARE(panel.idEdit()->text(), QStringLiteral("2"));
    QVERIFY(panel.idEdit()->isReadOnly());
    QCOMPARE(panel.priorityEdit()->text(), QStringLiteral("3"));
    QCOMPARE(panel.enabledBox()->checkState(), Qt::Unchecked);
    // Four corners: the closing copy of the first is not a row.
    const CornerTableModel& corners = *panel.cornerModel();
    QCOMPARE(corners.rowCount(), 4);
    // Door is the square at (70, 10) with side 20, so the corner in row 2 is (70 + 20, 10 + 20) =
    // (90, 30).
    QCOMPARE(corners.index(2, CornerTableModel::XColumn).data().toInt(), 90);
    QCOMPARE(corners.index(2, CornerTableModel::YColumn).data().toInt(), 30);

    e.document().clearSelection();
    QVERIFY(!panel.form()->isEnabled());
    QCOMPARE(panel.nameEdit()->text(), QString());
    QCOMPARE(corners.rowCount(), 0);
}

void TestPropertiesPanel::editsOneHotSpot_data() {
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    // For refused rows, "stored" is Cup's unchanged value: name "Cup", priority 2.
    QTest::addColumn<QString>("refusal");  // the message, empty when the entry is taken
    QTest::addColumn<QString>("stored");   // the field afterwards, as the document has it

    const QString clash =
        QStringLiteral("Hotspot Bell already exists.  Please enter another name for this hotspot!");
    const QString range = QStringLiteral("Priority must be in the range 1-100.");
    QTest::newRow("new name") << Field::Name << "Lamp"
                              << ""
                              << "Lamp";
    // A clash is found only for the exact name. "bell" in another case is accepted, while " Bell "
    // is refused, so the blanks are ignored when looking for a clash even though "  Mug" is stored
    // with its leading blanks.
    QTest::newRow("another hotspot's name") << Field::Name << "Bell" << clash << "Cup";
    QTest::newRow("another's name in other case") << Field::Name << "bell"
                                                  << ""
                                                  << "bell";
    QTest::newRow("name with blanks around, kept as typed") << Field::Name << "  Mug"
                                                            << ""
                                                            << "  Mug";
    QTest::newRow("another's name with blanks round it")
        << Field::Name << " Bell " << clash << "Cup";
    QTest::newRow("priority 1") << Field::Priority << "1"
                                << ""
                                << "1";
    QTest::newRow("priority 100") << Field::Priority << "100"
                                  << ""
                                  << "100";
    // Blanks around a number are accepted, and the entry then shows the bare value "7".
    QTest::newRow("priority 7 with blanks") << Field::Priority << " 7 "
                                            << ""
                                            << "7";
    // Priority runs from 1 to 100 inclusive. Zero, 101, non-digits and an empty entry all get the
    // same range message and leave 2 in place.
    QTest::newRow("priority 0") << Field::Priority << "0" << range << "2";
    QTest::newRow("priority 101") << Field::Priority << "101" << range << "2";
    QTest::newRow("priority abc") << Field::Priority << "abc" << range << "2";
    QTest::newRow("priority emptied") << Field::Priority << "" << range << "2";
    // The typed text is unused here: clicking the box flips Cup from enabled to 0.
    QTest::newRow("enabled off") << Field::Enabled << ""
                                 << ""
                                 << "0";
    // 25 lies inside 0..199 across; 149 is the last pixel down of the 150-high area.
    QTest::newRow("corner x") << Field::CornerX << "25"
                              << ""
                              << "25";
    QTest::newRow("corner y") << Field::CornerY << "149"
                              << ""
                              << "149";
}

void TestPropertiesPanel::editsOneHotSpot() {
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    const HotSpotKey cup = KeyOf(doc, "Cup");
    doc.setSelection({cup});
    const HotSpotType before = doc.hotSpot(cup);
    PropertiesPanel& panel = Panel(e);
    QUndoStack& stack = *doc.undoStack();
    // The step count is taken before typing so the test can prove that an accepted entry adds
    // exactly one undo step and a refused one adds none.
    const int steps = stack.count();

    QString read;
    switch (field) {
        case Field::Name:
            Type(panel.nameEdit(), typed);
            // Trailing blanks are stripped so that a name held in a fixed-width field compares
            // with what was typed; leading blanks stay, as the "  Mug" row needs.
            read = QString::fromStdString(doc.hotSpot(cup).Name).remove(QRegularExpression(" +$"));
            break;
        case Field::Priority:
            Type(panel.priorityEdit(), typed);
            read = QString::number(doc.hotSpot(cup).Priority);
            break;
        case Field::Enabled:
            panel.enabledBox()->click();
            read = QString::number(doc.hotSpot(cup).Enabled);
            break;
        case Field::CornerX:
        case Field::CornerY: {
            const int column =
                field == Field::CornerX ? CornerTableModel::XColumn : CornerTableModel::YColumn;
            // The editor takes only the area's pixels: 0..199 across, 0..149 down.
            QCOMPARE(TypeCorner(panel.cornerTable(), 0, column, typed.toInt()),
                     field == Field::CornerX ? QStringLiteral("0..199") : QStringLiteral("0..149"));
            // Row 0 of the table is Points[0]. Cup's four corners are followed by a closing copy
            // at index 4, and editing a corner must neither drop nor add a point.
            const HotSpotType& h = doc.hotSpot(cup);
            read = QString::number(field == Field::CornerX ? h.Points[0].X : h.Points[0].Y);
            // The closing copy follows the first corner.
            QCOMPARE(h.Points[4], h.Points[0]);
            QCOMPARE(h.NumPoints, before.NumPoints);
            break;
        }
    }
    QCOMPARE(read, stored);
    if (refusal.isEmpty()) {
        // On failure, every message shown is printed joined with "|", so an unexpected refusal is
        // visible in the log.
        QVERIFY2(e.boxes.prompts.isEmpty(), qPrintable(e.boxes.texts().join(QLatin1Char('|'))));
        QCOMPARE(stack.count(), steps + 1);
        // A single undo must restore the whole hotspot, so the edit cannot have been spread over
        // several steps.
        stack.undo();
        QCOMPARE(doc.hotSpot(cup), before);
        stack.redo();
        QCOMPARE(read, stored);
    } else {
        // The dialog's message, once; nothing changes and the entry stays to be corrected.
        QCOMPARE(e.boxes.texts(), QStringList{refusal});
        // A name refusal uses the "Error saving Hotspot" title and a priority refusal uses
        // "Hotspot Editor". Both have an OK button and no icon.
        QCOMPARE(e.boxes.prompts[0].buttons, MsgButtons::OK);
        QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::None);
        QCOMPARE(e.boxes.prompts[0].title, field == Field::Name
                                               ? QStringLiteral("Error saving Hotspot")
                                               : QStringLiteral("Hotspot Editor"));
        QCOMPARE(stack.count(), steps);
        QCOMPARE(doc.hotSpot(cup), before);
        // Only name and priority rows carry a refusal, so the entry is one of these two.
        QLineEdit* entry = field == Field::Name ? panel.nameEdit() : panel.priorityEdit();
        QCOMPARE(entry->text(), typed);
        // The refused text stays in the entry and the entry keeps the focus, so the user can
        // correct it in place.
        QVERIFY(entry->hasFocus());
    }
    // The panel shows what the document holds, whichever way it went.
    QCOMPARE(doc.selection(), HotSpotKeys{cup});
    // After an accepted entry the panel shows the document's value, so " 7 " reads back as "7".
    if (refusal.isEmpty() && field == Field::Priority)
        QCOMPARE(panel.priorityEdit()->text(), stored);
    if (refusal.isEmpty() && field == Field::Name)
        QCOMPARE(panel.nameEdit()->text(), stored);
}

// "Cup" is another hotspot's name, so it would clash. Escape restores "Bell", and the empty prompt
// list shows that moving the focus away checked nothing.
void TestPropertiesPanel::escapeTakesBackWhatWasTyped() {
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    doc.setSelection({KeyOf(doc, "Bell")});
    PropertiesPanel& panel = Panel(e);
    QLineEdit* name = panel.nameEdit();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Cup"));
    QTest::keyClick(name, Qt::Key_Escape);
    QCOMPARE(name->text(), QStringLiteral("Bell"));
    // Leaving the entry now takes nothing and asks nothing.
    panel.priorityEdit()->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(e.boxes.prompts.isEmpty());
    QCOMPARE(Trim(doc.hotSpot(KeyOf(doc, "Bell")).Name), std::string("Bell"));
}

// Bell, Cup and Door have priorities 7, 2 and 3, IDs 1, 0 and 2, and enabled flags 1, 1 and 0. So
// priority and ID show "mixed" and the box is partially checked, while the name and corners, which
// are per hotspot, are disabled.
void TestPropertiesPanel::severalSelectedShowWhatTheyShare() {
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    PropertiesPanel& panel = Panel(e);
    doc.setSelection({KeyOf(doc, "Bell"), KeyOf(doc, "Cup"), KeyOf(doc, "Door")});
    // Differing values are mixed; the name and the corners are one hotspot's.
    QCOMPARE(panel.priorityEdit()->text(), QString());
    QCOMPARE(panel.priorityEdit()->placeholderText(), QStringLiteral("mixed"));
    QCOMPARE(panel.idEdit()->placeholderText(), QStringLiteral("mixed"));
    QCOMPARE(panel.enabledBox()->checkState(), Qt::PartiallyChecked);
    QVERIFY(panel.priorityEdit()->isEnabled() && panel.enabledBox()->isEnabled());
    QVERIFY(!panel.nameEdit()->isEnabled());
    QCOMPARE(panel.nameEdit()->placeholderText(), QStringLiteral("3 hotspots selected"));
    QVERIFY(!panel.cornerTable()->isEnabled());
    QCOMPARE(panel.cornerModel()->rowCount(), 0);

    // Shared values show as they are.
    doc.setSelection({KeyOf(doc, "Bell"), KeyOf(doc, "Cup")});
    // Bell and Cup are both enabled, so the box is fully checked and offers no third state.
    QCOMPARE(panel.enabledBox()->checkState(), Qt::Checked);
    QVERIFY(!panel.enabledBox()->isTristate());
    HotSpotType bell = doc.hotSpot(KeyOf(doc, "Bell"));
    bell.Priority = 2;
    // Bell's priority becomes 2, Cup's own value, so the panel, which follows document changes,
    // drops "mixed" and shows 2.
    doc.changeHotSpot(KeyOf(doc, "Bell"), bell);
    QCOMPARE(panel.priorityEdit()->text(), QStringLiteral("2"));
    QCOMPARE(panel.priorityEdit()->placeholderText(), QString());
}

void TestPropertiesPanel::severalSelectedTakeOneStep_data() {
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("stepText");
    // Only the priority row's step text is compared; the enabled row's text goes unchecked.
    QTest::newRow("priority") << Field::Priority << "Set the Priority of 3 Hotspots";
    QTest::newRow("enabled from mixed") << Field::Enabled << "Enable 3 Hotspots";
}

void TestPropertiesPanel::severalSelectedTakeOneStep() {
    QFETCH(Field, field);
    QFETCH(QString, stepText);
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    PropertiesPanel& panel = Panel(e);
    // Bell's enabled flag is Cup's, Door's differs; all three priorities differ.
    const std::vector<HotSpotType> before = doc.hotSpots();
    const HotSpotKeys all{KeyOf(doc, "Bell"), KeyOf(doc, "Cup"), KeyOf(doc, "Door")};
    doc.setSelection(all);
    QUndoStack& stack = *doc.undoStack();
    const int steps = stack.count();
    if (field == Field::Priority) {
        Type(panel.priorityEdit(), QStringLiteral("5"));
        QCOMPARE(panel.priorityEdit()->text(), QStringLiteral("5"));
    } else {
        panel.enabledBox()->click();
        // A click from the partially checked state goes to fully checked, so all three hotspots
        // end up enabled with a flag of 1.
        QCOMPARE(panel.enabledBox()->checkState(), Qt::Checked);
    }
    QVERIFY(e.boxes.prompts.isEmpty());
    for (const HotSpotType& h : doc.hotSpots())
        QCOMPARE(Value(h, field), field == Field::Priority ? 5 : 1);
    // One step, whose undo takes all of it back and keeps the selection.
    QCOMPARE(stack.count(), steps + 1);
    if (field == Field::Priority)
        QCOMPARE(stack.text(stack.count() - 1), stepText);
    stack.undo();
    QCOMPARE(doc.hotSpots(), before);
    QCOMPARE(doc.selection(), all);
    // After undo the selection is still the three hotspots, so the panel shows their differing
    // values as mixed again.
    QCOMPARE(panel.priorityEdit()->placeholderText(), QStringLiteral("mixed"));
    QCOMPARE(panel.enabledBox()->checkState(), Qt::PartiallyChecked);
    stack.redo();
    for (const HotSpotType& h : doc.hotSpots())
        QCOMPARE(Value(h, field), field == Field::Priority ? 5 : 1);
}

void TestPropertiesPanel::followsTheDocument() {
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    PropertiesPanel& panel = Panel(e);
    const HotSpotKey cup = KeyOf(doc, "Cup");
    doc.setSelection({cup});
    // Something typed and not yet taken stays while another hotspot changes.
    panel.priorityEdit()->setText(QStringLiteral("42"));
    HotSpotType bell = doc.hotSpot(KeyOf(doc, "Bell"));
    bell.Priority = 9;
    bell.Name = FixedField("Zebra", NAME_CHARS);
    doc.changeHotSpot(KeyOf(doc, "Bell"), bell);
    QCOMPARE(panel.priorityEdit()->text(), QStringLiteral("42"));
    // Put back to Cup's own priority 2 before Cup itself changes.
    panel.priorityEdit()->setText(QStringLiteral("2"));

    // A change to the shown hotspot shows at once: a rename that moves it, the flag, points.
    HotSpotType h = doc.hotSpot(cup);
    h.Name = FixedField("Anchor", NAME_CHARS);
    h.Enabled = 0;
    // One changeHotSpot call renames Cup to Anchor and disables it, and the key taken earlier
    // still finds it after the move.
    doc.changeHotSpot(cup, h);
    QCOMPARE(panel.nameEdit()->text(), QStringLiteral("Anchor"));
    QCOMPARE(panel.enabledBox()->checkState(), Qt::Unchecked);
    h = doc.hotSpot(cup);
    // Inserting after corner 0 adds a fifth row, and its Y value of 5 shows up in row 1.
    QCOMPARE(InsertVertex(h, 0, HSPoint{20, 5}), EditResult::Done);
    doc.changeHotSpot(cup, h);
    QCOMPARE(panel.cornerModel()->rowCount(), 5);
    QCOMPARE(panel.cornerModel()->index(1, CornerTableModel::YColumn).data().toInt(), 5);
    // The first undo takes back only the vertex; the second takes back the rename and the flag
    // together, since they were one change.
    doc.undoStack()->undo();
    QCOMPARE(panel.cornerModel()->rowCount(), 4);
    doc.undoStack()->undo();
    QCOMPARE(panel.nameEdit()->text(), QStringLiteral("Cup"));
    QCOMPARE(panel.enabledBox()->checkState(), Qt::Checked);
    // The Hotspots panel's check box is a change like any other.
    doc.undoStack()->redo();
    QCOMPARE(panel.enabledBox()->checkState(), Qt::Unchecked);
    // The shown hotspot deleted: the panel is empty again.
    doc.deleteHotSpot(cup);
    QVERIFY(!panel.form()->isEnabled());
    QCOMPARE(panel.nameEdit()->text(), QString());
}

// In test mode the form is disabled but keeps showing Cup, and the corner cells lose their
// editable flag.
void TestPropertiesPanel::offeredOnlyWhileTheDocumentMayChange() {
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    PropertiesPanel& panel = Panel(e);
    const HotSpotKey cup = KeyOf(doc, "Cup");
    doc.setSelection({cup});
    const int steps = doc.undoStack()->count();
    e.window().StartTest();
    QVERIFY(!panel.form()->isEnabled());
    QCOMPARE(panel.nameEdit()->text(), QStringLiteral("Cup"));  // still shown
    QVERIFY(!(panel.cornerModel()->flags(panel.cornerModel()->index(0, 0)) & Qt::ItemIsEditable));
    // An entry reached anyway is not taken.
    panel.priorityEdit()->setText(QStringLiteral("9"));
    // Firing editingFinished directly stands for an entry reached despite the disabled form. The
    // priority stays 2 and no undo step is added.
    emit panel.priorityEdit()->editingFinished();
    QCOMPARE(doc.hotSpot(cup).Priority, int16_t(2));
    QCOMPARE(doc.undoStack()->count(), steps);
    e.window().setMode(Mode::None);
    QVERIFY(panel.form()->isEnabled());
    QVERIFY(panel.cornerModel()->flags(panel.cornerModel()->index(0, 0)) & Qt::ItemIsEditable);

    // Edit mode keeps the form enabled, while create mode disables it until the command is
    // cancelled.
    e.window().StartEdit();
    doc.setSelection({cup});
    QVERIFY(panel.form()->isEnabled());
    e.window().setMode(Mode::None);
    e.window().StartCreate();
    QVERIFY(!panel.form()->isEnabled());
    e.window().CancelCommand();

    // The Inspector disables the main window, the panel with it.
    e.window().StartInspect();
    QVERIFY(!panel.nameEdit()->isEnabled());
    QVERIFY(!panel.isEnabled());
}

// The settings live in an INI file inside a temporary folder, so the tests never touch the user's
// own settings.
void TestPropertiesPanel::keptAcrossARestart() {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("editor.ini")), QSettings::IniFormat);
    {
        EditorFixture e;
        e.window().useSettings(&settings);
        e.window().restorePlacement();
        QVERIFY(Panel(e).isVisible());
        e.action("mnuPropertiesPanel")->trigger();
        QVERIFY(!Panel(e).isVisible());
        // The first fixture's scope closes after the placement is remembered, so the second window
        // reads it back from the same file.
        e.window().rememberPlacement();
    }
    EditorFixture e;
    e.window().useSettings(&settings);
    e.window().restorePlacement();
    // Restored hidden, with its menu action unchecked to match, and the action still brings the
    // panel back.
    QVERIFY(!Panel(e).isVisible());
    QVERIFY(!e.action("mnuPropertiesPanel")->isChecked());
    e.action("mnuPropertiesPanel")->trigger();
    QVERIFY(Panel(e).isVisible());
}

QTEST_MAIN(TestPropertiesPanel)
#include "tst_propertiespanel.moc"
