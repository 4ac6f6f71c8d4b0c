// The command line, recent files, drops and the image label's elision, in the real main window
// with scripted dialogs and real files.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "shell/CommandLine.h"
#include "shell/NewOptionsDialog.h"
#include "shell/RecentFiles.h"
#include "shell/SizeDialog.h"
#include "shell/StatusStrip.h"
#include "support/EditorFixture.h"
#include "support/TestFiles.h"

using namespace hse;
using hse::test::EditorFixture;
using hse::test::ExampleHotSpotFile;
using hse::test::ImageFixture;
using hse::test::OnNextModal;
using hse::test::ScratchFolder;

namespace {

// The image rows open this fixture file where it is, not a scratch copy, so the status strip and
// the recent list can be checked against one fixed path.
const QString kImage = ImageFixture(QStringLiteral("rgb.png"));

}  // namespace

class TestConveniences : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void parseArguments_data();
    void parseArguments();
    void openFromCommandLine_data();
    void openFromCommandLine();
    void recentFilesOrderAndLimit();
    void recentFilesKeptInSettings();
    void recentMissingFileRemovedWithMessage();
    void savedFileBecomesRecent();
    void longImagePathElided();
    void dropOpensHotSpotFile();
    void shortcutsBesideCaptions();
    void placementRememberedBetweenRuns_data();
    void placementRememberedBetweenRuns();

private:
    // Holds the user-scope settings written during the run. It lives as long as the test object,
    // so settings written by one test case are still there for the next, and rows must clear what
    // they reuse.
    QTemporaryDir settingsDir_;
};

void TestConveniences::initTestCase() {
    // Test mode makes QStandardPaths use test locations instead of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    // Both formats are pointed at the temporary directory, so any QSettings built from an
    // organisation and application name in later cases writes there and not into the user's
    // settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    // The version row of parseArguments expects this value followed by a newline.
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8"));
}

void TestConveniences::parseArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("outputHas");
    QTest::newRow("none") << QStringList{} << false << 0 << QString() << QString();
    QTest::newRow("hotspot file") << QStringList{"map.hsp"} << false << 0 << "map.hsp" << QString();
    QTest::newRow("image") << QStringList{"a b.png"} << false << 0 << "a b.png" << QString();
    // Two files is a usage error: the parse exits with status 2 and a message instead of picking
    // one file.
    QTest::newRow("two files") << QStringList{"a.hsp", "b.hsp"} << true << 2 << QString()
                               << "one file at most";
    QTest::newRow("version") << QStringList{"--version"} << true << 0 << QString() << " 9.8\n";
    QTest::newRow("help") << QStringList{"--help"} << true << 0 << QString() << "[FILE]";
    // An unknown option also exits with status 2, and the message names the option.
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << true << 2 << QString() << "frobnicate";
}

void TestConveniences::parseArguments() {
    QFETCH(QStringList, args);
    QFETCH(bool, exits);
    QFETCH(int, status);
    QFETCH(QString, file);
    QFETCH(QString, outputHas);
    // The list is given as a process's arguments are, with the program name first, ahead of the
    // row's own arguments.
    args.prepend(QStringLiteral("hotspot-editor"));
    const CommandLine line = ParseCommandLine(args);
    QCOMPARE(line.action == CommandLine::Action::Exit, exits);
    QCOMPARE(line.exitStatus, status);
    QCOMPARE(line.file, file);
    // The whole output is printed on failure, so a wrong message can be seen without a debugger.
    QVERIFY2(line.output.contains(outputHas), qPrintable(line.output));
}

// The file from the command line goes through the menus' steps, with their messages; the
// editor stays open whatever the file holds.
void TestConveniences::openFromCommandLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");  // "%1" is the path
    QTest::addColumn<int>("count");
    QTest::newRow("hotspot file") << "map.hsp" << ExampleHotSpotFile() << QString() << 1;
    // The contents are a hotspot file but the extension is not, so a count of 1 shows the file is
    // recognised by what it holds.
    QTest::newRow("hotspot file by signature")
        << "map.dat" << ExampleHotSpotFile() << QString() << 1;
    // The bytes are empty because the test uses the fixture image; count 0 because an image opens
    // no hotspots.
    QTest::newRow("image") << "rgb.png" << QByteArray() << QString() << 0;
    QTest::newRow("missing file") << "gone.hsp" << QByteArray() << "File %1 not found." << 0;
    // The example file cut to its first 290 bytes, a truncated file that fails to read.
    QTest::newRow("damaged file") << "bad.hsp" << ExampleHotSpotFile().left(290)
                                  << "An error occurred opening %1." << 0;
    // Only the start of the message is compared; the reason after the colon is left unchecked.
    QTest::newRow("missing image")
        << "gone.png" << QByteArray() << "The image %1 could not be loaded: " << 0;
}

void TestConveniences::openFromCommandLine() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, count);
    ScratchFolder dir;
    // Rows with empty bytes, other than the image, get a path in the scratch folder that is never
    // written, so the file is missing.
    QString path = dir.path(name);
    if (name == QLatin1String("rgb.png"))
        path = kImage;
    else if (!bytes.isEmpty())
        dir.write(name, bytes);
    EditorFixture e;
    // One OK is queued for a message box. Rows that expect no message leave it unused, and the
    // prompt count catches any box shown anyway.
    e.boxes.answers << MsgResult::OK;
    const bool damaged = name == QLatin1String("bad.hsp");
    if (damaged)  // Open's failure starts New, as from the menu; its options dialog is answered
        OnNextModal([](QWidget* d) {
            auto* dialog = qobject_cast<NewOptionsDialog*>(d);
            QVERIFY(dialog);
            // The second option is chosen and the dialog closed with its Command1 button, so New
            // ends without waiting for a user.
            dialog->option2()->setChecked(true);
            dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
    // The path goes through the same parse as at start-up, and its file field is what gets opened.
    const CommandLine line = ParseCommandLine({QStringLiteral("hotspot-editor"), path});
    e.window().openFile(line.file);
    QCOMPARE(e.files.requests.size(), 0);  // no file dialog
    if (message.isEmpty()) {
        QCOMPARE(e.boxes.prompts.size(), 0);
    } else {
        QCOMPARE(e.boxes.prompts.size(), 1);
        // The row's %1 becomes the full path, so the message must name the file exactly as it was
        // given.
        QVERIFY2(e.boxes.prompts[0].text.startsWith(message.arg(path)),
                 qPrintable(e.boxes.prompts[0].text));
    }
    QCOMPARE(e.document().count(), count);
    QVERIFY(e.window().isVisible());
    if (count > 0) {
        // The document stores its path as a std::string, hence the conversion before comparing.
        QCOMPARE(e.document().filePath(), path.toStdString());
        QVERIFY(e.window().windowTitle().endsWith(path));
        // A hotspot file that opened becomes the recent list's only entry.
        QCOMPARE(e.window().recentFiles().paths(), QStringList{path});
    }
    if (name == QLatin1String("rgb.png")) {
        // An image shows in the strip and the picture box but is not added to the recent files;
        // only hotspot files are.
        QCOMPARE(e.window().statusStrip()->imageText(), kImage);
        QVERIFY(!e.box()->picture().isNull());
        QVERIFY(e.window().recentFiles().paths().isEmpty());
    }
}

void TestConveniences::recentFilesOrderAndLimit() {
    QMenu menu;
    RecentFiles recent(&menu);
    // With no entries the menu is disabled.
    QVERIFY(!menu.isEnabled());
    for (int i = 1; i <= 10; ++i)
        recent.add(QStringLiteral("/maps/%1.hsp").arg(i));
    recent.add(QStringLiteral("/maps/5.hsp"));  // again: moves to the top, once
    const QStringList expected = {"/maps/5.hsp", "/maps/10.hsp", "/maps/9.hsp", "/maps/8.hsp",
                                  "/maps/7.hsp", "/maps/6.hsp",  "/maps/4.hsp", "/maps/3.hsp"};
    QCOMPARE(recent.paths(), expected);
    // Pending deleteLater calls are run, so actions the list has replaced are gone before the
    // menu's actions are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(menu.actions().size(), 8);
    // Each entry's text is an access key numbered from 1, then the path; the eighth is &8.
    QCOMPARE(menu.actions()[0]->text(), QStringLiteral("&1 /maps/5.hsp"));
    QCOMPARE(menu.actions()[7]->text(), QStringLiteral("&8 /maps/3.hsp"));
    // Removing an entry shortens the list by one and leaves the rest in order.
    recent.remove(QStringLiteral("/maps/9.hsp"));
    QCOMPARE(recent.paths().size(), 7);
    QVERIFY(!recent.paths().contains(QStringLiteral("/maps/9.hsp")));
    // A relative path is kept as the absolute one, and an & is not taken as an access key.
    recent.add(QStringLiteral("r&d.hsp"));
    QCOMPARE(recent.paths()[0], QDir::current().absoluteFilePath(QStringLiteral("r&d.hsp")));
    // A doubled ampersand in an action's text shows as one and is not an access key.
    QVERIFY(menu.actions()[0]->text().endsWith(QStringLiteral("r&&d.hsp")));
}

void TestConveniences::recentFilesKeptInSettings() {
    {
        QSettings settings(QStringLiteral("hse-tests"), QStringLiteral("recent"));
        // The settings file survives between cases in the same run, so it is emptied before this
        // list writes to it.
        settings.clear();
        QMenu menu;
        RecentFiles recent(&menu);
        recent.useSettings(&settings);
        recent.add(QStringLiteral("/a.hsp"));
        recent.add(QStringLiteral("/b.hsp"));
    }
    QVERIFY(QFileInfo(settingsDir_.path()).isDir());
    QSettings settings(QStringLiteral("hse-tests"), QStringLiteral("recent"));
    // The file lies under the temporary directory, which shows the redirection from initTestCase
    // took effect.
    QVERIFY(settings.fileName().startsWith(settingsDir_.path()));
    QMenu menu;
    RecentFiles recent(&menu);
    recent.useSettings(&settings);
    // Read back in the order written, newest first.
    QCOMPARE(recent.paths(), (QStringList{"/b.hsp", "/a.hsp"}));
    QCOMPARE(menu.actions().size(), 2);
}

void TestConveniences::recentMissingFileRemovedWithMessage() {
    ScratchFolder dir;
    const QString kept = dir.write(QStringLiteral("kept.hsp"), ExampleHotSpotFile());
    const QString gone = dir.path(QStringLiteral("gone.hsp"));
    EditorFixture e;
    e.window().recentFiles().add(kept);
    // Added last, the missing file is entry 1, so mnuRecent1 picks it.
    e.window().recentFiles().add(gone);
    auto* menu = e.find<QMenu>("mnuRecentFiles");
    QVERIFY(menu);
    QCOMPARE(menu->menuAction()->text(), QStringLiteral("Recent &Files"));
    // Answers the "not found" message the missing entry brings up.
    e.boxes.answers << MsgResult::OK;
    e.find<QAction>("mnuRecent1")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 1);
    QVERIFY(e.boxes.prompts[0].text.startsWith(QStringLiteral("File ") + gone +
                                               QStringLiteral(" not found.")));
    // The missing file is dropped from the list; the file that exists stays.
    QCOMPARE(e.window().recentFiles().paths(), QStringList{kept});
    // The menu is rebuilt after the removal, so pending deletes are run before its new first
    // action is triggered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    e.find<QAction>("mnuRecent1")->trigger();
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(e.document().filePath(), kept.toStdString());
    // A recent entry opens its file directly, with no file dialog.
    QCOMPARE(e.files.requests.size(), 0);
}

void TestConveniences::savedFileBecomesRecent() {
    ScratchFolder dir;
    // An upper-case extension; the saved path is listed exactly as the dialog returned it.
    const QString path = dir.path(QStringLiteral("saved.HSP"));
    EditorFixture e;
    e.blankArea(50, 50);
    e.createHotSpot(QStringLiteral("A"), {{10, 10}, {40, 10}, {25, 40}});
    // The scripted file dialog returns this path to Save As.
    e.files.answers << path;
    QVERIFY(e.window().SaveFileAs());
    QCOMPARE(e.window().recentFiles().paths(), QStringList{path});
}

void TestConveniences::longImagePathElided() {
    EditorFixture e;
    QLabel* image = e.label("lblImage");
    QLabel* title = e.label("lblTitle3");
    StatusStrip* strip = e.window().statusStrip();
    // About 230 characters, far more than the label has room for.
    const QString longPath = QStringLiteral("/home/someone/pictures/") +
                             QStringLiteral("a-very-long-folder-name/").repeated(8) +
                             QStringLiteral("the-picture.png");
    strip->setImageLabel(longPath);
    QVERIFY(image->text() != longPath);
    QVERIFY(image->text().contains(QChar(0x2026)));  // elided in the middle
    QVERIFY(image->text().startsWith(QStringLiteral("/home/")));
    QVERIFY(image->text().endsWith(QStringLiteral(".png")));
    // The shown text stays within the room the strip gives it and ends before the title label
    // starts.
    QVERIFY(image->width() <= strip->imageRoom());
    QVERIFY(image->geometry().right() < title->geometry().left());
    // The full path stays in the tooltip, the accessible name and the strip's own text, so nothing
    // is lost to elision.
    QCOMPARE(image->toolTip(), longPath);
    QCOMPARE(image->accessibleName(), longPath);
    QCOMPARE(strip->imageText(), longPath);
    // A path that fits is shown whole, and the label keeps its caption as its name.
    strip->setImageLabel(QStringLiteral("/a.png"));
    QCOMPARE(image->text(), QStringLiteral("/a.png"));
    QVERIFY(image->accessibleName().isEmpty());
    QCOMPARE(image->toolTip(), QStringLiteral("/a.png"));
    // An empty path also clears the tooltip.
    strip->setImageLabel(QString());
    QVERIFY(image->toolTip().isEmpty());
}

void TestConveniences::dropOpensHotSpotFile() {
    ScratchFolder dir;
    const QString path = dir.write(QStringLiteral("dropped.hsp"), ExampleHotSpotFile());
    EditorFixture e;
    QVERIFY(e.window().acceptDrops());
    QMimeData data;
    // One local file, as a file manager would drag it.
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = e.window().rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&e.window(), &enter);
    // A single hotspot file is accepted at drag enter, before any drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&e.window(), &drop);
    QVERIFY(drop.isAccepted());
    // Polled, so the open may follow the drop event instead of happening inside it.
    QTRY_COMPARE(e.document().count(), 1);
    QCOMPARE(e.document().filePath(), path.toStdString());
    QCOMPARE(e.files.requests.size(), 0);
    // Two files at once are not taken.
    data.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
    QDragEnterEvent two(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Events start out accepted, so it is ignored first; any acceptance then comes from the
    // window's handler.
    two.ignore();
    QCoreApplication::sendEvent(&e.window(), &two);
    QVERIFY(!two.isAccepted());
    // During a capture Open is off, and so is dropping.
    e.window().StartCreate();
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent capturing(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    capturing.ignore();
    QCoreApplication::sendEvent(&e.window(), &capturing);
    QVERIFY(!capturing.isAccepted());
    QVERIFY(!e.find<QMenu>("mnuRecentFiles")->isEnabled());
}

void TestConveniences::shortcutsBesideCaptions() {
    EditorFixture e;
    const QList<QPair<const char*, QPair<QString, QKeySequence>>> items = {
        {"mnuNew", {"&New", QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {"mnuOpenFile", {"&Open File", QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {"mnuSaveFile", {"&Save File", QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {"mnuSaveAs", {"Save &As ...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
        {"mnuQuit", {"&Exit", QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {"mnuContents", {"Contents", QKeySequence(Qt::Key_F1)}}};
    // Each pair is an object name, then the expected caption and shortcut.
    for (const auto& [name, item] : items) {
        QCOMPARE(e.action(name)->text(), item.first);
        QCOMPARE(e.action(name)->shortcut(), item.second);
    }
    // Ctrl+O reaches Open's file dialog; F1 on the main window still gives its own topic.
    e.window().activateWindow();
    // Key clicks reach window shortcuts only once the window is active, so the test waits for
    // that.
    QVERIFY(QTest::qWaitForWindowActive(&e.window()));
    QTest::keyClick(&e.window(), Qt::Key_O, Qt::ControlModifier);
    // Ctrl+O asks the scripted file dialog for one path.
    QCOMPARE(e.files.requests.size(), 1);
    QTest::keyClick(&e.window(), Qt::Key_F1);
    QCOMPARE(e.help.topics, QList<int>{MainWindow::TOPIC_CONTENTS});  // context 10, not contents
}

// The main window comes back where and as large as it was when the editor last ended, or
// maximised; the first run, or a setting it cannot use, fills the screen, maximised.
enum class EarlierRun { None, Damaged, Placed, Maximised };
// Registering the enum lets it be a column of the data table.
Q_DECLARE_METATYPE(EarlierRun)

void TestConveniences::placementRememberedBetweenRuns_data() {
    QTest::addColumn<EarlierRun>("earlier");
    QTest::newRow("first run") << EarlierRun::None;
    QTest::newRow("damaged setting") << EarlierRun::Damaged;
    QTest::newRow("placed window") << EarlierRun::Placed;
    QTest::newRow("maximised window") << EarlierRun::Maximised;
}

void TestConveniences::placementRememberedBetweenRuns() {
    QFETCH(EarlierRun, earlier);
    const QString organisation = QStringLiteral("hse-tests");
    const QString application = QStringLiteral("placement");
    // A normal placement well inside the screen, in client coordinates.
    const QRect placed(60, 80, 700, 500);
    {
        // The earlier run, with settings of its own.
        QSettings settings(organisation, application);
        // The file persists between rows in the run, so each row starts from an empty one.
        settings.clear();
        if (earlier == EarlierRun::Damaged)
            settings.setValue(QStringLiteral("mainWindow/geometry"), QByteArray("not a geometry"));
        if (earlier == EarlierRun::Placed || earlier == EarlierRun::Maximised) {
            EditorFixture e;
            // The window remembers into this row's settings, not its default ones.
            e.window().useSettings(&settings);
            e.window().setGeometry(placed);
            if (earlier == EarlierRun::Maximised)
                e.window().setWindowState(Qt::WindowMaximized);
            // The state change can be applied after setWindowState returns, so it is polled before
            // being remembered.
            QTRY_COMPARE(e.window().isMaximized(), earlier == EarlierRun::Maximised);
            e.window().rememberPlacement();
        }
    }
    // This run, as the program starts: the settings read afresh, placed before it is shown.
    QSettings settings(organisation, application);
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs files;
    ScriptedHelpEngine help;
    PolygonRegions regions;
    // A window built by hand instead of by the fixture, so its placement can be restored before it
    // is first shown, as at start-up.
    MainWindow window(Services{boxes, files, help, regions});
    window.useSettings(&settings);
    window.restorePlacement();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The available geometry leaves out areas such as a task bar; a maximised frame fills just
    // that.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    switch (earlier) {
        case EarlierRun::None:
        case EarlierRun::Damaged:
        case EarlierRun::Maximised:
            QTRY_VERIFY(window.isMaximized());
            QCOMPARE(window.frameGeometry(), screen);
            break;
        case EarlierRun::Placed:
            QVERIFY(!window.isMaximized());
            // Only a normal placement is given back as it was, in client coordinates.
            QCOMPARE(window.geometry(), placed);
            break;
    }
    if (earlier == EarlierRun::Maximised) {
        // Leaving the maximised state gives back the place it had before.
        window.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(window.geometry(), placed);
    }
}

// Creates the application object the tests need and runs each slot in turn.
QTEST_MAIN(TestConveniences)
#include "tst_conveniences.moc"
