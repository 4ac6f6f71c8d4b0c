// Putting a picture under the hotspots: Load Image with every readable format, the size
// dialog, and the picture window's fit.
#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/AnsiText.h"
#include "core/HotSpotTable.h"
#include "core/NumberText.h"
#include "platform/QVImage.h"
#include "platform/QtFileDialogs.h"
#include "shell/PictureLoader.h"
#include "shell/SizeDialog.h"
#include "support/EditorFixture.h"
#include "support/TestFiles.h"

using namespace hse;
using hse::test::EditorFixture;
using hse::test::ImageFixture;
using hse::test::ReadFile;
using hse::test::ScratchFolder;

namespace {

// Load Image, Yes, and the file chosen.
void Load(EditorFixture& e, const QString& path) {
    // The scripted answers are taken from the front, as the prompt order in the other tests shows,
    // so prepending puts this Yes first for the "load an image?" question, ahead of any answers
    // the caller queued for later prompts.
    e.boxes.answers.prepend(MsgResult::Yes);
    // The fake file dialog hands back this path for the file request that follows a Yes.
    e.files.answers << path;
    e.window().LoadImageCommand();
}

// Opens the size dialog and presses OK with the entries.
SizeDialog* SizeOk(EditorFixture& e, const QString& height, const QString& width) {
    // A No to the load question opens the size dialog (see sizeDialogDefaultsAndCentre). The
    // question is only asked when no size dialog is open, so a dialog left open by a refused entry
    // is reused as it stands.
    if (!e.window().sizeDialog()) {
        // Prepended for the same reason as in Load: the caller may already have queued the answer
        // for a later prompt, such as the OK for a refusal message or the Yes or No for the
        // over-2000 question, and the No must be taken first.
        e.boxes.answers.prepend(MsgResult::No);
        e.window().LoadImageCommand();
    }
    SizeDialog* size = e.window().sizeDialog();
    size->heightEdit()->setText(height);
    size->widthEdit()->setText(width);
    // The OK button is found by its object name, cmdOK, not by its text.
    size->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // Pending events run before the window is asked again, so the pointer returned is null once OK
    // has closed the dialog and is still the same dialog when an entry was refused.
    QCoreApplication::processEvents();
    return e.window().sizeDialog();
}

}  // namespace

// Each private slot is a QtTest test function, and each slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class TestLoadImage : public QObject {
    Q_OBJECT
private slots:
    void everyReadableFormat_data();
    void everyReadableFormat();
    void dialogOffersEveryPictureFirst_data();
    void dialogOffersEveryPictureFirst();
    void undecodableFileChangesNothing_data();
    void undecodableFileChangesNothing();
    void cancelledDialogKeepsEverything();
    void removeQuestion();
    void sizeDialogDefaultsAndCentre();
    void sizeDialogRefusesBadEntries_data();
    void sizeDialogRefusesBadEntries();
    void sizeDialogReadsEntriesAsNumbers();
    void sizeAboveTwoThousandAsks();
    void sizeCancelResetsCaption();
    void sizeOkChangesNoButtons();
    void autoSizeOffAfterBlankAreaOnAfterNew();
    void largePictureAtOriginAndScrollable();
};

// One row per fixture file, with the row named after the file, so a failure names the format that
// failed.
void TestLoadImage::everyReadableFormat_data() {
    QTest::addColumn<QString>("file");
    for (const char* f : {"rgb24.bmp", "rle8_delta.bmp", "rgb565_v3.bmp", "bm_header.dib",
                          "palette.gif", "photo.jpg", "photo.jif", "rgb.pcx", "quickdraw.pic",
                          "rgb.png", "alpha.png", "uncompressed.tga", "rle.tga", "lzw.tif",
                          "utah.rle", "quadrants.wmf", "text.wmf", "wordperfect.wpf"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

// Each file goes through the whole Load Image path with a fresh editor. The checks cover the
// picture window, the picture box, the document record, the toolbar and menu states, and where the
// window is placed.
void TestLoadImage::everyReadableFormat() {
    QFETCH(QString, file);
    EditorFixture e;
    const QString path = ImageFixture(file);
    Load(e, path);
    // One prompt means no error message followed the load question.
    QCOMPARE(e.boxes.prompts.size(), 1);  // only the load question
    // The filter is a list of description|patterns pairs separated by '|'. Its first pair covers
    // every extension at once, so the dialog opens showing all pictures, and requests[0] is the
    // one file request this load made.
    QCOMPARE(e.files.requests[0].filter,
             QStringLiteral("All pictures|*.BMP;*.DIB;*.GIF;*.JPG;*.JIF;*.KQP;*.PCX;*.PIC;*.PNG;"
                            "*.TGA;*.TIF;*.RLE;*.WMF;*.WPF;*.JPEG;*.TIFF;*.WPG|"
                            "BMP|*.BMP|DIB|*.DIB|GIF|*.GIF|JPEG|*.JPG;*.JIF|KQP|*.KQP|PCX|*.PCX|"
                            "PIC|*.PIC|PNG|*.PNG|TGA|*.TGA|TIF|*.TIF|RLE|*.RLE|Windows Meta "
                            "File|*.WMF|Word Perfect|*.WPF"));
    PictureWindow* w = e.window().pictureWindow();
    QVERIFY(w && w->isVisible());
    QVERIFY(!e.box()->picture().isNull());
    // A new picture window sizes its box to the picture. autoSizeOffAfterBlankAreaOnAfterNew shows
    // the case where it does not.
    QCOMPARE(e.box()->size(), e.box()->picture().size());
    QCOMPARE(e.label("lblImage")->toolTip(), path);
    // The title is a single space, not empty.
    QCOMPARE(w->windowTitle(), QStringLiteral(" "));
    // The stored path is padded to a fixed 256 characters. For example, a 40-character path is
    // stored with 216 trailing spaces, and Trim gives back the path.
    QCOMPARE(Trim(e.document().imagePath()), path.toStdString());
    QCOMPARE(CharCount(e.document().imagePath()), std::size_t(256));
    // The document's area follows the box, so a saved file records the picture's size.
    QCOMPARE(e.document().area().width, e.box()->width());
    QCOMPARE(e.document().area().height, e.box()->height());
    QVERIFY(e.document().isModified());
    QVERIFY(e.button("cmdCreate")->isEnabled() && e.button("cmdSaveFile")->isEnabled());
    QVERIFY(e.action("mnuSaveAs")->isEnabled() && e.action("mnuCreateHotSpot")->isEnabled());
    // With no hotspots there is nothing to test yet, so only Create and Save come on.
    QVERIFY(!e.button("cmdTest")->isEnabled());
    // Centred in the workspace.
    const QSize area = e.window().workspace()->viewport()->size();
    // Centring is checked to within one pixel so integer halving cannot fail it. For example, a
    // viewport 800 wide and a window 301 wide give (800 - 301) / 2 = 249, while a window placed at
    // 250 would still pass.
    QVERIFY(qAbs(w->x() - (area.width() - w->width()) / 2) <= 1);
    QVERIFY(qAbs(w->y() - (area.height() - w->height()) / 2) <= 1);
}

// The real Load Image dialog in a folder holding one file beside ref.png: a user types the
// file's name under the first entry, as the dialog starts. Open takes every picture, whatever
// the spelling of its extension, and the picture then loads; other files stay hidden, so
// Open stays off for them.
void TestLoadImage::dialogOffersEveryPictureFirst_data() {
    // The typed name differs from the fixture it holds, so each row checks a spelling of an
    // extension, such as capitals, "jpeg", "tiff" or "wpg", against the filter of the real dialog.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fixture");  // empty: not a picture
    QTest::newRow("png in capitals") << "LOGO.PNG"
                                     << "rgb.png";
    QTest::newRow("jpeg") << "photo.jpeg"
                          << "photo.jpg";
    QTest::newRow("Jpeg in mixed case") << "Photo.Jpeg"
                                        << "photo.jpg";
    QTest::newRow("tiff") << "scan.tiff"
                          << "lzw.tif";
    QTest::newRow("tga") << "old.tga"
                         << "rle.tga";
    QTest::newRow("TGA") << "OLD.TGA"
                         << "uncompressed.tga";
    QTest::newRow("bmp") << "rgb.bmp"
                         << "rgb24.bmp";
    QTest::newRow("wpg") << "clip.wpg"
                         << "wordperfect.wpf";
    // An empty fixture column marks a file with plain text in it, which the filter must hide.
    QTest::newRow("not a picture") << "notes.txt" << QString();
}

// The modal QFileDialog is run for real and driven from a timer, because open() only returns once
// the dialog is accepted or rejected.
void TestLoadImage::dialogOffersEveryPictureFirst() {
    QFETCH(QString, name);
    QFETCH(QString, fixture);
    ScratchFolder dir;
    // ref.png gives the folder a picture to list in every row, including the text-file row.
    dir.write(QStringLiteral("ref.png"), ReadFile(ImageFixture(QStringLiteral("rgb.png"))));
    dir.write(name, fixture.isEmpty() ? QByteArray("text") : ReadFile(ImageFixture(fixture)));
    const QString folder = dir.path(QString());
    // This is the number of rows the dialog should list once the folder is read. The text file
    // stays hidden, so that row expects 1 (ref.png only) and every other row expects 2.
    const int listed = fixture.isEmpty() ? 1 : 2;

    bool openOn = false;
    QString firstEntry;
    int ticks = 0;
    // The timer has no parent: each path that stops it also calls deleteLater, and the references
    // the lambda captures stay valid because open() does not return before the lambda ends the
    // dialog.
    auto* timer = new QTimer;
    // A 5 ms poll, so at most 400 ticks come to about two seconds of waiting for the listing.
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        // Ticks do nothing until the modal file dialog is up and showing.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // These object names belong to Qt's own widget-based dialog. Any other dialog is rejected
        // at once, so open() returns and the test fails on the filter check instead of hanging.
        if (!list || !edit || !buttons) {  // not the dialog these steps know
            timer->stop();
            timer->deleteLater();
            dialog->reject();
            return;
        }
        // The first tick records the filter selected at start, before anything changes it, and
        // only then moves the dialog into the scratch folder.
        if (ticks++ == 0) {
            firstEntry = dialog->selectedNameFilter();
            dialog->setDirectory(folder);
            return;
        }
        // The folder is read on a thread of the dialog's own: wait for its listing.
        if (list->model()->rowCount(list->rootIndex()) < listed && ticks < 400)
            return;
        timer->stop();
        timer->deleteLater();
        edit->clear();
        // Typing key by key, as a user would, lets the dialog update its Open button from the
        // text.
        QTest::keyClicks(edit, name);
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        // Open is on only when the typed name matches a file the filter shows, so a hidden file
        // leaves it off.
        openOn = open->isEnabled();
        if (openOn)
            open->click();
        else
            dialog->reject();
    });
    // The timer is started before open() so that it fires inside the dialog's modal loop.
    timer->start();
    QtFileDialogs dialogs;
    const std::optional<QString> chosen = dialogs.open(QString(), PictureLoader::imageFilter());
    // The dialog shows the filter in Qt's "name (patterns)" form, with the patterns separated by
    // spaces rather than ';'.
    QVERIFY2(firstEntry.startsWith(QStringLiteral("All pictures (*.BMP *.DIB ")),
             qPrintable(firstEntry));
    QCOMPARE(openOn, !fixture.isEmpty());
    if (fixture.isEmpty()) {
        QVERIFY(!chosen);
        return;
    }
    QVERIFY(chosen);
    // The chosen path is the scratch folder joined with the name exactly as it was typed.
    QCOMPARE(*chosen, dir.path(name));

    EditorFixture e;
    Load(e, *chosen);
    QCOMPARE(e.boxes.prompts.size(), 1);  // only the load question: the picture loaded
    QCOMPARE(e.box()->picture().size(), QSize(16, 12));  // as every fixture picture
}

// Each row fails for a different reason. The last row passes the fixtures folder itself rather
// than a file.
void TestLoadImage::undecodableFileChangesNothing_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << ImageFixture("no-such-file.png");
    QTest::newRow("damaged png") << ImageFixture("truncated.png");
    QTest::newRow("garbage jpg") << ImageFixture("garbage.jpg");
    QTest::newRow("empty pcx") << ImageFixture("empty.pcx");
    QTest::newRow("kqp") << ImageFixture("picture.kqp");
    QTest::newRow("too large") << ImageFixture("huge.png");
    QTest::newRow("a folder") << QStringLiteral(HSE_FIXTURES_DIR);
}

// A failing load must leave the loaded picture, the hotspot and the stored path exactly as they
// were.
void TestLoadImage::undecodableFileChangesNothing() {
    QFETCH(QString, file);
    EditorFixture e;
    Load(e, ImageFixture("rgb.png"));
    e.createHotSpot(QStringLiteral("A"), {{1, 1}, {10, 1}, {5, 10}});
    const std::string path = e.document().imagePath();
    const QImage picture = e.box()->picture();
    // Clearing the prompts makes the indexes below count from this command only.
    e.boxes.prompts.clear();
    // The answers are Yes to load, Yes to the removal question and OK to the error message, in the
    // order those prompts come.
    e.boxes.answers << MsgResult::Yes << MsgResult::Yes << MsgResult::OK;
    e.files.answers << file;
    e.window().LoadImageCommand();
    QCOMPARE(e.boxes.prompts.size(), 3);
    QCOMPARE(e.boxes.prompts[1].text,
             QStringLiteral("Do you wish to remove the previous HotSpot information."));
    const QString message = e.boxes.prompts[2].text;
    QVERIFY2(message.startsWith(QStringLiteral("The image ") + file +
                                QStringLiteral(" could not be loaded: ")),
             qPrintable(message));
    // " could not be loaded: " is 22 characters, so the message must be longer than the prefix
    // plus 22, which means a reason follows the colon.
    QVERIFY(message.size() > (QStringLiteral("The image ") + file).size() + 22);
    QCOMPARE(e.boxes.prompts[2].icon, MsgIcon::Exclamation);
    // The hotspot survives even though removal was answered Yes, so removal happens only after a
    // picture has loaded.
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(e.document().imagePath(), path);
    QCOMPARE(e.box()->picture(), picture);
    QVERIFY(e.window().pictureWindow()->isVisible());
}

// Yes to both questions, then the file choice is cancelled.
void TestLoadImage::cancelledDialogKeepsEverything() {
    EditorFixture e;
    Load(e, ImageFixture("rgb.png"));
    e.createHotSpot(QStringLiteral("A"), {{1, 1}, {10, 1}, {5, 10}});
    e.boxes.answers << MsgResult::Yes << MsgResult::Yes;
    e.files.answers << std::nullopt;
    e.window().LoadImageCommand();
    // Cancelling the file choice removes nothing, even with Yes given for removal.
    QCOMPARE(e.document().count(), 1);
    QVERIFY(!e.box()->picture().isNull());
}

void TestLoadImage::removeQuestion() {
    EditorFixture e;
    Load(e, ImageFixture("rgb.png"));
    e.createHotSpot(QStringLiteral("A"), {{1, 1}, {10, 1}, {5, 10}});
    // No keeps the hotspots under the new picture.
    e.boxes.answers << MsgResult::Yes << MsgResult::No;
    // A second load with a hotspot in the table asks the load question, then the removal question.
    e.files.answers << ImageFixture("palette.gif");
    e.window().LoadImageCommand();
    QCOMPARE(e.document().count(), 1);
    // The tooltip follows the new picture's path, which shows the load went through with the
    // hotspot kept.
    QCOMPARE(e.label("lblImage")->toolTip(), ImageFixture("palette.gif"));
    // Yes removes them.
    e.boxes.answers << MsgResult::Yes << MsgResult::Yes;
    e.files.answers << ImageFixture("rgb.png");
    e.window().LoadImageCommand();
    QCOMPARE(e.document().count(), 0);
}

// A No to the load question opens the size dialog, with both entries at 50.
void TestLoadImage::sizeDialogDefaultsAndCentre() {
    EditorFixture e;
    e.boxes.answers << MsgResult::No;
    e.window().LoadImageCommand();
    SizeDialog* size = e.window().sizeDialog();
    QVERIFY(size && size->isVisible());
    QCOMPARE(size->heightEdit()->text(), QStringLiteral("50"));
    QCOMPARE(size->widthEdit()->text(), QStringLiteral("50"));
    size->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QCoreApplication::processEvents();
    QVERIFY(!e.window().sizeDialog());
    QCOMPARE(e.box()->size(), QSize(50, 50));
    QCOMPARE(e.document().area().width, 50);
    // With no picture, the stored path is 256 spaces.
    QCOMPARE(e.document().imagePath(), std::string(256, ' '));
    QVERIFY(e.document().isModified());
    PictureWindow* w = e.window().pictureWindow();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral(" "));
    QCOMPARE(w->widget()->size(), QSize(50, 50));
    const QSize area = e.window().workspace()->viewport()->size();
    QVERIFY(qAbs(w->x() - (area.width() - w->width()) / 2) <= 1);
    QVERIFY(qAbs(w->y() - (area.height() - w->height()) / 2) <= 1);
    // The window follows the area down as well as up.
    const QSize frame = w->size() - w->widget()->size();
    SizeOk(e, QStringLiteral("200"), QStringLiteral("300"));
    // SizeOk takes the height first while QSize takes the width first, so height 200 and width 300
    // give QSize(300, 200).
    QCOMPARE(w->widget()->size(), QSize(300, 200));
    SizeOk(e, QStringLiteral("60"), QStringLiteral("80"));
    QCOMPARE(w->widget()->size(), QSize(80, 60));
    QCOMPARE(w->size(), QSize(80, 60) + frame);
}

// Each row spoils one entry and keeps the other valid. 32768 is one past 32767, the limit the
// refusal message names.
void TestLoadImage::sizeDialogRefusesBadEntries_data() {
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::newRow("letters") << "abc"
                             << "50";
    QTest::newRow("number then letters") << "50"
                                         << "12x";
    QTest::newRow("empty") << ""
                           << "50";
    QTest::newRow("zero") << "0"
                          << "50";
    QTest::newRow("negative") << "50"
                              << "-3";
    QTest::newRow("past a 16-bit field") << "32768"
                                         << "50";
}

// A refused entry keeps the dialog open with the text as typed and changes nothing in the
// document.
void TestLoadImage::sizeDialogRefusesBadEntries() {
    QFETCH(QString, height);
    QFETCH(QString, width);
    EditorFixture e;
    // The OK answers the refusal message. SizeOk prepends the No for the load question, so the
    // order is No, then OK.
    e.boxes.answers << MsgResult::OK;
    SizeDialog* size = SizeOk(e, height, width);
    QVERIFY(size && size->isVisible());
    QCOMPARE(size->heightEdit()->text(), height);
    // Two prompts means the load question and one refusal, with no further question after it.
    QCOMPARE(e.boxes.prompts.size(), 2);
    QVERIFY(e.boxes.prompts[1].text.contains(QStringLiteral("32767")));
    QVERIFY(!e.window().pictureWindow() || !e.window().pictureWindow()->isVisible());
    QVERIFY(!e.document().isModified());
    // The dialog is closed here because the refusal left it open.
    size->close();
}

// Each SizeOk opens a new dialog, since the previous OK closed the last one.
void TestLoadImage::sizeDialogReadsEntriesAsNumbers() {
    EditorFixture e;
    // The space inside " 4 0 " is ignored, giving 40, and "&H32" reads as hexadecimal, 3 × 16 + 2
    // = 50.
    SizeOk(e, QStringLiteral(" 4 0 "), QStringLiteral("&H32"));
    QCOMPARE(e.box()->size(), QSize(50, 40));
    // "1.5D1" reads as 1.5 × 10¹ = 15, and 20.5 rounds half to even, giving 20.
    SizeOk(e, QStringLiteral("1.5D1"), QStringLiteral("20.5"));
    QCOMPARE(e.box()->size(), QSize(20, 15));  // rounded half to even
    // Nothing refused: the only prompts are the two load questions.
    QCOMPARE(e.boxes.texts(), QStringList(2, QStringLiteral("Do you want to load an image?")));
}

// Going over 2000 in either entry brings a Yes/No question. A No closes the dialog with nothing
// changed, so SizeOk returns null.
void TestLoadImage::sizeAboveTwoThousandAsks() {
    EditorFixture e;
    e.boxes.answers << MsgResult::No;
    QVERIFY(!SizeOk(e, QStringLiteral("2500"), QStringLiteral("50")));
    QCOMPARE(e.boxes.prompts[1].text,
             QStringLiteral("Height= 2500; Width =50.  Are you sure this is correct?"));
    QCOMPARE(e.boxes.prompts[1].title, QStringLiteral("Quorvel Hotspot Editor"));
    QCOMPARE(e.boxes.prompts[1].buttons, MsgButtons::YesNo);
    QVERIFY(!e.document().isModified());
    QVERIFY(!e.window().pictureWindow() || !e.window().pictureWindow()->isVisible());

    // With Yes, the size is taken: 50 wide and 2500 tall.
    e.boxes.answers << MsgResult::Yes;
    SizeOk(e, QStringLiteral("2500"), QStringLiteral("50"));
    QCOMPARE(e.box()->size(), QSize(50, 2500));
}

// Cancel sets the main window's caption back to the application title, whatever it was before.
void TestLoadImage::sizeCancelResetsCaption() {
    EditorFixture e;
    e.window().setWindowTitle(QStringLiteral("something else"));
    e.boxes.answers << MsgResult::No;
    e.window().LoadImageCommand();
    e.window().sizeDialog()->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    QCOMPARE(e.window().windowTitle(), QStringLiteral("Quorvel Hotspot Editor"));
    // Pending events run before checking that the dialog is gone.
    QCoreApplication::processEvents();
    QVERIFY(!e.window().sizeDialog());
}

// After a picture has loaded, an OK in the size dialog drops the picture and blanks the stored
// path, but the image label keeps its old tooltip.
void TestLoadImage::sizeOkChangesNoButtons() {
    EditorFixture e;
    Load(e, ImageFixture("rgb.png"));
    SizeOk(e, QStringLiteral("40"), QStringLiteral("30"));
    QCOMPARE(e.label("lblImage")->toolTip(), ImageFixture("rgb.png"));
    QCOMPARE(e.document().imagePath(), std::string(256, ' '));
    QVERIFY(e.box()->picture().isNull());

    // At start-up the blank area the user just asked for can be drawn on: Create alone is
    // switched on, button and menu item.
    EditorFixture f;
    // A fresh editor that asks for a blank area at start-up.
    f.blankArea(50, 50);
    QVERIFY(f.button("cmdCreate")->isEnabled());
    QVERIFY(f.action("mnuCreateHotSpot")->isEnabled());
    QVERIFY(!f.button("cmdTest")->isEnabled() && !f.button("cmdSaveFile")->isEnabled());
    QVERIFY(!f.action("mnuTestHotSpots")->isEnabled() && !f.action("mnuSaveFile")->isEnabled());
}

// A picture window that already exists keeps its box size when a picture loads into it, so the 16
// by 12 picture sits in the 40 by 30 box.
void TestLoadImage::autoSizeOffAfterBlankAreaOnAfterNew() {
    EditorFixture e;
    e.blankArea(40, 30);
    Load(e, ImageFixture("rgb.png"));
    QVERIFY(e.box()->picture().size() != QSize(40, 30));
    QCOMPARE(e.box()->size(), QSize(40, 30));
    // New closes the picture window (the blank area had no picture): the next one is new.
    e.window().ClosePictureWindow();
    Load(e, ImageFixture("rgb.png"));
    QCOMPARE(e.box()->size(), e.box()->picture().size());
}

// A 3000 by 2500 area is larger than the workspace, so the window is placed at the origin instead
// of centred and the workspace scrolls both ways.
void TestLoadImage::largePictureAtOriginAndScrollable() {
    EditorFixture e;
    e.boxes.answers << MsgResult::Yes;  // sure about the size
    SizeOk(e, QStringLiteral("2500"), QStringLiteral("3000"));
    QCOMPARE(e.box()->size(), QSize(3000, 2500));
    PictureWindow* w = e.window().pictureWindow();
    QCOMPARE(w->pos(), QPoint(0, 0));
    QMdiArea* mdi = e.window().workspace();
    // The scroll bar ranges are only updated once pending events run.
    QCoreApplication::processEvents();
    QVERIFY(mdi->horizontalScrollBar()->maximum() > 0);
    QVERIFY(mdi->verticalScrollBar()->maximum() > 0);
}

// QTEST_MAIN makes the main function that creates the application and runs every slot of
// TestLoadImage.
QTEST_MAIN(TestLoadImage)
#include "tst_loadimage.moc"
