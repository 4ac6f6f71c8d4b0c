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

using namespace hse;
using namespace hse::test;

namespace {

const QList<QPoint> kTriangle = {{10, 10}, {40, 10}, {25, 40}};

enum class Way { Cancel, Created, NewDocument, TestOk, TestEscapeOnWindow, TestEscapeOnPicture };

}  // namespace

Q_DECLARE_METATYPE(Way)

class TestModes : public QObject {
    Q_OBJECT

private slots:
    void leavingIsTheSameEveryWay_data();
    void leavingIsTheSameEveryWay();
    void helpTopicFollowsTheMode();
    void editInstructionFitsItsLabel();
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

void TestModes::leavingIsTheSameEveryWay() {
    QFETCH(Way, way);
    EditorFixture e;
    e.blankArea(100, 100);
    e.createHotSpot(QStringLiteral("First"), {{60, 60}, {90, 60}, {75, 90}});
    const bool testing = way >= Way::TestOk;
    if (testing) {
        e.window().StartTest();
        QCOMPARE(e.state().CurrentMode, Mode::Test);
        QCOMPARE(e.label("lblInstruct")->text(),
                 QStringLiteral("Test hotspots by clicking on the image."));
        QVERIFY(!e.action("mnuUndo")->isEnabled());
    } else {
        e.window().StartCreate();
        QCOMPARE(e.box()->cursor().shape(), Qt::CrossCursor);
        e.drawPolygon(kTriangle);
        QVERIFY(!e.action("mnuUndo")->isEnabled());
    }
    switch (way) {
        case Way::Cancel:
            e.cancel()->click();
            break;
        case Way::Created:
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
    if (e.box()) {
        QCOMPARE(e.box()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(e.box()->layer().isEmpty());
    }
    if (way != Way::NewDocument) {
        for (const char* b : {"cmdOpenFile", "cmdLoad", "cmdSaveFile", "cmdCreate", "cmdTest",
                              "cmdInspect", "cmdHelp"})
            QVERIFY2(e.button(b)->isEnabled(), b);
        QVERIFY(e.action("mnuUndo")->isEnabled());
    }
    // Leaving a capture clears the instruction; leaving a test keeps it, as described.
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

QTEST_MAIN(TestModes)
#include "tst_modes.moc"
