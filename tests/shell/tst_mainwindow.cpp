// The main window after start-up, its toolbar looks and states, hover texts and closing.
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>

#include "platform/QVImage.h"
#include "shell/Toolbar.h"
#include "support/EditorFixture.h"

using namespace hse;
using hse::test::EditorFixture;

namespace {

// The expected look is read from the resource icons. Both this and Shown convert to the same pixel
// format so the two images compare pixel by pixel.
QImage Look(const QString& name) {
    return QImage(QStringLiteral(":/icons/") + name + QStringLiteral(".png"))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The button's icon is drawn at 30 by 30, which is what gets compared with Look.
QImage Shown(QToolButton* b) {
    return b->icon().pixmap(30, 30).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The mouse move is sent straight to the widget at (5, 5) with no button held, so its hover
// handling runs at once without the window system.
void MoveOver(QWidget* w) {
    QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

}  // namespace

// Each private slot is a QtTest test function, and startUpButtons takes its rows from
// startUpButtons_data.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startUpButtons_data();
    void startUpButtons();
    void startUpMenusAndLabels();
    void setButtonStateTwiceKeepsDisabledLook();
    void toolbarGroupWithEmptyTable();
    void hoverTexts();
    void helpHoverReplacesCreationInstructions();
    void accessibleNames();
    void closeWithoutChangesCloses();
    void closeAnsweredNoClosesWithoutSaving();
    void closeYesOnNewDocumentOffersSaveAsAndStaysWhenCancelled();
    void closeYesSavesToKnownPath();
};

// Each row gives a button's object name, the base name of its icon and whether the button is on at
// start-up.
void TestMainWindow::startUpButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("open") << "cmdOpenFile"
                          << "open" << true;
    QTest::newRow("load") << "cmdLoad"
                          << "load" << true;
    QTest::newRow("save") << "cmdSaveFile"
                          << "save" << false;
    QTest::newRow("create") << "cmdCreate"
                            << "create" << false;
    QTest::newRow("test") << "cmdTest"
                          << "test" << false;
    QTest::newRow("inspect") << "cmdInspect"
                             << "inspect" << false;
    QTest::newRow("help") << "cmdHelp"
                          << "help" << true;
}

// A disabled button must show the separate "-disabled" icon for its picture, not just a greyed
// version of the normal one.
void TestMainWindow::startUpButtons() {
    QFETCH(QString, name);
    QFETCH(QString, picture);
    QFETCH(bool, enabled);
    EditorFixture e;
    QToolButton* b = e.button(name.toLatin1().constData());
    QVERIFY(b);
    QCOMPARE(b->isEnabled(), enabled);
    QVERIFY(b->isVisible());
    const QString look = enabled ? picture : picture + QStringLiteral("-disabled");
    QCOMPARE(Shown(b), Look(look));
}

// These are the start-up states of the menus and labels, plus the hidden twin cmdx buttons, which
// must exist but stay hidden.
void TestMainWindow::startUpMenusAndLabels() {
    EditorFixture e;
    QCOMPARE(e.window().windowTitle(), QStringLiteral("Quorvel Hotspot Editor"));
    for (const char* on :
         {"mnuNew", "mnuOpenFile", "mnuLoadImage", "mnuQuit", "mnuContents", "mnuAbout"})
        QVERIFY2(e.action(on)->isEnabled(), on);
    for (const char* off :
         {"mnuSaveFile", "mnuSaveAs", "mnuCreateHotSpot", "mnuTestHotSpots", "mnuInspectHotSpots"})
        QVERIFY2(!e.action(off)->isEnabled(), off);
    QCOMPARE(e.action("mnuSaveAs")->text(), QStringLiteral("Save &As ..."));
    QCOMPARE(e.action("mnuLoadImage")->text(), QStringLiteral("&Load an Image"));
    QCOMPARE(e.label("lblImage")->toolTip(), QString());
    QVERIFY(e.label("lblInstruct")->isVisible());
    for (const char* hidden : {"lblHSTitle", "lblHSName", "lblTitle1", "lblTitle2", "lblTitle3",
                               "lblStart", "lblPosition", "lblPoints", "lblConnect"})
        QVERIFY2(!e.label(hidden)->isVisible(), hidden);
    QCOMPARE(e.label("lblHSName")->text(), QStringLiteral("None"));
    QCOMPARE(e.label("lblConnect")->text(), QStringLiteral("Unconnected"));
    QVERIFY(!e.ok()->isVisible());
    QVERIFY(!e.cancel()->isVisible());
    QCOMPARE(e.window().helpTopic(), 10);
    for (const char* twin : {"cmdxopen", "cmdxload", "cmdxSaveFile", "cmdxCreate", "cmdxTest",
                             "cmdxInspect", "cmdxhelp", "cmdxTemp"})
        QVERIFY2(e.button(twin) && !e.button(twin)->isVisible(), twin);
    const QFont f = e.label("lblInstruct")->font();
    QVERIFY(f.bold());
    QCOMPARE(f.pointSizeF(), 8.25);
}

// Disabling twice must still leave the disabled icon, enabling must bring back the normal icon,
// and the shared ButtonState array must record the button's state.
void TestMainWindow::setButtonStateTwiceKeepsDisabledLook() {
    EditorFixture e;
    e.window().SetButtonState(false, ToolButton::Load);
    e.window().SetButtonState(false, ToolButton::Load);
    QVERIFY(!e.button("cmdLoad")->isEnabled());
    QCOMPARE(Shown(e.button("cmdLoad")), Look("load-disabled"));
    e.window().SetButtonState(true, ToolButton::Load);
    QCOMPARE(Shown(e.button("cmdLoad")), Look("load"));
    QVERIFY(e.state().ButtonState[int(ToolButton::Load)]);
}

// Turning the group on with an empty table leaves Test and Inspect off.
void TestMainWindow::toolbarGroupWithEmptyTable() {
    EditorFixture e;
    e.window().SetToolbarState(true);
    for (const char* on : {"cmdLoad", "cmdCreate", "cmdOpenFile", "cmdSaveFile"})
        QVERIFY2(e.button(on)->isEnabled(), on);
    QVERIFY(!e.button("cmdTest")->isEnabled());
    QVERIFY(!e.button("cmdInspect")->isEnabled());
    QVERIFY(!e.action("mnuTestHotSpots")->isEnabled());

    // Turning the group off overrides a button enabled on its own, leaves Help on and also
    // switches off the Open and Save As menu items.
    e.window().SetButtonState(true, ToolButton::Test);
    e.window().SetToolbarState(false);
    QVERIFY(!e.button("cmdTest")->isEnabled());
    QCOMPARE(Shown(e.button("cmdTest")), Look("test-disabled"));
    QVERIFY(!e.action("mnuOpenFile")->isEnabled());
    QVERIFY(e.button("cmdHelp")->isEnabled());
    QVERIFY(e.action("mnuSaveAs")->isEnabled() == false);
}

// A hover sets the instruction text only when it moves to a different button. The toolbar
// background clears the text and records "ToolBox" as the last hover.
void TestMainWindow::hoverTexts() {
    EditorFixture e;
    QLabel* instruct = e.label("lblInstruct");
    MoveOver(e.button("cmdOpenFile"));
    QCOMPARE(instruct->text(), QStringLiteral("Open a hotspot file."));
    // The same button again sets nothing: a text put there meanwhile stays.
    instruct->setText(QStringLiteral("x"));
    MoveOver(e.button("cmdOpenFile"));
    QCOMPARE(instruct->text(), QStringLiteral("x"));
    MoveOver(e.button("cmdLoad"));
    QCOMPARE(instruct->text(), QStringLiteral("Load an image file."));
    MoveOver(e.button("cmdOpenFile"));
    QCOMPARE(instruct->text(), QStringLiteral("Open a hotspot file."));
    MoveOver(e.button("cmdHelp"));
    QCOMPARE(instruct->text(), QStringLiteral("Obtain help."));
    MoveOver(e.window().toolbar()->background());
    QCOMPARE(instruct->text(), QString());
    QCOMPARE(e.state().LastHover, std::string("ToolBox"));
}

// During creation, the help hover replaces the instructions, and moving to the background
// afterwards keeps the help text instead of clearing it, unlike hoverTexts at start-up.
void TestMainWindow::helpHoverReplacesCreationInstructions() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.window().StartCreate();
    QVERIFY(e.label("lblInstruct")
                ->text()
                .startsWith(QStringLiteral("Press ESC to delete the previous point.\n")));
    MoveOver(e.button("cmdHelp"));
    QCOMPARE(e.label("lblInstruct")->text(), QStringLiteral("Obtain help."));
    MoveOver(e.window().toolbar()->background());
    QCOMPARE(e.label("lblInstruct")->text(), QStringLiteral("Obtain help."));
}

// Buttons carry an accessible name and a non-empty description. Labels carry only a description
// and an empty name.
void TestMainWindow::accessibleNames() {
    EditorFixture e;
    const QList<QPair<const char*, const char*>> buttons = {
        {"cmdOpenFile", "Open File"}, {"cmdLoad", "Load"}, {"cmdSaveFile", "Save File"},
        {"cmdCreate", "Create"},      {"cmdTest", "Test"}, {"cmdInspect", "Inspect"},
        {"cmdHelp", "Help"}};
    for (const auto& [name, accessible] : buttons) {
        QCOMPARE(e.button(name)->accessibleName(), QString::fromLatin1(accessible));
        QVERIFY(!e.button(name)->accessibleDescription().isEmpty());
    }
    const QList<QPair<const char*, const char*>> labels = {
        {"lblStart", "Start Point"}, {"lblPosition", "Position"},  {"lblPoints", "Points"},
        {"lblHSName", "Hot Spot"},   {"lblConnect", "Connection"}, {"lblInstruct", "Instructions"},
        {"lblImage", "Image"}};
    for (const auto& [name, description] : labels) {
        QCOMPARE(e.label(name)->accessibleDescription(), QString::fromLatin1(description));
        QVERIFY(e.label(name)->accessibleName().isEmpty());
    }
    // The picture box only exists once an area is made, so its name is checked after the blank
    // area.
    e.blankArea(20, 20);
    QCOMPARE(e.box()->accessibleName(), QStringLiteral("Picture"));
}

// An unmodified document closes with no question asked, and the help system is told to quit once.
void TestMainWindow::closeWithoutChangesCloses() {
    EditorFixture e;
    QVERIFY(e.window().close());
    QVERIFY(e.boxes.prompts.isEmpty());
    QCOMPARE(e.help.quits, 1);
}

// Answering No to the exit question closes without any file request and removes the picture
// window.
void TestMainWindow::closeAnsweredNoClosesWithoutSaving() {
    EditorFixture e;
    e.blankArea(50, 50);
    QVERIFY(e.document().isModified());
    e.boxes.answers << MsgResult::No;
    QVERIFY(e.window().close());
    QCOMPARE(e.boxes.prompts.last().text, QStringLiteral("Save HotSpot Before Exit?"));
    QCOMPARE(e.boxes.prompts.last().title, QStringLiteral("OK to Exit?"));
    QCOMPARE(e.boxes.prompts.last().buttons, MsgButtons::YesNo);
    QCOMPARE(e.boxes.prompts.last().icon, MsgIcon::Question);
    QVERIFY(e.files.requests.isEmpty());
    QVERIFY(!e.window().pictureWindow());
}

// With the path Unknown.hsp, a Yes brings a save request offering that name. Cancelling that
// request refuses the close and keeps the window, the document and the picture.
void TestMainWindow::closeYesOnNewDocumentOffersSaveAsAndStaysWhenCancelled() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.document().setFilePath("Unknown.hsp");
    e.boxes.answers << MsgResult::Yes;
    e.files.answers << std::nullopt;
    QVERIFY(!e.window().close());
    QCOMPARE(e.files.requests.size(), 1);
    QVERIFY(e.files.requests[0].save);
    QCOMPARE(e.files.requests[0].fileName, QStringLiteral("Unknown.hsp"));
    QVERIFY(e.window().isVisible());
    QVERIFY(e.document().isModified());
    QVERIFY(e.window().pictureWindow());
}

// The temp file name includes the process id so parallel runs do not share a file. The file is
// removed before the test so the size check reads this save.
void TestMainWindow::closeYesSavesToKnownPath() {
    EditorFixture e;
    e.blankArea(50, 50);
    const QString path = QDir::temp().filePath(
        QStringLiteral("hse-close-%1.HSP").arg(QCoreApplication::applicationPid()));
    QFile::remove(path);
    e.document().setFilePath(path.toStdString());
    e.boxes.answers << MsgResult::Yes;
    QVERIFY(e.window().close());
    // A Yes saves straight to the known path without a file request, and the file written must be
    // exactly 271 bytes.
    QCOMPARE(QFileInfo(path).size(), 271);
    QVERIFY(e.files.requests.isEmpty());
    QFile::remove(path);

    // A save that fails keeps the editor open with the document.
    EditorFixture f;
    f.blankArea(50, 50);
    f.document().setFilePath("/nonexistent-folder/x.HSP");
    // Yes to save, then OK to the error message that the failing save shows.
    f.boxes.answers << MsgResult::Yes << MsgResult::OK;
    // The close is refused, and the document stays modified.
    QVERIFY(!f.window().close());
    QCOMPARE(f.boxes.prompts.last().text, QStringLiteral("ERROR 76: Path does not exist."));
    QVERIFY(f.document().isModified());
}

// QTEST_MAIN makes the main function that runs every slot of TestMainWindow.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
