// Help topics for each mode, the Help command and the About box.
#include <QLabel>
#include <QTest>

#include "shell/AboutDialog.h"
#include "support/EditorFixture.h"

using namespace hse;
using hse::test::EditorFixture;
using hse::test::OnNextModal;

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void f1FollowsTheMode();
    void helpCommand();
    void about();
};

// Presses F1 in each state in turn: idle, capturing a polygon, idle after Cancel, testing, and
// idle after OK. The recorded list then pairs each state with its topic: 10 when idle, 130 while
// capturing and 100 while testing.
void TestHelp::f1FollowsTheMode() {
    EditorFixture e;
    e.blankArea(50, 50);
    QTest::keyClick(&e.window(), Qt::Key_F1);
    e.window().StartCreate();
    QTest::keyClick(e.box(), Qt::Key_F1);  // F1 on the picture reaches the main window
    e.click(10, 10);
    e.click(40, 10);
    e.click(25, 40);
    e.click(10, 10);
    e.cancel()->click();
    QTest::keyClick(&e.window(), Qt::Key_F1);
    e.document().addHotSpot(HotSpotType{});  // something to test
    e.window().StartTest();
    QTest::keyClick(e.box(), Qt::Key_F1);
    e.ok()->click();
    QTest::keyClick(&e.window(), Qt::Key_F1);
    QCOMPARE(e.help.topics, (QList<int>{10, 130, 10, 100, 10}));
}

// When idle, the Help button records topic 0. While a polygon is being captured, both the button
// and the Contents menu item record 130, as the expected list shows.
void TestHelp::helpCommand() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.button("cmdHelp")->click();
    e.window().StartCreate();
    e.button("cmdHelp")->click();
    e.action("mnuContents")->trigger();
    QCOMPARE(e.help.topics, (QList<int>{0, 130, 130}));  // 0: the contents
}

void TestHelp::about() {
    EditorFixture e;
    QString title, name, version;
    bool logoShown = false;
    // The About box is modal, so the handler is registered before the trigger. It runs while the
    // dialog is open, reads the labels and the logo's visibility before OK hides them, and then
    // closes the dialog so that trigger returns.
    OnNextModal([&](QWidget* d) {
        title = d->windowTitle();
        name = d->findChild<QLabel*>(QStringLiteral("lblQvName"))->text();
        version = d->findChild<QLabel*>(QStringLiteral("lblCtl"))->text();
        logoShown = d->findChild<QLabel*>(QStringLiteral("qvAbout"))->isVisible();
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    e.action("mnuAbout")->trigger();
    QCOMPARE(title, QStringLiteral("About Quorvel Hotspot Editor"));
    QCOMPARE(name, QStringLiteral("Quorvel Hotspot Editor"));
    QCOMPARE(version, QStringLiteral("Version 2.00"));
    QVERIFY(logoShown);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
