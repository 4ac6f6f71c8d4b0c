// The Hotspots panel on the real window: its table follows every kind of step one row at a
// time, its selection is the document's both ways, and its filter, check box, Delete and
// Enter do what the user asked, each change one step.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/NumberText.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "shell/HotSpotTableModel.h"
#include "shell/HotSpotsPanel.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"

using namespace hse;
using namespace hse::test;

namespace {

// What the panel shows, row by row in its own order: "name id priority enabled points".
QStringList Shown(const HotSpotsPanel& panel) {
    // Reads through the proxy, so rows come in the view's sorted and filtered order. The Enabled
    // cell is turned into on or off from its check state, and the other cells give their display
    // text, so each row has the same format that Table builds.
    const QAbstractItemModel* m = panel.proxy();
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << (c == HotSpotTableModel::EnabledColumn
                          ? (m->index(r, c).data(Qt::CheckStateRole).toInt() == Qt::Checked
                                 ? QStringLiteral("on")
                                 : QStringLiteral("off"))
                          : m->index(r, c).data().toString());
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// The same, read from the document's table.
QStringList Table(const Document& doc) {
    QStringList rows;
    // Walks the document's own order. Trim strips the fixed-width name field, and the last field
    // is VertexCount, so a square from Start gives 4, as in "Cup 2 5 on 4".
    for (const HotSpotType& h : doc.hotSpots())
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(QString::fromStdString(Trim(h.Name)))
                    .arg(h.ID)
                    .arg(h.Priority)
                    .arg(h.Enabled ? QStringLiteral("on") : QStringLiteral("off"))
                    .arg(VertexCount(h));
    return rows;
}

// Matches on the trimmed name and returns the key of the first match, or HotSpotKey::NoHotSpot
// when no hotspot has that name.
HotSpotKey KeyOf(const Document& doc, const char* name) {
    for (int i = 0; i < doc.count(); ++i)
        if (Trim(doc.hotSpot(i).Name) == name)
            return doc.keyAt(i);
    return HotSpotKey::NoHotSpot;
}

// Sorted so that comparisons do not depend on the order in which the selection holds its keys.
QStringList SelectedNames(const Document& doc) {
    QStringList names;
    for (HotSpotKey k : doc.selection())
        names << QString::fromStdString(Trim(doc.hotSpot(k).Name));
    names.sort();
    return names;
}

// The selection model belongs to the view and its proxy, so the names come from the first column
// of the selected view rows; they are sorted for the same reason as SelectedNames.
QStringList ViewSelectedNames(const HotSpotsPanel& panel) {
    QStringList names;
    for (const QModelIndex& i : panel.table()->selectionModel()->selectedRows())
        names << i.data().toString();
    names.sort();
    return names;
}

// row is a proxy row, so after sorting or filtering it is the row the user sees; the click lands
// in the centre of that row's Name cell.
void ClickRow(HotSpotsPanel& panel, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTableView* t = panel.table();
    const QRect r = t->visualRect(panel.proxy()->index(row, HotSpotTableModel::NameColumn));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, mods, r.center());
}

// Returns -1 when the name is not shown, for instance while the filter hides it.
int RowOf(const HotSpotsPanel& panel, const char* name) {
    for (int r = 0; r < panel.proxy()->rowCount(); ++r)
        if (panel.proxy()->index(r, 0).data().toString() == QLatin1String(name))
            return r;
    return -1;
}

// Three hotspots on a blank area: Bell, Cup, Door.
void Start(EditorFixture& e) {
    // The Table format shows that Square's last numbers are priority, then ID, then an optional
    // enabled flag. Cup has ID 2 and priority 5, Bell has ID 1 and priority 7, and Door has ID 3
    // and priority 3 and starts disabled.
    e.blankArea(200, 150);
    e.document().addHotSpot(Square("Cup", 10, 10, 20, 5, 2));
    e.document().addHotSpot(Square("Bell", 40, 10, 20, 7, 1));
    e.document().addHotSpot(Square("Door", 70, 10, 20, 3, 3, 0));
}

// Each value is one kind of document change; followsEveryStep applies it once and then compares
// the panel with the table.
enum class Step {
    Add,
    ChangePriority,
    RenameMoves,
    MoveCorners,
    AddCorner,
    Delete,
    UndoDelete,
    RedoDelete,
    Clear
};

}  // namespace

// Lets Step be used as a QTest data column.
Q_DECLARE_METATYPE(Step)

class TestHotSpotsPanel : public QObject {
    Q_OBJECT
private slots:
    void followsEveryStep_data();
    void followsEveryStep();
    void selectionFollowsBothWays();
    void filterByName_data();
    void filterByName();
    void checkBoxIsOneStep();
    void deleteAsksOnceAndIsOneStep();
    void enterOpensTheProperties();
    void offeredOnlyWhileTheDocumentMayChange();
    void keptAcrossARestart();
};

void TestHotSpotsPanel::followsEveryStep_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("reset");  // whether the model may be reset by the step
    QTest::newRow("add") << Step::Add << false;
    QTest::newRow("change priority") << Step::ChangePriority << false;
    QTest::newRow("rename that moves the entry") << Step::RenameMoves << false;
    QTest::newRow("corners moved") << Step::MoveCorners << false;
    QTest::newRow("a corner added") << Step::AddCorner << false;
    QTest::newRow("delete") << Step::Delete << false;
    QTest::newRow("undo of a delete") << Step::UndoDelete << false;
    QTest::newRow("redo of a delete") << Step::RedoDelete << false;
    // Only removing everything may reset the model. Every other row must send no modelReset, so
    // the model has to follow those changes with finer signals.
    QTest::newRow("remove all") << Step::Clear << true;
}

void TestHotSpotsPanel::followsEveryStep() {
    QFETCH(Step, step);
    QFETCH(bool, reset);
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    HotSpotsPanel& panel = *e.window().hotSpotsPanel();
    // Before any step the panel already mirrors the document, so any difference found later comes
    // from the step.
    QCOMPARE(Shown(panel), Table(doc));
    // The spies are attached after Start, so the signals from adding the three hotspots are not
    // counted.
    QSignalSpy resets(panel.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(panel.model(), &QAbstractItemModel::dataChanged);
    const HotSpotKey cup = KeyOf(doc, "Cup");
    switch (step) {
        case Step::Add:
            doc.addHotSpot(Square("Anchor", 100, 100, 10, 1, 9));
            break;
        case Step::ChangePriority: {
            HotSpotType h = doc.hotSpot(cup);
            h.Priority = 42;
            doc.changeHotSpot(cup, h);
            // There is exactly one dataChanged, and it covers only Cup's row: both the first and
            // last index of the range lie on the row the document now gives Cup.
            QCOMPARE(changes.count(), 1);
            const auto first = changes.at(0).at(0).value<QModelIndex>();
            const auto last = changes.at(0).at(1).value<QModelIndex>();
            QCOMPARE(first.row(), doc.indexOf(cup));
            QCOMPARE(last.row(), first.row());
            break;
        }
        case Step::RenameMoves: {
            HotSpotType h = doc.hotSpot(cup);
            // FixedField pads the name to NAME_CHARS, as a stored name is. Renamed to Zebra, Cup
            // sorts after Bell and Door, so it moves from index 1 to 2, and the model must hold
            // its key at row 2 as well.
            h.Name = FixedField("Zebra", NAME_CHARS);
            doc.changeHotSpot(cup, h);
            QCOMPARE(doc.indexOf(cup), 2);
            QCOMPARE(panel.model()->keyAt(2), cup);
            break;
        }
        case Step::MoveCorners: {
            // Nothing the table shows changes: no row is painted again.
            HotSpotType h = doc.hotSpot(cup);
            for (int i = 0; i < h.NumPoints; ++i)
                h.Points[std::size_t(i)].X += 3;
            doc.changeHotSpot(cup, h);
            QCOMPARE(changes.count(), 0);
            break;
        }
        case Step::AddCorner: {
            HotSpotType h = doc.hotSpot(cup);
            // Six points, with the first repeated at the end, change NumPoints, so the Points cell
            // is the one cell shown that changes; the single dataChanged must reach that column.
            const HSPoint pentagon[] = {{10, 10}, {30, 10}, {35, 20}, {30, 30}, {10, 30}, {10, 10}};
            h.NumPoints = int16_t(std::size(pentagon));
            for (std::size_t i = 0; i < std::size(pentagon); ++i)
                h.Points[i] = pentagon[i];
            doc.changeHotSpot(cup, h);
            QCOMPARE(changes.count(), 1);
            const auto last = changes.at(0).at(1).value<QModelIndex>();
            QCOMPARE(last.column(), int(HotSpotTableModel::PointsColumn));
            break;
        }
        case Step::Delete:
            doc.deleteHotSpot(cup);
            break;
        case Step::UndoDelete:
            doc.deleteHotSpot(cup);
            doc.undoStack()->undo();
            // The undone delete must put Cup back into the model at the row the document gives it,
            // not at just any row.
            QCOMPARE(panel.model()->keyAt(doc.indexOf(cup)), cup);
            break;
        case Step::RedoDelete:
            doc.deleteHotSpot(cup);
            doc.undoStack()->undo();
            // Redo removes Cup a second time; the final comparison checks the rows that remain.
            doc.undoStack()->redo();
            break;
        case Step::Clear:
            doc.clearHotSpots();
            break;
    }
    // Whatever the step, the panel must end up showing exactly the document's table; only the
    // Clear row may have reset the model to get there.
    QCOMPARE(Shown(panel), Table(doc));
    if (!reset)
        QCOMPARE(resets.count(), 0);
}

void TestHotSpotsPanel::selectionFollowsBothWays() {
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    HotSpotsPanel& panel = *e.window().hotSpotsPanel();

    // From document to view: selecting keys in the document selects the matching rows.
    doc.setSelection({KeyOf(doc, "Bell"), KeyOf(doc, "Door")});
    QCOMPARE(ViewSelectedNames(panel), (QStringList{"Bell", "Door"}));

    // From view to document: a plain click replaces the selection, and a Ctrl click adds to it.
    ClickRow(panel, RowOf(panel, "Cup"));
    QCOMPARE(SelectedNames(doc), QStringList{"Cup"});
    ClickRow(panel, RowOf(panel, "Door"), Qt::ControlModifier);
    QCOMPARE(SelectedNames(doc), (QStringList{"Cup", "Door"}));

    // Sorted by priority, highest first, the rows still stand for the same hotspots.
    panel.table()->sortByColumn(HotSpotTableModel::PriorityColumn, Qt::DescendingOrder);
    // The priorities are Bell 7, Cup 5 and Door 3, so descending order puts Bell in row 0, Cup in
    // row 1 and Door in row 2.
    QCOMPARE(RowOf(panel, "Bell"), 0);
    QCOMPARE(ViewSelectedNames(panel), (QStringList{"Cup", "Door"}));
    // Clicking Cup and then Shift-clicking row 0 selects view rows 0 to 1, which are Bell and Cup;
    // the document gets those keys, not the hotspots that held those rows before sorting.
    ClickRow(panel, RowOf(panel, "Cup"));
    ClickRow(panel, 0, Qt::ShiftModifier);
    QCOMPARE(SelectedNames(doc), (QStringList{"Bell", "Cup"}));

    // Edit mode's own selection shows in the panel; a deleted hotspot leaves both.
    e.window().StartEdit();
    doc.setSelection({KeyOf(doc, "Door")});
    QCOMPARE(ViewSelectedNames(panel), QStringList{"Door"});
    doc.deleteHotSpot(KeyOf(doc, "Door"));
    // Deleting a selected hotspot drops it from both the document's selection and the view's; undo
    // brings it back selected in both.
    QVERIFY(doc.selection().isEmpty());
    QVERIFY(ViewSelectedNames(panel).isEmpty());
    doc.undoStack()->undo();
    QCOMPARE(ViewSelectedNames(panel), QStringList{"Door"});

    // Select all in the table selects every hotspot.
    panel.table()->setFocus();
    // selectAll on the view passes all three rows on to the document's selection.
    panel.table()->selectAll();
    QCOMPARE(doc.selection().size(), 3);
}

void TestHotSpotsPanel::filterByName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    // An empty filter hides nothing. The other rows show that matching is a case-insensitive
    // search anywhere in the name, and that text matching no name leaves no rows.
    QTest::newRow("empty shows all") << QString() << QStringList{"Bell", "Cup", "Door"};
    QTest::newRow("any case") << QStringLiteral("cU") << QStringList{"Cup"};
    QTest::newRow("inside the name") << QStringLiteral("oo") << QStringList{"Door"};
    QTest::newRow("in several") << QStringLiteral("l") << QStringList{"Bell"};
    QTest::newRow("nothing") << QStringLiteral("xyz") << QStringList{};
}

void TestHotSpotsPanel::filterByName() {
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    HotSpotsPanel& panel = *e.window().hotSpotsPanel();
    // Bell and Door are selected first, so the test can see that the filter leaves the selection
    // alone even when it hides those rows.
    doc.setSelection({KeyOf(doc, "Bell"), KeyOf(doc, "Door")});

    // Ctrl+F puts the keyboard in the filter box.
    e.window().activateWindow();
    // The shortcut reaches the window only while the window is active, so the test waits for that
    // first.
    QVERIFY(QTest::qWaitForWindowActive(&e.window()));
    QTest::keySequence(&e.window(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QVERIFY(panel.filterEdit()->hasFocus());
    // Typing into the box, rather than setting its text, goes through the same path as a user's
    // input.
    QTest::keyClicks(panel.filterEdit(), text);
    QStringList names;
    // Rows are read from the proxy, so only the rows the filter lets through are counted.
    for (int r = 0; r < panel.proxy()->rowCount(); ++r)
        names << panel.proxy()->index(r, 0).data().toString();
    QCOMPARE(names, shown);
    // Hiding rows does not change the selection; clicking a shown row replaces it.
    QCOMPARE(SelectedNames(doc), (QStringList{"Bell", "Door"}));
    // Once the filter is cleared, rows that were hidden show as selected again.
    panel.filterEdit()->clear();
    QCOMPARE(ViewSelectedNames(panel), (QStringList{"Bell", "Door"}));
}

void TestHotSpotsPanel::checkBoxIsOneStep() {
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    HotSpotsPanel& panel = *e.window().hotSpotsPanel();
    // The size of the undo stack before the toggle, so the toggle can be counted as exactly one
    // new step.
    const int before = doc.undoStack()->count();
    const QModelIndex box =
        panel.proxy()->index(RowOf(panel, "Door"), HotSpotTableModel::EnabledColumn);
    // Outside test mode the Enabled cell is user-checkable; offeredOnlyWhileTheDocumentMayChange
    // checks the opposite in test mode.
    QVERIFY(panel.proxy()->flags(box).testFlag(Qt::ItemIsUserCheckable));
    // Space on the check box, as the view takes it.
    QTableView* t = panel.table();
    t->setCurrentIndex(box);
    // Space on the current check box toggles it, as the view does for the user; Door started
    // disabled, so it turns on.
    QTest::keyClick(t, Qt::Key_Space);
    QCOMPARE(doc.hotSpot(KeyOf(doc, "Door")).Enabled, int16_t(1));
    QCOMPARE(doc.undoStack()->count(), before + 1);
    // Undo turns Door off again, and the same proxy index now reads unchecked, so the panel
    // follows undo as well as the click.
    doc.undoStack()->undo();
    QCOMPARE(doc.hotSpot(KeyOf(doc, "Door")).Enabled, int16_t(0));
    QCOMPARE(box.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

void TestHotSpotsPanel::deleteAsksOnceAndIsOneStep() {
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    HotSpotsPanel& panel = *e.window().hotSpotsPanel();
    doc.setSelection({KeyOf(doc, "Bell"), KeyOf(doc, "Door")});
    const int before = doc.undoStack()->count();

    // No: nothing changes.
    e.boxes.answers = {MsgResult::No};
    QTest::keyClick(panel.table(), Qt::Key_Delete);
    QCOMPARE(doc.count(), 3);

    // The first prompt is dropped, so the texts checked below hold only the second delete's
    // question.
    e.boxes.prompts.clear();
    e.boxes.answers = {MsgResult::Yes};
    QTest::keyClick(panel.table(), Qt::Key_Delete);
    // With two hotspots selected, the question gives their count rather than their names.
    QCOMPARE(e.boxes.texts(),
             QStringList{QStringLiteral("Are you sure you want to delete these 2 hotspots?")});
    QCOMPARE(e.boxes.prompts.at(0).title, QStringLiteral("Warning!"));
    // Only Cup is left, shown as "Cup 2 5 on 4": ID 2, priority 5, enabled, four points.
    QCOMPARE(Table(doc), (QStringList{"Cup 2 5 on 4"}));
    QCOMPARE(Shown(panel), Table(doc));
    QCOMPARE(doc.undoStack()->count(), before + 1);
    // Both deletions were one undo step: a single undo brings both hotspots back and selects them
    // again.
    doc.undoStack()->undo();
    QCOMPARE(doc.count(), 3);
    QCOMPARE(SelectedNames(doc), (QStringList{"Bell", "Door"}));
    QCOMPARE(Shown(panel), Table(doc));

    // One hotspot: Edit mode's question.
    doc.setSelection({KeyOf(doc, "Cup")});
    e.boxes.prompts.clear();
    e.boxes.answers = {MsgResult::Yes};
    QTest::keyClick(panel.table(), Qt::Key_Delete);
    // With one hotspot selected, the question names it.
    QCOMPARE(e.boxes.texts(), QStringList{QStringLiteral("Are you sure you want to delete Cup?")});
    QCOMPARE(doc.count(), 2);
    // No message box appeared beyond those the test answered.
    QCOMPARE(e.boxes.unexpected, 0);
}

void TestHotSpotsPanel::enterOpensTheProperties() {
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    HotSpotsPanel& panel = *e.window().hotSpotsPanel();
    const HotSpotKey bell = KeyOf(doc, "Bell");
    // Bell is made the selected row, so Return acts on it.
    ClickRow(panel, RowOf(panel, "Bell"));
    // The name clash keeps the dialog open with its message; Cancel then changes nothing.
    e.boxes.answers = {MsgResult::OK};
    // OnNextModal runs the lambda on the next modal dialog, here the properties dialog that Return
    // opens, so it has to be set up before the key press.
    OnNextModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("Cup"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QVERIFY(dialog->isVisible());
        dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    QTest::keyClick(panel.table(), Qt::Key_Return);
    // Exactly one message, about the clash, was shown; Bell keeps its name because Cancel closed
    // the dialog.
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(Trim(doc.hotSpot(bell).Name), std::string("Bell"));

    OnNextModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))
            ->setText(QStringLiteral("Window"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    QTest::keyClick(panel.table(), Qt::Key_Return);
    QCOMPARE(Trim(doc.hotSpot(bell).Name), std::string("Window"));
    // Window sorts after Cup and Door, so Bell's key moves to index 2, and the view keeps that
    // hotspot selected under its new name.
    QCOMPARE(doc.indexOf(bell), 2);
    QCOMPARE(ViewSelectedNames(panel), QStringList{"Window"});
    QCOMPARE(Shown(panel), Table(doc));
}

void TestHotSpotsPanel::offeredOnlyWhileTheDocumentMayChange() {
    EditorFixture e;
    Start(e);
    Document& doc = e.document();
    HotSpotsPanel& panel = *e.window().hotSpotsPanel();
    // The panel's menu action starts checked, because the panel is shown by default.
    QVERIFY(e.action("mnuHotSpotsPanel")->isChecked());
    // In test mode the table offers no check box and ignores Delete without asking anything.
    e.window().StartTest();
    const QModelIndex box = panel.proxy()->index(0, HotSpotTableModel::EnabledColumn);
    QVERIFY(!panel.proxy()->flags(box).testFlag(Qt::ItemIsUserCheckable));
    ClickRow(panel, 0);
    QTest::keyClick(panel.table(), Qt::Key_Delete);
    QCOMPARE(doc.count(), 3);
    QVERIFY(e.boxes.prompts.isEmpty());
    // Leaving test mode makes the same cell checkable again.
    e.window().setMode(Mode::None);
    QVERIFY(panel.proxy()->flags(box).testFlag(Qt::ItemIsUserCheckable));

    // The Inspector disables the main window, the panels with it.
    e.window().StartInspect();
    QVERIFY(!panel.table()->isEnabled());
}

void TestHotSpotsPanel::keptAcrossARestart() {
    // The settings go to an INI file in a temporary folder, so both windows share it and nothing
    // outside the test is touched.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("editor.ini")), QSettings::IniFormat);
    {
        // This window is destroyed at the end of its block, after rememberPlacement has written
        // the hidden panel and before the second window reads it.
        EditorFixture e;
        e.window().useSettings(&settings);
        // With no stored placement, the panel starts visible.
        e.window().restorePlacement();
        QVERIFY(e.window().hotSpotsPanel()->isVisible());
        e.action("mnuHotSpotsPanel")->trigger();
        QVERIFY(!e.window().hotSpotsPanel()->isVisible());
        e.window().rememberPlacement();
    }
    {
        EditorFixture e;
        e.window().useSettings(&settings);
        e.window().restorePlacement();
        // The second window restores the hidden panel and an unchecked action; triggering the
        // action shows the panel again.
        QVERIFY(!e.window().hotSpotsPanel()->isVisible());
        QVERIFY(!e.action("mnuHotSpotsPanel")->isChecked());
        e.action("mnuHotSpotsPanel")->trigger();
        QVERIFY(e.window().hotSpotsPanel()->isVisible());
    }
}

QTEST_MAIN(TestHotSpotsPanel)
#include "tst_hotspotspanel.moc"
