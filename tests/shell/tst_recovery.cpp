/*
 * Tests the recovery keeper, which writes a snapshot of an unsaved document into a folder once an
 * interval has passed after a change, removes the snapshot when the document is saved, and at
 * start offers snapshots left behind by editors that are gone. In-process tests drive a
 * RecoveryKeeper over a bare Document, or over a fixture window whose scripted boxes hold the
 * answers. The process tests run this same binary again with "--editor-child" as a real editor,
 * then kill or signal it. They learn when to act from the "changed" and "written" lines the child
 * prints on standard output. The last test checks the message shown when an opened map's picture
 * cannot be displayed.
 */
#include <csignal>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/AnsiText.h"
#include "core/RecoveryFile.h"
#include "editing/Document.h"
#include "platform/Regions.h"
#include "shell/EditorRecovery.h"
#include "shell/MainWindow.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedHelpEngine.h"
#include "support/ScriptedMessageBoxes.h"

using namespace hse;
using namespace hse::test;

namespace {

// The document every editor process of these tests makes: a few hotspots over an area.
void MakeWork(Document& doc, const QString& filePath) {
    // The same work is made in each child and in the tests, so a recovered document and a freshly
    // made one can be saved and compared byte for byte. Saucer's trailing 0 leaves it disabled.
    doc.setArea({320, 200});
    doc.setImagePath(FixedField("", IMAGE_PATH_CHARS));
    doc.setFilePath(filePath.toStdString());
    doc.addHotSpot(Square("Cup", 10, 10, 30, 3, 1));
    doc.addHotSpot(Square("Saucer", 50, 60, 40, 1, 2, 0));
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, which is why the byte comparison further down
    // also requires non-empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList RecoveryFiles(const QString& folder) {
    // Only the keeper's snapshot files match this pattern; their ".lock" files are not counted.
    return QDir(folder).entryList({QStringLiteral("recovery-*.hsr")}, QDir::Files);
}

RecoveryKeeper::Options InFolder(const QString& folder, int intervalMs) {
    // Only the folder and interval are set, so oldFolders stays at its default.
    RecoveryKeeper::Options o;
    o.folder = folder;
    o.intervalMs = intervalMs;
    return o;
}

// The editor process of the process tests: the real main window and its recovery, the work
// made, "changed" on standard output, then "written" after each recovery write.
int RunEditorChild(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs files;
    ScriptedHelpEngine help;
    PolygonRegions regions;
    MainWindow window(Services{boxes, files, help, regions});
    EditorRecovery recovery(window, InFolder(folder, QByteArray(argv[3]).toInt()));
    // Output is flushed after every line because standard output is a pipe here; without the
    // flush, the parent's WaitForLine could wait on buffered text.
    QObject::connect(&recovery.keeper(), &RecoveryKeeper::written, [](int error) {
        std::printf(error == 0 ? "written\n" : "failed\n");
        std::fflush(stdout);
    });
    window.show();
    MakeWork(window.document(), QStringLiteral("/work/maps/kitchen.hsp"));
    std::printf("changed\n");
    std::fflush(stdout);
    const int status = app.exec();
    // Runs once the event loop returns. The terminate test expects a normal exit with code 0 after
    // SIGTERM or SIGHUP, so the child ends through this path.
    recovery.finished();
    return status;
}

}  // namespace

class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and fixes the default locale, so text formatted with it is
    // the same wherever the tests run.
    void init() { QLocale::setDefault(QLocale::c()); }

    void writesAfterIntervalAndRemovesOnSave();
    void lateWriteNeverResurrectsRemovedFile();
    void pressedButtonPostponesWrite();
    void startUpQuestion_data();
    void startUpQuestion();
    void questionEndedBySignalKeepsFile();
    void runningEditorsFileIsNotOffered();
    void standardFolderIsNamedOnce();
    void oldFoldersAreOffered();
    void locksOfGoneEditorsAreRemoved();
    void killedEditorIsRecoveredWithSameBytes();
    void terminatedEditorWritesAtOnce();
    void twoEditorsKeepSeparateFiles();
    void openReportsPictureItCannotShow_data();
    void openReportsPictureItCannotShow();

private:
    QProcess* startEditor(const QString& folder, int intervalMs);
};

void TestRecovery::writesAfterIntervalAndRemovesOnSave() {
    QTemporaryDir dir;
    Document doc;
    // A 50 ms interval keeps the test short, and the 5 s waits leave room on a slow machine.
    RecoveryKeeper keeper(doc, InFolder(dir.path(), 50));
    QSignalSpy written(&keeper, &RecoveryKeeper::written);
    MakeWork(doc, dir.filePath(QStringLiteral("map.hsp")));
    QVERIFY(written.wait(5000));
    QCOMPARE(written.at(0).at(0).toInt(), 0);
    RecoverySnapshot read;
    QCOMPARE(ReadRecoveryFile(QFile::encodeName(keeper.filePath()).toStdString(), read), 0);
    QCOMPARE(read.FilePath, doc.filePath());
    QCOMPARE(read.Document.NumHotSpots(), 2);
    QCOMPARE(read.Document.HotSpots[1].Name, doc.hotSpot(1).Name);
    QCOMPARE(read.Document.AreaWidth, 320);

    // One write for a burst of changes: the timer starts with the first change after a write.
    doc.deleteHotSpot(0);
    doc.deleteHotSpot(0);
    QVERIFY(written.wait(5000));
    // 150 ms is three intervals, enough time for any second write from the burst to arrive;
    // exactly two writes means the two deletions were saved together.
    QTest::qWait(150);
    QCOMPARE(written.count(), 2);

    QVERIFY(doc.save().written);
    // The file is removed off the main thread, so the test waits for the worker before checking
    // that it is gone.
    keeper.waitForWorker();
    QVERIFY(!QFile::exists(keeper.filePath()));
}

void TestRecovery::lateWriteNeverResurrectsRemovedFile() {
    QTemporaryDir dir;
    Document doc;
    doc.setFilePath(dir.filePath(QStringLiteral("map.hsp")).toStdString());
    // With a 1 ms interval and waits of 0 to 3 ms, a write is often still pending or in flight
    // when the document turns unmodified. Each of the 30 rounds must still end with no file, and a
    // failure reports the round number.
    RecoveryKeeper keeper(doc, InFolder(dir.path(), 1));
    for (int round = 0; round < 30; ++round) {
        doc.addHotSpot(Square("Cup", round, 10, 30, 3, round));
        QTest::qWait(round % 4);
        doc.setModified(false);  // as a save does
        keeper.waitForWorker();
        QVERIFY2(!QFile::exists(keeper.filePath()), qPrintable(QString::number(round)));
    }
}

void TestRecovery::pressedButtonPostponesWrite() {
    QTemporaryDir dir;
    Document doc;
    RecoveryKeeper keeper(doc, InFolder(dir.path(), 20));
    bool pressed = true;
    // While busy reports true, the keeper holds its write. 300 ms is fifteen 20 ms intervals
    // without one, and releasing busy lets the write through.
    keeper.busy = [&] { return pressed; };
    QSignalSpy written(&keeper, &RecoveryKeeper::written);
    MakeWork(doc, QStringLiteral("a.hsp"));
    QTest::qWait(300);
    QCOMPARE(written.count(), 0);
    pressed = false;
    QVERIFY(written.wait(5000));
}

void TestRecovery::startUpQuestion_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("filePath");
    QTest::newRow("yes opens it") << true << QStringLiteral("/maps/kitchen.hsp");
    QTest::newRow("yes, never saved") << true << QString();
    QTest::newRow("no discards it") << false << QStringLiteral("/maps/kitchen.hsp");
}

void TestRecovery::startUpQuestion() {
    QFETCH(bool, yes);
    QFETCH(QString, filePath);
    QTemporaryDir dir;
    Document original;
    MakeWork(original, filePath);
    const QString orphan = dir.filePath(QStringLiteral("recovery-999999-1.hsr"));
    // A fixed time point makes the expected question text, built with timeText, the same on every
    // run.
    const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1781712000));
    QCOMPARE(WriteRecoveryFile(QFile::encodeName(orphan).toStdString(),
                               RecoverySnapshot{original.data(), filePath.toStdString(), at}),
             0);

    EditorFixture f;
    RecoveryKeeper keeper(f.document(), InFolder(dir.path(), 60000));
    f.boxes.answers = {yes ? MsgResult::Yes : MsgResult::No};
    const bool recovered = keeper.offerOrphans(
        f.boxes, [&](const RecoverySnapshot& s) { f.window().openRecovered(s); });
    QCOMPARE(recovered, yes);
    QCOMPARE(f.boxes.prompts.size(), 1);
    // A document that was never saved is named Unknown.hsp in the question and then takes that as
    // its file path.
    const QString shown = filePath.isEmpty() ? QStringLiteral("Unknown.hsp") : filePath;
    QCOMPARE(f.boxes.prompts[0].text, QStringLiteral("Recover the unsaved hotspots of ") + shown +
                                          QStringLiteral(" from ") + RecoveryKeeper::timeText(at) +
                                          QStringLiteral("?\n\nIf you answer No, the recovered "
                                                         "hotspots are discarded for good."));
    QCOMPARE(f.boxes.prompts[0].icon, MsgIcon::Question);
    QCOMPARE(f.boxes.prompts[0].buttons, MsgButtons::YesNo);
    // The orphan is gone after either answer: Yes moves the work into this editor's own file, and
    // No discards it.
    QVERIFY(!QFile::exists(orphan));
    keeper.waitForWorker();
    if (yes) {
        QCOMPARE(f.document().count(), 2);
        QCOMPARE(f.document().hotSpot(0).Name, original.hotSpot(0).Name);
        QCOMPARE(f.document().area().width, 320);
        QCOMPARE(f.document().area().height, 200);
        QCOMPARE(QString::fromStdString(f.document().filePath()), shown);
        // The recovered document counts as modified, so it still has to be saved.
        QVERIFY(f.document().isModified());
        QVERIFY(f.window().windowTitle().endsWith(shown));
        // The recovered work is kept in this editor's own file at once.
        QVERIFY(QFile::exists(keeper.filePath()));
    } else {
        QCOMPARE(f.document().count(), 0);
        QVERIFY(!f.document().isModified());
        QVERIFY(RecoveryFiles(dir.path()).isEmpty());
    }
}

void TestRecovery::questionEndedBySignalKeepsFile() {
    QTemporaryDir dir;
    Document original;
    MakeWork(original, QStringLiteral("a.hsp"));
    const QString orphan = dir.filePath(QStringLiteral("recovery-999999-1.hsr"));
    QCOMPARE(WriteRecoveryFile(QFile::encodeName(orphan).toStdString(),
                               RecoverySnapshot{original.data(), "a.hsp", {}}),
             0);
    Document doc;
    RecoveryKeeper keeper(doc, InFolder(dir.path(), 60000));
    // A box that the editor's end closes while it is open: its answer is no one's.
    struct EndingBoxes : ScriptedMessageBoxes {
        RecoveryKeeper* keeper = nullptr;
        MsgResult show(const QString& text, MsgButtons b, MsgIcon i, const QString& t) override {
            keeper->abandonOffers();
            return ScriptedMessageBoxes::show(text, b, i, t);
        }
    } boxes;
    boxes.keeper = &keeper;
    QVERIFY(!keeper.offerOrphans(boxes, [](const RecoverySnapshot&) {}));
    QCOMPARE(boxes.prompts.size(), 1);
    QVERIFY(QFile::exists(orphan));
}

void TestRecovery::runningEditorsFileIsNotOffered() {
    QTemporaryDir dir;
    Document first, second;
    // Both keepers share one folder but get different files. Because a's editor is still running,
    // its file is not an orphan to b.
    RecoveryKeeper a(first, InFolder(dir.path(), 60000));
    MakeWork(first, QStringLiteral("a.hsp"));
    QCOMPARE(a.writeNow(), 0);
    RecoveryKeeper b(second, InFolder(dir.path(), 60000));
    QVERIFY(a.filePath() != b.filePath());
    ScriptedMessageBoxes boxes;
    QVERIFY(!b.offerOrphans(boxes, [](const RecoverySnapshot&) {}));
    QVERIFY(boxes.prompts.isEmpty());
    QVERIFY(QFile::exists(a.filePath()));
}

// Reads whole lines for up to 20 s in 200 ms waits and compares them trimmed, so either line
// ending matches. It gives up at once when the process has ended.
static bool WaitForLine(QProcess* p, const QByteArray& line) {
    QByteArray seen;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        if (p->canReadLine() || p->waitForReadyRead(200)) {
            while (p->canReadLine())
                if (p->readLine().trimmed() == line)
                    return true;
        }
        if (p->state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

void TestRecovery::standardFolderIsNamedOnce() {
    QTemporaryDir home;
    // XDG_DATA_HOME moves the standard data location into a temporary folder, and it is unset
    // afterwards so later tests see the real environment.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QCoreApplication::setOrganizationName(QStringLiteral("hotspot-editor"));
    QCoreApplication::setApplicationName(QStringLiteral("hotspot-editor"));
    const RecoveryKeeper::Options options = RecoveryKeeper::Options::standard();
    // With the organization and application names set to the same text, the current folder holds
    // that text once, while the one old folder repeats it.
    QCOMPARE(options.folder, home.filePath(QStringLiteral("hotspot-editor/recovery")));
    QCOMPARE(options.oldFolders,
             QStringList{home.filePath(QStringLiteral("hotspot-editor/hotspot-editor/recovery"))});
    qunsetenv("XDG_DATA_HOME");
}

void TestRecovery::oldFoldersAreOffered() {
    QTemporaryDir dir;
    // The old folder repeats the same name, as in the previous test.
    const QString old = dir.filePath(QStringLiteral("hotspot-editor/hotspot-editor/recovery"));
    QVERIFY(QDir().mkpath(old));
    Document original;
    MakeWork(original, QStringLiteral("old.hsp"));
    const QString orphan = QDir(old).filePath(QStringLiteral("recovery-999999-1.hsr"));
    QCOMPARE(WriteRecoveryFile(QFile::encodeName(orphan).toStdString(),
                               RecoverySnapshot{original.data(), "old.hsp", {}}),
             0);

    EditorFixture f;
    RecoveryKeeper::Options options = InFolder(dir.filePath(QStringLiteral("new")), 60000);
    options.oldFolders = {old};
    RecoveryKeeper keeper(f.document(), options);
    f.boxes.answers = {MsgResult::Yes};
    QVERIFY(keeper.offerOrphans(f.boxes,
                                [&](const RecoverySnapshot& s) { f.window().openRecovered(s); }));
    QCOMPARE(f.document().count(), 2);
    // Moved into the one folder the editor writes to.
    QVERIFY(!QFile::exists(orphan));
    QVERIFY(QFile::exists(keeper.filePath()));
    // After Yes, the orphan is moved out of the old folder into the one folder the keeper writes
    // to.
    QVERIFY(keeper.filePath().startsWith(options.folder));
}

void TestRecovery::locksOfGoneEditorsAreRemoved() {
    QTemporaryDir dir;
    // A 600 s interval means the child is killed before any write, so all it leaves behind is its
    // lock.
    QProcess* editor = startEditor(dir.path(), 600000);
    QVERIFY(WaitForLine(editor, "changed"));
    ::kill(pid_t(editor->processId()), SIGKILL);
    QVERIFY(editor->waitForFinished(10000));
    const QStringList locks{QStringLiteral("*.lock")};
    QCOMPARE(QDir(dir.path()).entryList(locks, QDir::Files).size(), 1);
    {
        Document doc;
        RecoveryKeeper keeper(doc, InFolder(dir.path(), 60000));
        ScriptedMessageBoxes boxes;
        QVERIFY(!keeper.offerOrphans(boxes, [](const RecoverySnapshot&) {}));
        QVERIFY(boxes.prompts.isEmpty());
        // Creating the new keeper removed the dead child's lock, so the only lock left is the one
        // next to this keeper's own file.
        QCOMPARE(QDir(dir.path()).entryList(locks, QDir::Files),
                 QStringList{QFileInfo(keeper.filePath()).fileName() + QStringLiteral(".lock")});
        MakeWork(doc, QStringLiteral("a.hsp"));
        QCOMPARE(keeper.writeNow(), 0);
        keeper.discard();
        keeper.waitForWorker();
    }
    // A normal end leaves nothing behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QProcess* TestRecovery::startEditor(const QString& folder, int intervalMs) {
    // The child is this test binary. The offscreen platform lets its window show without a
    // display, and parenting to the test object deletes the QProcess with it.
    auto* p = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--editor-child"), folder, QString::number(intervalMs)});
    return p;
}

void TestRecovery::killedEditorIsRecoveredWithSameBytes() {
    QTemporaryDir dir;
    // Killed after a change, before any write: nothing to offer yet, nothing damaged.
    QProcess* early = startEditor(dir.path(), 600000);
    QVERIFY(WaitForLine(early, "changed"));
    ::kill(pid_t(early->processId()), SIGKILL);
    QVERIFY(early->waitForFinished(10000));
    QVERIFY(RecoveryFiles(dir.path()).isEmpty());

    // A 100 ms interval makes the first write come soon, and killing the child after it leaves
    // exactly one snapshot.
    QProcess* editor = startEditor(dir.path(), 100);
    QVERIFY(WaitForLine(editor, "written"));
    ::kill(pid_t(editor->processId()), SIGKILL);
    QVERIFY(editor->waitForFinished(10000));
    QCOMPARE(editor->exitStatus(), QProcess::CrashExit);
    QCOMPARE(RecoveryFiles(dir.path()).size(), 1);

    // The next start offers it; Yes gives the document that a save turns into the same bytes.
    EditorFixture f;
    RecoveryKeeper keeper(f.document(), InFolder(dir.path(), 60000));
    f.boxes.answers = {MsgResult::Yes};
    QVERIFY(keeper.offerOrphans(f.boxes,
                                [&](const RecoverySnapshot& s) { f.window().openRecovered(s); }));
    // The question names the path the child gave its work.
    QVERIFY(f.boxes.texts().at(0).startsWith(
        QStringLiteral("Recover the unsaved hotspots of /work/maps/kitchen.hsp from ")));
    const QString recoveredPath = dir.filePath(QStringLiteral("recovered.hsp"));
    f.document().setFilePath(recoveredPath.toStdString());
    QVERIFY(f.document().save().written);

    Document original;
    const QString originalPath = dir.filePath(QStringLiteral("original.hsp"));
    MakeWork(original, originalPath);
    QVERIFY(original.save().written);
    // Saving the recovered document and a freshly made one must give the same bytes, so no content
    // is lost through the snapshot.
    QCOMPARE(ReadAll(recoveredPath), ReadAll(originalPath));
    QVERIFY(!ReadAll(originalPath).isEmpty());
}

void TestRecovery::terminatedEditorWritesAtOnce() {
    QTemporaryDir dir;
    // Even with a 600 s interval, each signal must make the child write a snapshot at once and
    // exit normally with code 0. Removing the snapshot after each round keeps the count at one for
    // the next round.
    for (int sig : {SIGTERM, SIGHUP}) {
        QProcess* editor = startEditor(dir.path(), 600000);
        QVERIFY(WaitForLine(editor, "changed"));
        ::kill(pid_t(editor->processId()), sig);
        QVERIFY(WaitForLine(editor, "written"));
        QVERIFY(editor->waitForFinished(10000));
        QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor->exitCode(), 0);
        const QStringList files = RecoveryFiles(dir.path());
        QCOMPARE(files.size(), 1);
        RecoverySnapshot read;
        QCOMPARE(ReadRecoveryFile(QFile::encodeName(dir.filePath(files[0])).toStdString(), read),
                 0);
        QCOMPARE(read.FilePath, std::string("/work/maps/kitchen.hsp"));
        QCOMPARE(read.Document.NumHotSpots(), 2);
        QVERIFY(QFile::remove(dir.filePath(files[0])));
    }
}

void TestRecovery::twoEditorsKeepSeparateFiles() {
    QTemporaryDir dir;
    // Two children write into one folder at 100 ms intervals and must keep two separate files.
    QProcess* a = startEditor(dir.path(), 100);
    QProcess* b = startEditor(dir.path(), 100);
    QVERIFY(WaitForLine(a, "written"));
    QVERIFY(WaitForLine(b, "written"));
    QCOMPARE(RecoveryFiles(dir.path()).size(), 2);
    // While both run, neither file is offered to a third editor.
    Document doc;
    RecoveryKeeper third(doc, InFolder(dir.path(), 60000));
    ScriptedMessageBoxes boxes;
    QVERIFY(!third.offerOrphans(boxes, [](const RecoverySnapshot&) {}));
    QVERIFY(boxes.prompts.isEmpty());
    // Both children are killed before the test ends, leaving their files as orphans in a folder
    // that is about to be deleted.
    for (QProcess* p : {a, b}) {
        ::kill(pid_t(p->processId()), SIGKILL);
        QVERIFY(p->waitForFinished(10000));
    }
}

void TestRecovery::openReportsPictureItCannotShow_data() {
    QTest::addColumn<QString>("imageName");
    QTest::addColumn<QByteArray>("bytes");
    // Two files with broken contents, plus a name whose file is never written because its bytes
    // are empty.
    QTest::newRow("broken PNG") << QStringLiteral("broken.png") << QByteArray("\x89PNG\r\nnot");
    QTest::newRow("broken BMP") << QStringLiteral("broken.bmp") << QByteArray("BM garbage");
    QTest::newRow("missing file") << QStringLiteral("missing.gif") << QByteArray();
}

void TestRecovery::openReportsPictureItCannotShow() {
    QFETCH(QString, imageName);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString image = dir.filePath(imageName);
    if (!bytes.isEmpty()) {
        QFile f(image);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString hsp = dir.filePath(QStringLiteral("map.hsp"));
    {
        Document doc;
        MakeWork(doc, hsp);
        doc.setImagePath(FixedField(image.toStdString(), IMAGE_PATH_CHARS));
        // The map saved here points to that picture; scoping the document ends it before the
        // fixture opens the file.
        QVERIFY(doc.save().written);
    }
    EditorFixture f;
    f.files.answers = {hsp};
    f.boxes.answers = {MsgResult::OK};
    // The scripted dialog returns the map's path, and OK answers the one expected message.
    f.window().OpenHotSpotFile();
    QCOMPARE(f.boxes.prompts.size(), 1);
    const auto& prompt = f.boxes.prompts[0];
    QVERIFY2(prompt.text.startsWith(QStringLiteral("The image ") + image +
                                    QStringLiteral(" could not be shown: ")),
             qPrintable(prompt.text));
    // The message has to go on past its fixed opening, so a reason for the failure follows.
    QVERIFY(
        prompt.text.size() >
        (QStringLiteral("The image ") + image + QStringLiteral(" could not be shown: ")).size());
    QCOMPARE(prompt.icon, MsgIcon::Exclamation);
    QCOMPARE(prompt.buttons, MsgButtons::OK);
    QCOMPARE(prompt.title, QStringLiteral("Open File"));
    // The hotspots are open over the blank area of the file's size.
    QCOMPARE(f.document().count(), 2);
    QCOMPARE(f.box()->width() > 0, true);
    // The hotspots still open, over a blank area of the 320 by 200 size stored in the file.
    QCOMPARE(f.document().area().width, 320);
    QCOMPARE(f.document().area().height, 200);
}

int main(int argc, char** argv) {
    // The argument count check makes sure argv[2] and argv[3] exist before the child reads them;
    // any other run executes the test class.
    if (argc >= 4 && QByteArray(argv[1]) == "--editor-child")
        return RunEditorChild(argc, argv);
    QApplication app(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
