// New, Open, Save and Save As in the real main window, with scripted dialogs and real files.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "core/AnsiText.h"
#include "core/HotSpotTable.h"
#include "core/NumberText.h"
#include "shell/NewOptionsDialog.h"
#include "shell/PictureLoader.h"
#include "shell/SizeDialog.h"
#include "support/EditorFixture.h"
#include "support/TestFiles.h"

using namespace hse;
using hse::test::CurrentFolder;
using hse::test::EditorFixture;
using hse::test::ExampleHotSpotFile;
using hse::test::ImageFixture;
using hse::test::OnNextModal;
using hse::test::ReadFile;
using hse::test::ScratchFolder;

namespace {

// The three corners of the test hotspot. Point (25, 20) lies inside it: at y 20 the left edge is
// at x 15 and the right edge at x 35. After a save and reopen, this hotspot is expected to hold
// four points, with the third equal to {25, 40}.
const QList<QPoint> kTriangle = {{10, 10}, {40, 10}, {25, 40}};

// Answers the New options dialog with one option.
void ChooseNewOption(int option) {
    // The handler is registered before the dialog exists and runs when the next modal dialog
    // shows. Callers must therefore call this before triggering New, not after.
    OnNextModal([option](QWidget* d) {
        auto* dialog = qobject_cast<NewOptionsDialog*>(d);
        QVERIFY(dialog);
        // Any value other than 1 or 2 picks the third button, so 3 and 0 both choose option3.
        QRadioButton* b = option == 1   ? dialog->option1()
                          : option == 2 ? dialog->option2()
                                        : dialog->option3();
        b->setChecked(true);
        // Command1 confirms the dialog with whichever option is now checked.
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
}

}  // namespace

// Each slot builds its own EditorFixture. Before running a command, it queues answers for file
// dialogs in e.files.answers and for message boxes in e.boxes.answers. Afterwards it reads what
// the window asked from e.files.requests and e.boxes.prompts.
class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void typicalRunEndToEnd();
    void saveAsNameRule_data();
    void saveAsNameRule();
    void saveAsReplaceAnsweredNoThenCancel();
    void saveFailureMessages_data();
    void saveFailureMessages();
    void openCancelledLeavesDocument();
    void openMissingNameLeavesDocument();
    void openDamagedFileReportsAndStartsNew();
    void openAskingCancelLeavesDocument();
    void newWithoutPictureOffersOnlyTwoOptions();
    void newSecondOptionKeepsHotSpots();
    void newThirdOptionAsksToRemoveThenSize();
    void newSaveCancelledStopsNew();
    void newFirstOptionLoadsAnImage();
    void relativePictureFoundBesideItsFile_data();
    void relativePictureFoundBesideItsFile();
};

// One whole session in order: make a blank area, draw and name a hotspot, test it, save, start New
// and open the saved file again. Each step relies on the state the one before it leaves.
void TestFileCommands::typicalRunEndToEnd() {
    ScratchFolder dir;
    EditorFixture e;
    // A blank area to draw on, as a user gets one: New, no image, its size.
    ChooseNewOption(3);
    e.action("mnuNew")->trigger();
    // The fresh document has nothing unsaved, so New asks no question before showing the options.
    QVERIFY(e.boxes.prompts.isEmpty());
    SizeDialog* size = e.window().sizeDialog();
    QVERIFY(size);
    // The size dialog proposes 50, and accepting it with OK gives the 50 by 50 area checked next.
    QCOMPARE(size->heightEdit()->text(), QStringLiteral("50"));
    size->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(e.box()->size(), QSize(50, 50));
    QVERIFY(e.button("cmdCreate")->isEnabled());

    e.button("cmdCreate")->click();
    e.drawPolygon(kTriangle);
    // Pressing OK below opens the naming dialog, so its handler has to be registered before that
    // click.
    OnNextModal([](QWidget* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(QStringLiteral("A"));
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    e.ok()->click();
    QCOMPARE(e.document().count(), 1);
    e.button("cmdTest")->click();
    // Clicking (25, 20) in Test mode hits the triangle, so its name shows in the label.
    e.click(25, 20);
    QCOMPARE(e.label("lblHSName")->text().trimmed(), QStringLiteral("A"));
    e.ok()->click();

    // The typed name has no extension, so Save As adds ".HSP" and the file lands at map.HSP.
    e.files.answers << dir.path(QStringLiteral("map"));
    e.button("cmdSaveFile")->click();
    // A document that was never saved offers the default name in the save dialog.
    QCOMPARE(e.files.requests.last().fileName, QStringLiteral("Unknown.hsp"));
    const QString saved = dir.path(QStringLiteral("map.HSP"));
    // The bytes must match the example file exactly; the damaged-file and relative-picture tests
    // also build on that example.
    QCOMPARE(ReadFile(saved), ExampleHotSpotFile());
    QCOMPARE(e.files.requests.last().filter, QStringLiteral("Hotspot files *.HSP|*.HSP"));
    // After saving, the title is the application name, four spaces and the full path.
    QCOMPARE(e.window().windowTitle(), QStringLiteral("Quorvel Hotspot Editor    ") + saved);
    QVERIFY(!e.document().isModified());

    // New with the third option and an empty area, then Open gives the same hotspot back.
    ChooseNewOption(3);
    // Only one answer is queued because the document is unmodified after the save. New therefore
    // asks only whether to remove the hotspots, and Yes empties the table.
    e.boxes.answers << MsgResult::Yes;  // remove the previous hotspot information
    e.action("mnuNew")->trigger();
    QCOMPARE(e.document().count(), 0);
    QVERIFY(e.window().sizeDialog());
    e.window().sizeDialog()->close();

    e.files.answers << saved;
    // Opening restores the hotspot and the 50 by 50 area from the file, and the title shows the
    // path again.
    e.button("cmdOpenFile")->click();
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(e.document().hotSpots()[0].Name, FixedField("A", NAME_CHARS));
    QCOMPARE(int(e.document().hotSpots()[0].NumPoints), 4);
    QCOMPARE(e.document().hotSpots()[0].Points[2], (HSPoint{25, 40}));
    QCOMPARE(e.box()->size(), QSize(50, 50));
    QCOMPARE(e.window().windowTitle(), QStringLiteral("Quorvel Hotspot Editor    ") + saved);
    QVERIFY(e.button("cmdTest")->isEnabled() && e.action("mnuInspectHotSpots")->isEnabled());
    QVERIFY(e.action("mnuSaveAs")->isEnabled());
    // The document came from a blank area and names no image, so the image label has no tooltip.
    QCOMPARE(e.label("lblImage")->toolTip(), QString());
}

// Save As adds ".HSP" only when the typed name has no extension. "map" becomes map.HSP, while
// "map.txt", "a.b" and a lower-case "map.hsp" are kept exactly as typed.
void TestFileCommands::saveAsNameRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    QTest::newRow("map") << "map"
                         << "map.HSP";
    QTest::newRow("map.txt") << "map.txt"
                             << "map.txt";
    QTest::newRow("a.b") << "a.b"
                         << "a.b";
    QTest::newRow("map.hsp") << "map.hsp"
                             << "map.hsp";
}

void TestFileCommands::saveAsNameRule() {
    QFETCH(QString, typed);
    QFETCH(QString, file);
    ScratchFolder dir;
    EditorFixture e;
    e.blankArea(50, 50);
    e.files.answers << dir.path(typed);
    // SaveFileAs returns true once the file is written, and the document takes the final path,
    // extension included.
    QVERIFY(e.window().SaveFileAs());
    QCOMPARE(QString::fromStdString(e.document().filePath()), dir.path(file));
    // Every row saves the same empty 50 by 50 document, so the file size is the same whatever name
    // was typed.
    QCOMPARE(QFileInfo(dir.path(file)).size(), 271);
}

// Saving over an existing file asks whether to replace it. No brings the file dialog back, and
// Cancel on the second question gives up without writing anything.
void TestFileCommands::saveAsReplaceAnsweredNoThenCancel() {
    ScratchFolder dir;
    const QString existing = dir.write(QStringLiteral("old.HSP"), "keep me");
    EditorFixture e;
    e.blankArea(50, 50);
    // Two file answers are queued because answering No shows the dialog once more.
    e.files.answers << existing << existing;
    e.boxes.answers << MsgResult::No << MsgResult::Cancel;
    QVERIFY(!e.window().SaveFileAs());
    QCOMPARE(e.files.requests.size(), 2);  // No shows the dialog again
    QCOMPARE(e.boxes.texts(),
             QStringList(2, QStringLiteral("Do you want to replace the existing ") + existing +
                                QLatin1Char('?')));
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Save As"));
    QCOMPARE(e.boxes.prompts[0].buttons, MsgButtons::YesNoCancel);
    // The old file still holds its own bytes, and the document keeps its modified flag.
    QCOMPARE(ReadFile(existing), QByteArray("keep me"));
    QVERIFY(e.document().isModified());

    // A fresh Save As answered Yes overwrites the file with the document, giving the same size as
    // any blank-area save.
    e.files.answers << existing;
    e.boxes.answers << MsgResult::Yes;
    QVERIFY(e.window().SaveFileAs());
    QCOMPARE(ReadFile(existing).size(), 271);
}

// Each row pairs a path that Save cannot write with the exact message shown. A missing folder
// gives error 76 with a description; a folder standing in for the file gives the bare error 75
// wording.
void TestFileCommands::saveFailureMessages_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder (76)") << "/nonexistent-folder-hse/x.HSP"
                                         << "ERROR 76: Path does not exist.";
    QTest::newRow("a folder as the file (75)") << "/tmp"
                                               << "ERROR 75 occurred.";
}

void TestFileCommands::saveFailureMessages() {
    QFETCH(QString, path);
    QFETCH(QString, message);
    EditorFixture e;
    e.blankArea(50, 50);
    // Setting the path directly makes Save write there without asking for a name.
    e.document().setFilePath(path.toStdString());
    e.boxes.answers << MsgResult::OK;
    QVERIFY(!e.window().Save());
    QCOMPARE(e.boxes.texts(), QStringList{message});
    QCOMPARE(e.boxes.prompts[0].buttons, MsgButtons::OK);
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Quorvel Hotspot Editor"));
    // A failed save leaves the document modified and drops the path from the title.
    QVERIFY(e.document().isModified());
    QCOMPARE(e.window().windowTitle(), QStringLiteral("Quorvel Hotspot Editor"));
}

// No declines saving the current work, then a null answer cancels the open dialog. The hotspot,
// the modified flag and the path all stay as they were.
void TestFileCommands::openCancelledLeavesDocument() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    // The path is set so that the save question has a name to show.
    e.document().setFilePath("Unknown.hsp");
    e.boxes.answers << MsgResult::No;
    e.files.answers << std::nullopt;
    e.window().OpenHotSpotFile();
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("Do you want to save changes to Unknown.hsp?"));
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Save Previous HotSpot File?"));
    QCOMPARE(e.document().count(), 1);
    QVERIFY(e.document().isModified());
    QCOMPARE(e.document().filePath(), std::string("Unknown.hsp"));
}

// The file dialog returns a name that does not exist. After the not-found warning, the document
// keeps its hotspot and its empty path.
void TestFileCommands::openMissingNameLeavesDocument() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    // No answers the save question, and OK dismisses the not-found warning.
    e.boxes.answers << MsgResult::No << MsgResult::OK;
    e.files.answers << QStringLiteral("/nonexistent-hse/gone.HSP");
    e.window().OpenHotSpotFile();
    QCOMPARE(e.boxes.prompts.last().text,
             QStringLiteral("File /nonexistent-hse/gone.HSP not found."));
    QCOMPARE(e.boxes.prompts.last().title, QStringLiteral("Open File"));
    QCOMPARE(e.boxes.prompts.last().icon, MsgIcon::Exclamation);
    QCOMPARE(e.document().count(), 1);
    QVERIFY(e.document().isModified());
    // The path was never set in this test, so staying empty shows that Open did not take the
    // missing name.
    QCOMPARE(e.document().filePath(), std::string());
}

// A file cut short inside its record cannot be read. Open reports it and then runs New, whose
// options dialog gets the third option here.
void TestFileCommands::openDamagedFileReportsAndStartsNew() {
    ScratchFolder dir;
    QByteArray bytes = ExampleHotSpotFile();
    bytes.truncate(290);  // ends inside the record
    const QString damaged = dir.write(QStringLiteral("bad.HSP"), bytes);
    EditorFixture e;
    e.files.answers << damaged;
    e.boxes.answers << MsgResult::OK;
    ChooseNewOption(3);
    e.window().OpenHotSpotFile();
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("An error occurred opening ") + damaged + QLatin1Char('.'));
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Open File"));
    // Running New reset the path to the default name.
    QCOMPARE(e.document().filePath(), std::string("Unknown.hsp"));
    QVERIFY(e.window().sizeDialog());  // New ran, here with its third option
    e.window().sizeDialog()->close();
}

// Cancel on the save question stops Open before any file dialog is shown.
void TestFileCommands::openAskingCancelLeavesDocument() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.boxes.answers << MsgResult::Cancel;
    e.window().OpenHotSpotFile();
    QVERIFY(e.files.requests.isEmpty());
    QCOMPARE(e.document().count(), 1);
    QVERIFY(e.document().isModified());
}

// With no picture loaded, the second option is disabled. Forcing it checked anyway ends New after
// resetting the path, with no picture window and no size dialog.
void TestFileCommands::newWithoutPictureOffersOnlyTwoOptions() {
    EditorFixture e;
    bool option2Enabled = true;
    OnNextModal([&](QWidget* d) {
        auto* dialog = qobject_cast<NewOptionsDialog*>(d);
        option2Enabled = dialog->option2()->isEnabled();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("New HotSpot Options"));
        dialog->option2()->setChecked(true);  // chosen although disabled: New ends there
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    e.window().NewFile();
    QVERIFY(!option2Enabled);
    QVERIFY(e.boxes.prompts.isEmpty());
    QCOMPARE(e.document().filePath(), std::string("Unknown.hsp"));
    QVERIFY(!e.window().pictureWindow());
    QVERIFY(!e.window().sizeDialog());
    // The dialog keeps the last choice.
    QVERIFY(e.window().newOptions()->option2()->isChecked());
}

void TestFileCommands::newSecondOptionKeepsHotSpots() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    // Clearing the flag means New asks no save question, so no answer needs queuing.
    e.document().setModified(false);
    // A blank area has no picture, so the window closes; an image keeps it. Give it one.
    QImage img(50, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    e.box()->setPicture(img);
    // The flag starts false so that passing the check proves the dialog enabled the option.
    bool option2Enabled = false;
    OnNextModal([&](QWidget* d) {
        auto* dialog = qobject_cast<NewOptionsDialog*>(d);
        option2Enabled = dialog->option2()->isEnabled();
        dialog->option2()->setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    e.window().NewFile();
    QVERIFY(option2Enabled);
    // The second option keeps the hotspot table and the picture window, while the path returns to
    // the default name.
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(e.document().filePath(), std::string("Unknown.hsp"));
    QVERIFY(e.window().pictureWindow());
}

void TestFileCommands::newThirdOptionAsksToRemoveThenSize() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.boxes.answers << MsgResult::No;  // do not save first
    ChooseNewOption(3);
    e.window().NewFile();
    // Without a save, New clears the table; the third option then has nothing to remove,
    // but the document is still marked changed, so it asks.
    QCOMPARE(
        e.boxes.prompts[0].text,
        QStringLiteral("Would you like to save the last HotSpot File before creating a new one?"));
    QCOMPARE(e.document().count(), 0);
    // The two prompts are the save question and then the remove question, in that order.
    QCOMPARE(e.boxes.prompts.size(), 2);
    QCOMPARE(e.boxes.prompts[1].text,
             QStringLiteral("Do you wish to remove the previous HotSpot information."));
    QVERIFY(e.window().windowTitle().startsWith(QStringLiteral("Quorvel Hotspot Editor ")));
    // The title ends in a full path to the default name, while the document itself stores the bare
    // "Unknown.hsp".
    QVERIFY(e.window().windowTitle().endsWith(QStringLiteral("/Unknown.hsp")));
    // With an empty table Create is available, but testing is not.
    QVERIFY(e.button("cmdCreate")->isEnabled());
    QVERIFY(!e.button("cmdTest")->isEnabled());
    QVERIFY(!e.action("mnuTestHotSpots")->isEnabled());
    QVERIFY(e.window().sizeDialog());
    e.window().sizeDialog()->close();
}

// Answering Yes to saving opens Save As. Cancelling it with a null answer stops New, so the
// hotspot, the flag and the picture window all remain.
void TestFileCommands::newSaveCancelledStopsNew() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.boxes.answers << MsgResult::Yes;
    e.files.answers << std::nullopt;  // Save As cancelled
    e.window().NewFile();
    QCOMPARE(e.document().count(), 1);
    QVERIFY(e.document().isModified());
    QVERIFY(e.window().pictureWindow());
    // Zero here means no message box appeared that lacked a queued answer.
    QCOMPARE(e.boxes.unexpected, 0);
}

// The first option loads an image. After No to saving, the only file dialog is the image chooser
// with the loader's filter, and its answer becomes both the picture and the image label's tooltip.
void TestFileCommands::newFirstOptionLoadsAnImage() {
    EditorFixture e;
    e.blankArea(50, 50);
    e.createHotSpot(QStringLiteral("A"), kTriangle);
    e.boxes.answers << MsgResult::No;  // do not save first
    e.files.answers << ImageFixture(QStringLiteral("rgb.png"));
    ChooseNewOption(1);
    e.window().NewFile();
    // The table went with the unsaved document; the image dialog came straight after.
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.files.requests.size(), 1);
    QCOMPARE(e.files.requests[0].filter, PictureLoader::imageFilter());
    QCOMPARE(e.document().count(), 0);
    QCOMPARE(e.label("lblImage")->toolTip(), ImageFixture(QStringLiteral("rgb.png")));
    QVERIFY(!e.box()->picture().isNull());
    QCOMPARE(e.document().filePath(), std::string("Unknown.hsp"));
}

// The example hotspot file naming its picture by `picture`, as the bytes give it.
QByteArray HotSpotFileNaming(const QByteArray& picture) {
    QByteArray bytes = ExampleHotSpotFile();
    // The replaced span is as long as the new name, so the file length is unchanged. The field
    // bytes after the name keep the example's content.
    bytes.replace(15, picture.size(), picture);  // the path field follows the 15-byte header
    return bytes;
}

// A hotspot file in doc/ names its picture by a relative path; the editor runs in another
// folder (the current folder column), and opens the file by the dialog or by a name as the
// command line gives it. The picture shows, and a save keeps the bytes as they were.
void TestFileCommands::relativePictureFoundBesideItsFile_data() {
    // Each row places the picture somewhere, picks a working folder and says how the file is
    // opened. The picture must be found from the file's own folder, or from the working folder
    // when it is only there.
    QTest::addColumn<QString>("picture");  // as the hotspot file names it
    QTest::addColumn<QString>("lies");     // where it is, in the scratch folder
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("opened");  // "dialog", or the name given to Open
    QTest::newRow("beside it, by the dialog") << "pic800.png"
                                              << "doc/pic800.png"
                                              << "elsewhere"
                                              << "dialog";
    // "." makes the scratch root the working folder, so "doc/doc3.HSP" names the file relative to
    // it.
    QTest::newRow("beside it, a name relative to the current folder") << "pic800.png"
                                                                      << "doc/pic800.png"
                                                                      << "."
                                                                      << "doc/doc3.HSP";
    QTest::newRow("a folder below it") << "pics/pic800.png"
                                       << "doc/pics/pic800.png"
                                       << "elsewhere"
                                       << "dialog";
    // From doc, "../pics" resolves to pics at the scratch root. From elsewhere/deeper it would
    // resolve to elsewhere/pics, which does not exist, so only resolving against the file's folder
    // finds the picture.
    QTest::newRow("a folder beside it") << "../pics/pic800.bmp"
                                        << "pics/pic800.bmp"
                                        << "elsewhere/deeper"
                                        << "dialog";
    QTest::newRow("a bitmap beside it") << "pic800.bmp"
                                        << "doc/pic800.bmp"
                                        << "elsewhere"
                                        << "dialog";
    // The picture is not beside the file, only in the working folder, and it must still load.
    QTest::newRow("only in the current folder") << "pic800.png"
                                                << "elsewhere/pic800.png"
                                                << "elsewhere"
                                                << "dialog";
}

void TestFileCommands::relativePictureFoundBesideItsFile() {
    QFETCH(QString, picture);
    QFETCH(QString, lies);
    QFETCH(QString, current);
    QFETCH(QString, opened);
    ScratchFolder dir;
    // A .bmp location gets the bitmap fixture and anything else the PNG, so the content matches
    // the extension.
    const QString source =
        ImageFixture(lies.endsWith(QLatin1String(".bmp")) ? QStringLiteral("rgb24.bmp")
                                                          : QStringLiteral("rgb.png"));
    dir.write(lies, ReadFile(source));
    const QByteArray bytes = HotSpotFileNaming(picture.toLatin1());
    const QString doc = dir.write(QStringLiteral("doc/doc3.HSP"), bytes);
    // The working folder is set to `current` before the editor is built and the file is opened.
    CurrentFolder in(dir.path(current));

    EditorFixture e;
    if (opened == QLatin1String("dialog")) {
        e.files.answers << doc;
        e.window().OpenHotSpotFile();
    } else {
        e.window().openFile(opened);
    }
    // Any message box fails the test, and the failure prints all their texts.
    QVERIFY2(e.boxes.prompts.isEmpty(), qPrintable(e.boxes.texts().join('\n')));
    QVERIFY(!e.box()->picture().isNull());
    QCOMPARE(e.box()->picture().size(), QImage(source).size());
    QCOMPARE(e.label("lblImage")->toolTip(), picture);
    // The stored image path is compared after Trim, so any padding after the name in the field is
    // ignored.
    QCOMPARE(Trim(e.document().imagePath()), picture.toStdString());

    QVERIFY(e.window().Save());
    // The whole 256-byte path field starting at offset 15 is unchanged after saving, so the
    // relative name is written back as it was read.
    QCOMPARE(ReadFile(doc).mid(15, 256), bytes.mid(15, 256));
}

// QTEST_MAIN creates the application object and runs every slot. The moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
