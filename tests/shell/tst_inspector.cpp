// The inspector's list window: listing, outlining, changing and deleting hotspots.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QUndoStack>

#include "core/AnsiText.h"
#include "core/HotSpotTable.h"
#include "core/Polygon.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "shell/HotSpotListWindow.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"

using namespace hse;
using hse::test::EditorFixture;
using hse::test::OnNextModal;

namespace {

// Every square here sits at y 10 with side 20, so a hotspot is told apart by its left edge;
// priority and ID are passed on in the shared helper's order, priority first.
HotSpotType Square(const char* name, int left, int id, int priority = 1) {
    return hse::test::Square(name, left, 10, 20, priority, id);
}

struct Inspecting : EditorFixture {
    // Builds the area, adds the hotspots, turns the toolbar on and enters inspect mode, so each
    // test starts with the list window open.
    explicit Inspecting(std::initializer_list<HotSpotType> hotSpots) {
        blankArea(200, 60);
        for (const HotSpotType& h : hotSpots)
            document().addHotSpot(h);
        window().SetToolbarState(true);
        window().StartInspect();
    }
    HotSpotListWindow* list() const { return window().listWindow(); }
    // The lines are the list's item texts as shown, padding included.
    QStringList lines() const {
        QStringList out;
        for (int i = 0; i < list()->list()->count(); ++i)
            out << list()->list()->item(i)->text();
        return out;
    }
    void clickLine(int row) {
        QListWidget* l = list()->list();
        // Clicks the centre of the item's rectangle, as a user would.
        const QRect r = l->visualItemRect(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Change with the dialog answered by f.
    void change(std::function<void(QWidget*)> f) {
        // The handler is registered before the click, because the click opens the modal dialog.
        OnNextModal(std::move(f));
        list()->changeButton()->click();
    }
};

}  // namespace

class TestInspector : public QObject {
    Q_OBJECT
private slots:
    void opensWithMainWindowLocked();
    void clickOutlinesOneAndShowsDetails();
    void renameMovesEntryAndKeepsItSelected();
    void changeTakingAnotherNameIsRefused();
    void deleteLastHotSpot();
    void escapePressesDelete();
    void changeOnOneHotSpotRunsEmptyTableReaction();
    void doubleClickKeepsLineSelected();
    void f1OpensInspectorTopic();
    void listFollowsEachChangeLineByLine_data();
    void listFollowsEachChangeLineByLine();
};

void TestInspector::opensWithMainWindowLocked() {
    // The list puts "apple" before "Zebra", although in plain character order 'Z' comes before
    // 'a', so the order ignores case; each line is the name padded to 32 characters.
    Inspecting e({Square("Zebra", 10, 0), Square("apple", 50, 1)});
    QCOMPARE(e.state().CurrentMode, Mode::Inspect);
    QVERIFY(e.list()->isVisible());
    QCOMPARE(e.list()->windowTitle(), QStringLiteral("Hotspot Inspector"));
    QCOMPARE(e.lines(), (QStringList{QString::fromStdString(FixedField("apple", 32)),
                                     QString::fromStdString(FixedField("Zebra", 32))}));
    // While inspecting, the main window is disabled and the list window stays usable; Change and
    // Delete wait until a line is chosen, and SelectedIndex is -1.
    QVERIFY(!e.window().isEnabled());
    QVERIFY(e.list()->isEnabled() && e.list()->okButton()->isEnabled());
    QVERIFY(!e.list()->changeButton()->isEnabled() && !e.list()->deleteButton()->isEnabled());
    QVERIFY(!e.list()->details()->isVisible());
    for (const char* b :
         {"cmdOpenFile", "cmdLoad", "cmdSaveFile", "cmdCreate", "cmdTest", "cmdInspect", "cmdHelp"})
        QVERIFY2(!e.button(b)->isEnabled(), b);
    QCOMPARE(e.state().SelectedIndex, -1);
    // OK ends inspect mode, enables the seven toolbar buttons again and returns to no mode.
    e.list()->okButton()->click();
    QVERIFY(e.window().isEnabled());
    for (const char* b :
         {"cmdOpenFile", "cmdLoad", "cmdSaveFile", "cmdCreate", "cmdTest", "cmdInspect", "cmdHelp"})
        QVERIFY2(e.button(b)->isEnabled(), b);
    QCOMPARE(e.state().CurrentMode, Mode::None);
}

void TestInspector::clickOutlinesOneAndShowsDetails() {
    // A sits at left 10 with ID 3 and priority 7; B sits at left 100 with ID 4 and priority 9.
    Inspecting e({Square("A", 10, 3, 7), Square("B", 100, 4, 9)});
    e.clickLine(1);
    QCOMPARE(e.state().SelectedIndex, 1);
    QCOMPARE(e.list()->idLabel()->text(), QStringLiteral("4"));
    QCOMPARE(e.list()->priorityLabel()->text(), QStringLiteral("9"));
    QVERIFY(e.list()->enabledBox()->isChecked());
    QVERIFY(e.list()->details()->isVisible());
    QVERIFY(e.list()->changeButton()->isEnabled() && e.list()->deleteButton()->isEnabled());
    QVERIFY(e.box()->layer().isSet(100, 10));
    QVERIFY(!e.box()->layer().isSet(10, 10));
    e.clickLine(0);
    QVERIFY(e.box()->layer().isSet(10, 10));
    QVERIFY(!e.box()->layer().isSet(100, 10));
    // OK clears the outline, and SelectedIndex then reads 0.
    e.list()->okButton()->click();
    QCOMPARE(e.state().SelectedIndex, 0);
    QVERIFY(e.box()->layer().isEmpty());
}

void TestInspector::renameMovesEntryAndKeepsItSelected() {
    Inspecting e({Square("Mango", 10, 0), Square("Zebra", 50, 1)});
    e.clickLine(1);
    // These are captured inside the dialog handler, because the dialog is gone when change
    // returns.
    QString title, shownName, shownPriority, shownId;
    e.change([&](QWidget* d) {
        title = d->windowTitle();
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("txtHSName"));
        shownName = name->text();
        shownPriority = d->findChild<QLineEdit*>(QStringLiteral("txtPriority"))->text();
        shownId = d->findChild<QLabel*>(QStringLiteral("lblHSID"))->text();
        name->setText(QStringLiteral("Apple"));
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    QCOMPARE(title, QStringLiteral("Change Hotspot"));
    QCOMPARE(shownName.trimmed(), QStringLiteral("Zebra"));
    // Priority and ID are shown with a leading space, both in the dialog and in the details labels
    // after the change.
    QCOMPARE(shownPriority, QStringLiteral(" 1"));
    QCOMPARE(shownId, QStringLiteral(" 1"));
    QCOMPARE(e.lines().first().trimmed(), QStringLiteral("Apple"));
    QCOMPARE(e.state().SelectedIndex, 0);
    QCOMPARE(e.list()->list()->currentRow(), 0);
    QCOMPARE(e.list()->idLabel()->text(), QStringLiteral(" 1"));
    QCOMPARE(e.list()->priorityLabel()->text(), QStringLiteral(" 1"));
    QVERIFY(e.document().isModified());
    QVERIFY(e.box()->layer().isSet(50, 10));
}

void TestInspector::changeTakingAnotherNameIsRefused() {
    Inspecting e({Square("Mango", 10, 0), Square("Zebra", 50, 1)});
    e.clickLine(1);
    // The OK answers the message about the name clash.
    e.boxes.answers << MsgResult::OK;
    bool stayedOpen = false;
    e.change([&](QWidget* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("Mango"));
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        // Read before the second OK closes the dialog.
        stayedOpen = d->isVisible();
        // Its own name again is fine.
        d->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("Zebra"));
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    QVERIFY(stayedOpen);
    // Only the clash produced a message; keeping its own name produced none.
    QCOMPARE(e.boxes.texts().size(), 1);
    QCOMPARE(e.lines()[1].trimmed(), QStringLiteral("Zebra"));
}

void TestInspector::deleteLastHotSpot() {
    Inspecting e({Square("Only", 10, 0)});
    e.clickLine(0);
    e.boxes.answers << MsgResult::Yes;
    e.list()->deleteButton()->click();
    // The question for a single hotspot names it, with "Warning!" as the title.
    QCOMPARE(e.boxes.prompts[0].text, QStringLiteral("Are you sure you want to delete Only?"));
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Warning!"));
    QCOMPARE(e.document().count(), 0);
    QVERIFY(e.lines().isEmpty());
    // With the table empty, the list, the details, the ID label and the outline are all cleared,
    // and the Test and Inspect menu items are disabled.
    QVERIFY(!e.list()->deleteButton()->isEnabled());
    QVERIFY(!e.list()->details()->isVisible());
    QCOMPARE(e.list()->idLabel()->text(), QString());
    QVERIFY(!e.action("mnuTestHotSpots")->isEnabled());
    QVERIFY(!e.action("mnuInspectHotSpots")->isEnabled());
    QVERIFY(e.box()->layer().isEmpty());
    e.list()->okButton()->click();
    // All seven buttons come back; the menu items stay as the empty table left them.
    QVERIFY(e.button("cmdTest")->isEnabled() && e.button("cmdInspect")->isEnabled());
    QVERIFY(!e.action("mnuTestHotSpots")->isEnabled());
}

void TestInspector::escapePressesDelete() {
    Inspecting e({Square("A", 10, 0), Square("B", 50, 1)});
    e.clickLine(0);
    e.boxes.answers << MsgResult::No;
    // Escape acts as the Delete button: it asks the delete question instead of closing the list,
    // and answering No keeps both hotspots and the window.
    QTest::keyClick(e.list(), Qt::Key_Escape);
    QCOMPARE(e.boxes.texts(), QStringList{QStringLiteral("Are you sure you want to delete A?")});
    QCOMPARE(e.document().count(), 2);
    QVERIFY(e.list()->isVisible());
}

void TestInspector::changeOnOneHotSpotRunsEmptyTableReaction() {
    Inspecting e({Square("One", 10, 0)});
    e.clickLine(0);
    // Cancel leaves the one hotspot in place, yet the Test and Inspect menu items end up disabled
    // and stay so after OK, while Delete is enabled again.
    e.change([](QWidget* d) { d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
    QCOMPARE(e.document().count(), 1);
    QVERIFY(!e.action("mnuTestHotSpots")->isEnabled());
    QVERIFY(!e.action("mnuInspectHotSpots")->isEnabled());
    QVERIFY(e.list()->deleteButton()->isEnabled());  // the re-selection enables it again
    e.list()->okButton()->click();
    QVERIFY(!e.action("mnuTestHotSpots")->isEnabled());
}

void TestInspector::doubleClickKeepsLineSelected() {
    Inspecting e({Square("A", 10, 0), Square("B", 50, 1)});
    QListWidget* l = e.list()->list();
    const QRect r = l->visualItemRect(l->item(1));
    // A double-click is a press and release, then a second press seen as a double-click.
    QTest::mousePress(l->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(e.state().SelectedIndex, 1);
    e.boxes.answers << MsgResult::Yes;
    e.list()->deleteButton()->click();
    QCOMPARE(e.boxes.texts(), QStringList{QStringLiteral("Are you sure you want to delete B?")});
}

void TestInspector::f1OpensInspectorTopic() {
    Inspecting e({Square("A", 10, 0)});
    // F1 in the list window records exactly one help request, for the topic number checked here.
    QTest::keyClick(e.list(), Qt::Key_F1);
    QCOMPARE(e.help.topics, QList<int>{80});
}

// The list window follows the document's changes one line at a time; whatever the change,
// its lines are the table's names in table order and no line is left current, as a list
// filled afresh has it.
void TestInspector::listFollowsEachChangeLineByLine_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("names");
    // The start is Apple, Mango and Zebra; each row changes Mango or the whole table and gives the
    // names expected afterwards.
    QTest::newRow("add in the middle") << "add" << QStringList{"Apple", "Kiwi", "Mango", "Zebra"};
    QTest::newRow("delete") << "delete" << QStringList{"Apple", "Zebra"};
    QTest::newRow("rename to the end") << "rename far" << QStringList{"Apple", "Zebra", "Zulu"};
    QTest::newRow("rename to the front")
        << "rename front" << QStringList{"Aardvark", "Apple", "Zebra"};
    // Melon stays between Apple and Zebra, so only Mango's line changes, in place.
    QTest::newRow("rename in place") << "rename near" << QStringList{"Apple", "Melon", "Zebra"};
    QTest::newRow("points only") << "move" << QStringList{"Apple", "Mango", "Zebra"};
    QTest::newRow("remove all") << "clear" << QStringList{};
    QTest::newRow("remove all undone") << "clear undone" << QStringList{"Apple", "Mango", "Zebra"};
}

void TestInspector::listFollowsEachChangeLineByLine() {
    QFETCH(QString, step);
    QFETCH(QStringList, names);
    Inspecting e({Square("Mango", 10, 0), Square("Zebra", 50, 1), Square("Apple", 90, 2)});
    e.clickLine(1);
    // A current row is set first, so the end of the test can show that every change leaves none.
    QCOMPARE(e.list()->list()->currentRow(), 1);
    Document& doc = e.document();
    const HotSpotKey mango = doc.keyAt(1);
    HotSpotType h = doc.hotSpot(mango);
    if (step == "add") {
        doc.addHotSpot(Square("Kiwi", 120, 3));
    } else if (step == "delete") {
        doc.deleteHotSpot(mango);
    } else if (step.startsWith("rename")) {
        h.Name = FixedField(step == "rename far"     ? "Zulu"
                            : step == "rename front" ? "Aardvark"
                                                     : "Melon",
                            NAME_CHARS);
        doc.changeHotSpot(mango, h);
    } else if (step == "move") {
        // Only the points change; the name, and so the line, stays the same.
        MovePolygon(h, 2, 0, 200, 60);
        doc.changeHotSpot(mango, h);
    } else {
        doc.clearHotSpots();
        // Undoing the clear brings all three names back in the same order.
        if (step == "clear undone")
            doc.undoStack()->undo();
    }
    QStringList shown;
    for (const QString& line : e.lines())
        shown << line.trimmed();
    QCOMPARE(shown, names);
    // After any change no row is current and nothing is selected, as in a list filled afresh.
    QCOMPARE(e.list()->list()->currentRow(), -1);
    QVERIFY(e.list()->list()->selectedItems().isEmpty());
}

QTEST_MAIN(TestInspector)
#include "tst_inspector.moc"
