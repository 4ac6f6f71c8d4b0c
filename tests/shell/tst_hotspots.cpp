// Naming a captured polygon in the properties dialog, and testing hotspots by clicking.
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "core/AnsiText.h"
#include "core/HotSpotTable.h"
#include "core/NumberText.h"
#include "shell/HotSpotDialog.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"

using namespace hse;
using hse::test::EditorFixture;
using hse::test::OnNextModal;
using hse::test::Square;

namespace {

// The three clicks of a capture. A stored polygon adds a closing entry equal to the first, giving
// four points.
const QList<QPoint> kTriangle = {{10, 10}, {40, 10}, {25, 40}};

}  // namespace

class TestHotSpots : public QObject {
    Q_OBJECT
private slots:
    void dialogStartsForCreation();
    void validation_data();
    void validation();
    void emptyNamesClash();
    void creationInsertsInNameOrderAndReturnsToIdle();
    void hundredthHotSpotSwitchesCreateOff();
    void fullPolygonStoredWithAllEntries();
    void testModeReportsWinner_data();
    void testModeReportsWinner();
    void testModeEntryAndExit();
    void escapeOnMainWindowLeavesTestMode();
};

void TestHotSpots::dialogStartsForCreation() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.window().StartCreate();
    e.drawPolygon(kTriangle);
    QString id, priority, title;
    bool enabled = false;
    int limit = 0;
    OnNextModal([&](QWidget* d) {
        title = d->windowTitle();
        // The ID label reads " 0" with a leading blank for a document that has no hotspots yet.
        id = d->findChild<QLabel*>(QStringLiteral("lblHSID"))->text();
        priority = d->findChild<QLineEdit*>(QStringLiteral("txtPriority"))->text();
        enabled = d->findChild<QCheckBox*>(QStringLiteral("chkEnabled"))->isChecked();
        limit = d->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->maxLength();
        // F1 pressed inside the dialog records topic 140.
        QTest::keyClick(d, Qt::Key_F1);
        d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    // OnNextModal must be set up before OK, because OK opens the modal dialog and click returns
    // only once the handler has closed it.
    e.ok()->click();
    QCOMPARE(title, QStringLiteral("Create Hotspot"));
    QCOMPARE(id, QStringLiteral(" 0"));
    QCOMPARE(priority, QStringLiteral("1"));
    QVERIFY(enabled);
    QCOMPARE(limit, 31);
    QCOMPARE(e.help.topics, QList<int>{140});
    // Cancel keeps the capture going.
    QCOMPARE(e.state().CurrentMode, Mode::Create);
    QCOMPARE(e.document().count(), 0);
}

void TestHotSpots::validation_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<int>("stored");
    // The range message covers values that do not parse or that round outside 1–100. For example,
    // 0.4 rounds to 0 and 100.6 to 101 and are rejected, while 0.6 and 100.4 are stored as 1 and
    // 100.
    const QString range = QStringLiteral("Priority must be in the range 1-100.");
    QTest::newRow("0") << "B"
                       << "0" << range << 0;
    QTest::newRow("101") << "B"
                         << "101" << range << 0;
    QTest::newRow("abc") << "B"
                         << "abc" << range << 0;
    QTest::newRow("0.4 rounds to 0") << "B"
                                     << "0.4" << range << 0;
    QTest::newRow("100.6 rounds to 101") << "B"
                                         << "100.6" << range << 0;
    QTest::newRow("0.6 rounds to 1") << "B"
                                     << "0.6" << QString() << 1;
    QTest::newRow("100.4 rounds to 100") << "B"
                                         << "100.4" << QString() << 100;
    QTest::newRow("1") << "B"
                       << "1" << QString() << 1;
    QTest::newRow("100") << "B"
                         << "100" << QString() << 100;
    QTest::newRow("blanks around 7") << "B"
                                     << "  7 " << QString() << 7;
    // Name clashes ignore surrounding blanks but not case, so " Door " clashes with Door while
    // "door" is accepted.
    QTest::newRow("same name") << "Door"
                               << "1"
                               << "Hotspot Door already exists.  Please enter another name for "
                                  "this hotspot!"
                               << 0;
    QTest::newRow("same name with blanks") << " Door "
                                           << "1"
                                           << "Hotspot Door already exists.  Please enter "
                                              "another name for this hotspot!"
                                           << 0;
    QTest::newRow("other case") << "door"
                                << "1" << QString() << 1;
}

void TestHotSpots::validation() {
    QFETCH(QString, name);
    QFETCH(QString, priority);
    QFETCH(QString, message);
    QFETCH(int, stored);
    EditorFixture e;
    e.blankArea(60, 60);
    // Door exists first, so the same-name rows have something to clash with.
    e.createHotSpot(QStringLiteral("Door"), {{5, 5}, {20, 5}, {12, 20}});
    QCOMPARE(e.document().count(), 1);

    e.window().StartCreate();
    e.drawPolygon(kTriangle);
    // Queues an OK, so any message box raised by validation is answered without waiting.
    e.boxes.answers << MsgResult::OK;
    bool stayedOpen = false;
    QString keptName;
    OnNextModal([&](QWidget* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(name);
        d->findChild<QLineEdit*>(QStringLiteral("txtPriority"))->setText(priority);
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        // After a rejected OK the dialog stays visible. Cancel then closes it so that the OK click
        // on the main window can return.
        stayedOpen = d->isVisible();
        keptName = d->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->text();
        if (stayedOpen)
            d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    e.ok()->click();
    if (message.isEmpty()) {
        QVERIFY(!stayedOpen);
        QVERIFY(e.boxes.prompts.isEmpty());
        QCOMPARE(e.document().count(), 2);
        int found = -1;
        for (int i = 0; i < 2; ++i)
            if (Trim(e.document().hotSpots()[i].Name) == Trim(name.toStdString()))
                found = i;
        QVERIFY(found >= 0);
        QCOMPARE(int(e.document().hotSpots()[found].Priority), stored);
    } else {
        QVERIFY(stayedOpen);
        QCOMPARE(keptName, name);
        QCOMPARE(e.boxes.texts(), QStringList{message});
        const bool isRange = message.startsWith(QStringLiteral("Priority"));
        // Range errors and duplicate names use different message box titles.
        QCOMPARE(e.boxes.prompts[0].title, isRange ? QStringLiteral("Hotspot Editor")
                                                   : QStringLiteral("Error saving Hotspot"));
        QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::None);
        QCOMPARE(e.document().count(), 1);
    }
}

void TestHotSpots::emptyNamesClash() {
    EditorFixture e;
    e.blankArea(60, 60);
    e.createHotSpot(QStringLiteral("   "), kTriangle);
    // A name made only of blanks is stored as 32 blanks.
    QCOMPARE(e.document().hotSpots()[0].Name, std::string(32, ' '));
    e.boxes.answers << MsgResult::OK;
    // An empty name trims to the same as the blank one and clashes with it. The message therefore
    // shows two spaces where the name would be.
    e.createHotSpot(QString(), {{30, 30}, {50, 30}, {40, 50}});
    QCOMPARE(e.boxes.texts(),
             QStringList{QStringLiteral(
                 "Hotspot  already exists.  Please enter another name for this hotspot!")});
    QCOMPARE(e.document().count(), 1);
}

void TestHotSpots::creationInsertsInNameOrderAndReturnsToIdle() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("beta"), kTriangle, QStringLiteral("5"));
    QCOMPARE(e.state().CurrentMode, Mode::None);
    QVERIFY(!e.ok()->isVisible() && !e.cancel()->isVisible());
    QVERIFY(e.button("cmdTest")->isEnabled() && e.button("cmdInspect")->isEnabled());
    QVERIFY(e.action("mnuTestHotSpots")->isEnabled());
    QVERIFY(e.button("cmdCreate")->isEnabled());
    QVERIFY(!e.label("lblPoints")->isVisible());
    QCOMPARE(e.label("lblInstruct")->text(), QString());
    QCOMPARE(e.window().helpTopic(), 10);
    QVERIFY(e.box()->layer().isEmpty());
    const HotSpotType& h = e.document().hotSpots()[0];
    QCOMPARE(int(h.NumPoints), 4);
    QCOMPARE(h.Points[0], (HSPoint{10, 10}));
    QCOMPARE(h.Points[3], (HSPoint{10, 10}));
    QCOMPARE(int(h.Priority), 5);
    QCOMPARE(int(h.ID), 0);
    QCOMPARE(int(h.Enabled), 1);
    e.createHotSpot(QStringLiteral("Alpha"), {{50, 50}, {90, 50}, {70, 90}}, "1", false);
    e.createHotSpot(QStringLiteral("gamma"), {{50, 10}, {90, 10}, {70, 40}});
    QStringList names;
    for (const HotSpotType& s : e.document().hotSpots())
        names << QString::fromStdString(Trim(s.Name));
    // Order ignores case: Alpha sorts before beta although it was created second. Its ID of 1
    // shows that IDs follow creation order, not position.
    QCOMPARE(names, (QStringList{"Alpha", "beta", "gamma"}));
    QCOMPARE(int(e.document().hotSpots()[0].ID), 1);
    QCOMPARE(int(e.document().hotSpots()[0].Enabled), 0);
    QVERIFY(e.document().isModified());
}

void TestHotSpots::hundredthHotSpotSwitchesCreateOff() {
    EditorFixture e;
    e.blankArea(100, 100);
    for (int i = 0; i < 99; ++i)
        e.document().addHotSpot(Square(qPrintable(QStringLiteral("h%1").arg(i)), 1, 1, 5, 1, i));
    // "last" sorts after every "h…" name, so it ends at index count − 1 with the next ID, 99.
    e.createHotSpot(QStringLiteral("last"), kTriangle);
    QCOMPARE(e.document().count(), 100);
    QVERIFY(!e.button("cmdCreate")->isEnabled());
    QVERIFY(!e.action("mnuCreateHotSpot")->isEnabled());
    QCOMPARE(int(e.document().hotSpots()[e.document().count() - 1].ID), 99);
}

void TestHotSpots::fullPolygonStoredWithAllEntries() {
    EditorFixture e;
    e.blankArea(400, 400);
    e.window().StartCreate();
    e.boxes.answers << MsgResult::OK;
    // 101 clicks alternate between y = 20 and y = 120 while x steps by 3, so no two are equal.
    for (int i = 0; i < 101; ++i)
        e.click(10 + 3 * i, 20 + (i % 2) * 100);
    OnNextModal([](QWidget* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("Full"));
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    e.ok()->click();
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(int(e.document().hotSpots()[0].NumPoints), 101);
    // The 101st entry holds the closing vertex, equal to the first, rather than the last click.
    QCOMPARE(e.document().hotSpots()[0].Points[100], e.document().hotSpots()[0].Points[0]);
}

void TestHotSpots::testModeReportsWinner_data() {
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QString>("shown");
    // The expected winners show that the lower priority number wins, and equal priorities go to
    // the earlier name with case ignored (apple before Banana). Disabled hotspots and points on an
    // edge still count, and a two-point hotspot is never hit.
    QTest::newRow("outside everything") << QPoint(150, 150) << "None";
    QTest::newRow("overlap: priority 2 beats 5") << QPoint(35, 35) << "Low";
    QTest::newRow("only the priority-5 one") << QPoint(12, 12) << "High";
    QTest::newRow("equal priorities: first in name order") << QPoint(115, 15) << "apple";
    QTest::newRow("disabled still found") << QPoint(15, 115) << "Off";
    QTest::newRow("on the edge") << QPoint(60, 30) << "Low";
    QTest::newRow("two-point hotspot never hit") << QPoint(150, 110) << "None";
}

void TestHotSpots::testModeReportsWinner() {
    QFETCH(QPoint, click);
    QFETCH(QString, shown);
    EditorFixture e;
    e.blankArea(200, 200);
    e.document().addHotSpot(Square("High", 10, 10, 40, 5, 0));
    e.document().addHotSpot(Square("Low", 30, 30, 30, 2, 1));
    e.document().addHotSpot(Square("Banana", 110, 10, 20, 3, 2));
    e.document().addHotSpot(Square("apple", 105, 5, 20, 3, 3));
    e.document().addHotSpot(Square("Off", 10, 110, 20, 1, 4, 0));
    HotSpotType line = Square("Line", 140, 110, 20, 1, 5);
    line.NumPoints = 2;
    e.document().addHotSpot(line);
    e.window().SetToolbarState(true);
    e.window().StartTest();
    e.click(click.x(), click.y());
    QCOMPARE(e.label("lblHSName")->text().trimmed(), shown);
    if (shown != QLatin1String("None"))
        QCOMPARE(e.label("lblHSName")->text().size(), 32);
    // Hit testing must leave no region objects alive.
    QCOMPARE(e.regions.liveRegions(), std::size_t(0));
}

void TestHotSpots::testModeEntryAndExit() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    QCOMPARE(e.label("lblHSName")->text(), QStringLiteral("None"));
    // From the menu and from the toolbar alike.
    e.action("mnuTestHotSpots")->trigger();
    QCOMPARE(e.state().CurrentMode, Mode::Test);
    QVERIFY(e.ok()->isVisible() && e.ok()->isEnabled());
    QVERIFY(e.label("lblHSTitle")->isVisible() && e.label("lblHSName")->isVisible());
    QCOMPARE(e.label("lblInstruct")->text(),
             QStringLiteral("Test hotspots by clicking on the image."));
    QCOMPARE(e.window().helpTopic(), 100);
    QVERIFY(!e.button("cmdTest")->isEnabled() && !e.button("cmdLoad")->isEnabled());
    // The outline is drawn: every vertex shows.
    for (const QPoint& p : kTriangle)
        QVERIFY(e.box()->layer().isSet(p.x(), p.y()));
    e.click(25, 20);
    QCOMPARE(e.label("lblHSName")->text().trimmed(), QStringLiteral("A"));
    e.ok()->click();
    QCOMPARE(e.state().CurrentMode, Mode::None);
    QVERIFY(!e.label("lblHSName")->isVisible());
    QCOMPARE(e.label("lblHSName")->text(), QString());
    QVERIFY(e.box()->layer().isEmpty());
    QVERIFY(e.button("cmdTest")->isEnabled());
    QCOMPARE(e.window().helpTopic(), 10);

    e.button("cmdTest")->click();
    QCOMPARE(e.state().CurrentMode, Mode::Test);
    QVERIFY(e.ok()->isVisible() && e.ok()->isEnabled());
    // After re-entering test mode the name label is empty, not "None" as it was before the first
    // entry.
    QCOMPARE(e.label("lblHSName")->text(), QString());
}

void TestHotSpots::escapeOnMainWindowLeavesTestMode() {
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.window().StartTest();
    // Escape is sent to the main window, not the picture box.
    QTest::keyClick(&e.window(), Qt::Key_Escape);
    QCOMPARE(e.state().CurrentMode, Mode::None);
}

QTEST_MAIN(TestHotSpots)
#include "tst_hotspots.moc"
