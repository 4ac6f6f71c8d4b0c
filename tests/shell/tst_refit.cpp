// Refitting hotspots to new artwork in the real main window: Edit > Transform Hotspots (its
// dialog's values, the selection or every hotspot, one step) and Edit > Replace Picture
// (the question when the sizes differ, one step, the bytes saved on each side).
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/AnsiText.h"
#include "core/HotSpotFile.h"
#include "core/NumberText.h"
#include "core/Shapes.h"
#include "editing/Document.h"
#include "shell/TransformDialog.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"

// Registering PointTransform and MsgResult as metatypes lets the data functions use them as QTest
// columns and the tests read them back with QFETCH.
Q_DECLARE_METATYPE(hse::PointTransform)
Q_DECLARE_METATYPE(hse::MsgResult)

using namespace hse;
using namespace hse::test;

namespace {

// Menu texts carry '&' mnemonic markers, so they are stripped before comparing with the plain
// label; for example "&Undo Transform" becomes "Undo Transform".
QString Shown(const QAction* a) {
    QString t = a->text();
    return t.remove(QLatin1Char('&'));
}

// Gives an empty array when the file cannot be opened, so a missing save shows up as a mismatch
// against the bytes expected.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a solid image of the given size into the temporary folder, in the format its suffix
// names, and returns the path. Each test gives its pictures different colours, so pixel (0, 0)
// shows which picture the editor is displaying.
QString Picture(const QTemporaryDir& dir, const char* name, int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QString::fromLatin1(name));
    image.save(path);
    return path;
}

// The bytes of the document as it is now, with these changes, written by the core's own
// save: what the editor's save must give.
QByteArray Expected(const Document& doc, const QString& path, const PointTransform& t,
                    AreaSize area, const QString& imagePath) {
    // Works on a copy of the document's data, so the editor's own document and undo history are
    // untouched.
    HotSpotDocument data = doc.data();
    // The new area's width and height are passed with the factors, so the points are kept inside
    // the new area as the editor keeps them (see the clamped corners in the tests).
    for (HotSpotType& h : data.HotSpots)
        TransformPoints(h, t.scaleX, t.scaleY, t.offsetX, t.offsetY, area.width, area.height);
    data.ImagePath = FixedField(imagePath.toStdString(), IMAGE_PATH_CHARS);
    SetArea(data, area);
    // Saves to a separate path, so the editor's own save target keeps its bytes. A failed write or
    // any reported error gives an empty array, which no real save should match.
    const SaveOutcome outcome = SaveHotSpotFile(data, path.toStdString(), area.width, area.height);
    if (!outcome.written || !outcome.errors.empty())
        return {};
    return Bytes(path);
}

// The Transform dialog, as the next modal window: `fill` sets its entries, then OK. The
// scope line it showed goes to *scope.
void OnTransformDialog(std::function<void(TransformDialog*)> fill, QString* scope = nullptr) {
    // The dialog runs modally and blocks the trigger, so this handler must be queued before the
    // action fires. The scope text is read before OK, while the dialog still exists.
    OnNextModal([=](QWidget* w) {
        auto* dialog = qobject_cast<TransformDialog*>(w);
        QVERIFY(dialog);
        fill(dialog);
        if (scope)
            *scope = dialog->scopeLabel()->text();
        // The OK button is found through the button box named "buttons"; clicking it accepts the
        // dialog, so its choice is applied.
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
}

}  // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that QTest runs through
// the slot of the same name.
class TestRefit : public QObject {
    Q_OBJECT

private slots:
    void dialogValues_data();
    void dialogValues();
    void offeredWhereTheHistoryIs();
    void transformAllIsOneStep();
    void transformTheSelectionWhileEditing();
    void transformToANewAreaSize();
    void replacePicture_data();
    void replacePicture();
    void replaceWithTheSameSizeAsksNothing();
    void replaceWithAnUnreadableFileChangesNothing();
};

// The area column assumes a start of 200 x 100. Worked sizes: width 333 with the aspect kept gives
// 333/200 = 1.665, and 100 × 1.665 = 166.5 rounds to 167. Height 30 gives 30/100 = 0.3 and a width
// of 60. A new size with a selection still applies to every hotspot, and the scope text says why.
void TestRefit::dialogValues_data() {
    QTest::addColumn<bool>("toSize");
    QTest::addColumn<bool>("linked");  // Same for X and Y, or Keep the aspect ratio
    QTest::addColumn<double>("x");     // factor X, or the new width (0: left as it is)
    QTest::addColumn<double>("y");     // factor Y, or the new height (0: left as it is)
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("selected");  // of 12 hotspots
    QTest::addColumn<PointTransform>("transform");
    QTest::addColumn<QSize>("area");  // from 200 x 100
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("scope");
    const QString all = QStringLiteral("Applies to all 12 hotspots.");
    const QString three = QStringLiteral("Applies to 3 selected hotspots.");
    QTest::newRow("factor, the same for X and Y")
        << false << true << 1.5 << 0.0 << 0 << 0 << 0 << PointTransform{1.5, 1.5, 0, 0}
        << QSize(200, 100) << true << all;
    QTest::newRow("factor, X and Y apart")
        << false << false << 2.0 << 0.5 << 0 << 0 << 0 << PointTransform{2, 0.5, 0, 0}
        << QSize(200, 100) << true << all;
    QTest::newRow("factor, selection")
        << false << true << 0.5 << 0.0 << 0 << 0 << 3 << PointTransform{0.5, 0.5, 0, 0}
        << QSize(200, 100) << false << three;
    QTest::newRow("offset only") << false << true << 1.0 << 0.0 << -5 << 7 << 3
                                 << PointTransform{1, 1, -5, 7} << QSize(200, 100) << false
                                 << three;
    QTest::newRow("size, aspect kept, width leads")
        << true << true << 300.0 << 0.0 << 0 << 0 << 0 << PointTransform{1.5, 1.5, 0, 0}
        << QSize(300, 150) << true << all;
    QTest::newRow("size, aspect kept, height leads")
        << true << true << 0.0 << 30.0 << 0 << 0 << 0 << PointTransform{0.3, 0.3, 0, 0}
        << QSize(60, 30) << true << all;
    QTest::newRow("size, aspect kept, the other side rounded")
        << true << true << 333.0 << 0.0 << 0 << 0 << 0 << PointTransform{1.665, 1.665, 0, 0}
        << QSize(333, 167) << true << all;
    QTest::newRow("size, aspect free")
        << true << false << 400.0 << 50.0 << 0 << 0 << 0 << PointTransform{2, 0.5, 0, 0}
        << QSize(400, 50) << true << all;
    QTest::newRow("size and offset, with a selection: every hotspot")
        << true << true << 100.0 << 0.0 << 10 << -10 << 3 << PointTransform{0.5, 0.5, 10, -10}
        << QSize(100, 50) << true
        << QStringLiteral(
               "Applies to all 12 hotspots: a new area size refits every hotspot in "
               "it.");
}

// Builds the dialog on its own, without a main window, for a 200 x 100 area with the row's number
// of selected hotspots out of 12, sets the controls, then reads back the choice it would return.
void TestRefit::dialogValues() {
    QFETCH(bool, toSize);
    QFETCH(bool, linked);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, selected);
    QFETCH(PointTransform, transform);
    QFETCH(QSize, area);
    QFETCH(bool, all);
    QFETCH(QString, scope);
    TransformDialog dialog({200, 100}, selected, 12);
    // Choosing a new size turns the factor boxes off and the size boxes on. Only the sides given
    // as nonzero are typed, so the other side shows what the dialog derives from them.
    if (toSize) {
        dialog.toSize()->setChecked(true);
        QVERIFY(!dialog.scaleX()->isEnabled() && dialog.newWidth()->isEnabled());
        dialog.keepAspect()->setChecked(linked);
        if (x > 0)
            dialog.newWidth()->setValue(int(x));
        if (y > 0)
            dialog.newHeight()->setValue(int(y));
        // The derived size must already show in the spin boxes, before choice() is read.
        QCOMPARE(dialog.newWidth()->value(), area.width());
        QCOMPARE(dialog.newHeight()->value(), area.height());
    } else {
        QVERIFY(dialog.byFactor()->isChecked());  // as it starts
        QVERIFY(!dialog.newWidth()->isEnabled());
        // Linking the factors disables Y and makes it copy X, so Y is typed only when they are
        // apart.
        dialog.sameFactor()->setChecked(linked);
        QCOMPARE(dialog.scaleY()->isEnabled(), !linked);
        dialog.scaleX()->setValue(x);
        if (!linked)
            dialog.scaleY()->setValue(y);
        else
            QCOMPARE(dialog.scaleY()->value(), x);  // Y follows
    }
    dialog.offsetX()->setValue(dx);
    dialog.offsetY()->setValue(dy);
    const TransformChoice c = dialog.choice();
    // For doubles QCOMPARE compares fuzzily, so a factor such as 1.665 matches even though it is
    // not exact in binary.
    QCOMPARE(c.transform.scaleX, transform.scaleX);
    QCOMPARE(c.transform.scaleY, transform.scaleY);
    QCOMPARE(c.transform.offsetX, transform.offsetX);
    QCOMPARE(c.transform.offsetY, transform.offsetY);
    // The braced value is wrapped in parentheses because its comma would otherwise split the
    // macro's arguments.
    QCOMPARE(c.area, (AreaSize{area.width(), area.height()}));
    QCOMPARE(c.allHotSpots, all);
    QCOMPARE(dialog.scopeLabel()->text(), scope);
}

// Transform needs at least one hotspot, and Replace needs an area. Edit keeps Transform but turns
// Replace off. Test and Create turn both off until their OK or Cancel returns to no mode.
void TestRefit::offeredWhereTheHistoryIs() {
    EditorFixture e;
    QAction* transform = e.action("mnuTransformHotSpots");
    QAction* replace = e.action("mnuReplacePicture");
    QVERIFY(transform && replace);
    QCOMPARE(Shown(transform), QStringLiteral("Transform Hotspots ..."));
    QCOMPARE(Shown(replace), QStringLiteral("Replace Picture ..."));
    QVERIFY(!transform->isEnabled());  // nothing to transform
    e.blankArea(200, 100);
    QVERIFY(!transform->isEnabled());
    QVERIFY(replace->isEnabled());
    e.createHotSpot(QStringLiteral("A"), {{10, 10}, {40, 10}, {25, 40}});
    QVERIFY(transform->isEnabled());
    e.window().StartEdit();
    QVERIFY(transform->isEnabled());
    QVERIFY(!replace->isEnabled());
    e.ok()->click();
    e.window().StartTest();
    QVERIFY(!transform->isEnabled() && !replace->isEnabled());
    e.ok()->click();
    e.window().StartCreate();
    QVERIFY(!transform->isEnabled() && !replace->isEnabled());
    e.cancel()->click();
    QVERIFY(transform->isEnabled() && replace->isEnabled());
    // Clearing the hotspots turns Transform off again, as at the start.
    e.document().clearHotSpots();
    QVERIFY(!transform->isEnabled());
}

// The baseline is saved first, and the expected bytes are computed before the transform runs,
// because Expected reads the document as it is at the moment of the call.
void TestRefit::transformAllIsOneStep() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.hsp"));
    EditorFixture e;
    e.blankArea(200, 100);
    Document& doc = e.document();
    doc.addHotSpot(Square("A", 10, 10, 20, 1, 0));
    doc.addHotSpot(Square("B", 150, 60, 30, 1, 1));
    // Queued as the answer to the file dialog that the first Save opens for a path.
    e.files.answers << path;
    QVERIFY(e.window().Save());
    const QByteArray saved = Bytes(path);
    const QByteArray expected = Expected(doc, dir.filePath(QStringLiteral("expected.hsp")),
                                         {1.5, 1.5, -12, 5}, doc.area(), QString());
    QString scope;
    // Only X is set. The expected 1.5 on both axes relies on the factors starting linked, so Y
    // follows X.
    OnTransformDialog(
        [](TransformDialog* d) {
            d->scaleX()->setValue(1.5);
            d->offsetX()->setValue(-12);
            d->offsetY()->setValue(5);
        },
        &scope);
    e.action("mnuTransformHotSpots")->trigger();
    QCOMPARE(scope, QStringLiteral("Applies to all 2 hotspots."));
    // A: (10, 10) to (3, 20); B's far corner (180, 90) clamped into the area.
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{3, 20}));
    QCOMPARE(doc.hotSpot(1).Points[2], (HSPoint{199, 99}));
    QCOMPARE(Shown(e.action("mnuUndo")), QStringLiteral("Undo Transform 2 Hotspots"));
    QVERIFY(doc.isModified());
    QVERIFY(e.window().Save());
    // The editor's save after the transform must match the core's own save of the same changes,
    // byte for byte.
    QCOMPARE(Bytes(path), expected);

    // Undo and Redo must each bring back the exact file bytes of their side: the baseline, then
    // the transformed file.
    e.action("mnuUndo")->trigger();
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{10, 10}));
    QVERIFY(e.window().Save());
    QCOMPARE(Bytes(path), saved);
    e.action("mnuRedo")->trigger();
    QVERIFY(e.window().Save());
    QCOMPARE(Bytes(path), expected);
    // No message box appeared that the fixture had not been given an answer for.
    QCOMPARE(e.boxes.unexpected, 0);
}

// Only A is selected, so only A moves (10 + 7 = 17), and B is compared whole against its earlier
// copy. The Undo label names the single hotspot in curly quotes, and both the selection and Edit
// mode survive the step.
void TestRefit::transformTheSelectionWhileEditing() {
    EditorFixture e;
    e.blankArea(200, 100);
    Document& doc = e.document();
    doc.addHotSpot(Square("A", 10, 10, 20, 1, 0));
    doc.addHotSpot(Square("B", 100, 10, 20, 1, 1));
    const HotSpotType b = doc.hotSpot(1);
    e.window().StartEdit();
    // (20, 20) lies inside A, which covers 10 to 30.
    e.click(20, 20);  // selects A
    QCOMPARE(doc.selection(), HotSpotKeys{doc.keyAt(0)});
    QString scope;
    OnTransformDialog([](TransformDialog* d) { d->offsetX()->setValue(7); }, &scope);
    e.action("mnuTransformHotSpots")->trigger();
    QCOMPARE(scope, QStringLiteral("Applies to 1 selected hotspot."));
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{17, 10}));
    QVERIFY(doc.hotSpot(1) == b);
    QCOMPARE(Shown(e.action("mnuUndo")), QStringLiteral("Undo Transform Hotspot \u201CA\u201D"));
    QCOMPARE(doc.selection(), HotSpotKeys{doc.keyAt(0)});  // still selected, still editing
    QCOMPARE(e.window().mode(), Mode::Edit);
    e.action("mnuUndo")->trigger();
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{10, 10}));
}

// Taking a new size changes the area, the picture box, the window size and the points in a single
// undo step. A's third point (120, 70) doubles to (240, 140).
void TestRefit::transformToANewAreaSize() {
    EditorFixture e;
    e.blankArea(200, 100);
    Document& doc = e.document();
    doc.addHotSpot(Square("A", 100, 50, 20, 1, 0));
    // Counted after A is added, so only the transform's own step is measured.
    const int steps = doc.undoStack()->count();
    OnTransformDialog([](TransformDialog* d) {
        d->toSize()->setChecked(true);
        d->newWidth()->setValue(400);  // the height follows: 200
    });
    PictureWindow* w = e.window().pictureWindow();
    // The frame is measured before the transform, so the later checks compare only the inner size
    // with the new area.
    const QSize frame = w->size() - w->widget()->size();
    e.action("mnuTransformHotSpots")->trigger();
    QCOMPARE(doc.area(), (AreaSize{400, 200}));
    QCOMPARE(e.box()->areaSize(), QSize(400, 200));
    QCOMPARE(w->size(), QSize(400, 200) + frame);  // the window fits the new area
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{240, 140}));
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    e.action("mnuUndo")->trigger();
    QCOMPARE(doc.area(), (AreaSize{200, 100}));
    QCOMPARE(e.box()->areaSize(), QSize(200, 100));
    QCOMPARE(w->size(), QSize(200, 100) + frame);
    QCOMPARE(doc.hotSpot(0).Points[2], (HSPoint{120, 70}));
}

// Each row answers the question about differing sizes. The blank row starts from an area that has
// no picture.
void TestRefit::replacePicture_data() {
    QTest::addColumn<MsgResult>("answer");
    QTest::addColumn<bool>("fromBlank");  // the first side a blank area, not a picture
    QTest::newRow("Yes scales the hotspots") << MsgResult::Yes << false;
    QTest::newRow("No keeps them, clamped") << MsgResult::No << false;
    QTest::newRow("Cancel keeps everything") << MsgResult::Cancel << false;
    QTest::newRow("Yes, over a blank area") << MsgResult::Yes << true;
}

// The second picture is 400 x 50 against a 200 x 100 area, so Yes scales by 2 and 0.5. No and
// Cancel use a default PointTransform. The file's bytes, the picture, the tooltip, the undo count
// and the Test button's state are captured first, to check both the replace and its undo.
void TestRefit::replacePicture() {
    QFETCH(MsgResult, answer);
    QFETCH(bool, fromBlank);
    QTemporaryDir dir;
    const QString first = Picture(dir, "first.png", 200, 100, 0xff336699);
    const QString second = Picture(dir, "second.png", 400, 50, 0xffcc9933);
    const QString path = dir.filePath(QStringLiteral("map.hsp"));
    EditorFixture e;
    Document& doc = e.document();
    if (fromBlank) {
        e.blankArea(200, 100);
    } else {
        // Loading a picture asks a question first; its answer and the file are queued before the
        // command runs.
        e.boxes.answers << MsgResult::Yes;
        e.files.answers << first;
        e.window().LoadImageCommand();
    }
    doc.addHotSpot(Square("A", 10, 10, 20, 1, 0));
    doc.addHotSpot(Square("B", 150, 60, 30, 1, 1));
    e.files.answers << path;
    QVERIFY(e.window().Save());
    const QByteArray saved = Bytes(path);
    const QImage firstPicture = e.box()->picture();
    const QString firstLabel = e.label("lblImage")->toolTip();
    const int steps = doc.undoStack()->count();
    const bool testable = e.button("cmdTest")->isEnabled();
    const PointTransform t =
        answer == MsgResult::Yes ? PointTransform{2, 0.5, 0, 0} : PointTransform{};
    // Computed before the replace, since Expected reads the document as it currently is. The
    // Cancel row never uses it.
    const QByteArray expected =
        Expected(doc, dir.filePath(QStringLiteral("expected.hsp")), t, {400, 50}, second);

    // Cleared so that only the replace's own question is counted.
    e.boxes.prompts.clear();
    e.boxes.answers << answer;
    e.files.answers << second;
    e.action("mnuReplacePicture")->trigger();
    // The file request must use the picture loader's filter.
    QCOMPARE(e.files.requests.last().filter, PictureLoader::imageFilter());
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("The new picture is 400 x 50 pixels and the area 200 x 100. Do you "
                            "want to scale the hotspots to the new size? (No keeps them where "
                            "they are, inside the new area.)"));
    QCOMPARE(e.boxes.prompts[0].buttons, MsgButtons::YesNoCancel);
    QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::Question);
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Replace Picture"));
    QCOMPARE(doc.count(), 2);  // kept, whatever the answer
    QCOMPARE(doc.isModified(), answer != MsgResult::Cancel);
    QVERIFY(e.window().Save());
    // Cancel takes no step and keeps the first picture, or none over a blank area, so the save
    // gives the baseline bytes back.
    if (answer == MsgResult::Cancel) {
        QCOMPARE(doc.undoStack()->count(), steps);
        QCOMPARE(e.box()->picture().isNull(), fromBlank);
        if (!fromBlank)
            QCOMPARE(e.box()->picture().pixel(0, 0), firstPicture.pixel(0, 0));
        QCOMPARE(Bytes(path), saved);
        return;
    }
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    QCOMPARE(Shown(e.action("mnuUndo")), QStringLiteral("Undo Replace Picture"));
    QCOMPARE(doc.area(), (AreaSize{400, 50}));
    QCOMPARE(e.box()->areaSize(), QSize(400, 50));
    PictureWindow* w = e.window().pictureWindow();
    QCOMPARE(w->widget()->size(), QSize(400, 50));
    QCOMPARE(e.box()->picture().pixel(0, 0), QImage(second).pixel(0, 0));
    QCOMPARE(e.label("lblImage")->toolTip(), second);
    // B's corner (150, 60): scaled to (300, 30), or kept and clamped to (150, 49).
    QCOMPARE(doc.hotSpot(1).Points[0],
             answer == MsgResult::Yes ? (HSPoint{300, 30}) : (HSPoint{150, 49}));
    QCOMPARE(Bytes(path), expected);
    QCOMPARE(e.button("cmdTest")->isEnabled(), testable);  // the same hotspots to test

    // Undo gives back the picture, the area, the image path and the hotspots together.
    e.action("mnuUndo")->trigger();
    // The file was last saved with the new picture, so going back leaves the document modified.
    QVERIFY(doc.isModified());  // the side saved last was the new one
    QCOMPARE(doc.area(), (AreaSize{200, 100}));
    QCOMPARE(e.box()->areaSize(), QSize(200, 100));
    QCOMPARE(w->widget()->size(), QSize(200, 100));
    QCOMPARE(e.box()->picture().isNull(), fromBlank);
    if (!fromBlank)
        QCOMPARE(e.box()->picture().pixel(0, 0), firstPicture.pixel(0, 0));
    QCOMPARE(e.label("lblImage")->toolTip(), firstLabel);
    QVERIFY(e.window().Save());
    QCOMPARE(Bytes(path), saved);
    e.action("mnuRedo")->trigger();
    QVERIFY(e.window().Save());
    QCOMPARE(Bytes(path), expected);
    QCOMPARE(e.boxes.unexpected, 0);
}

// With equal sizes, nothing is asked and the hotspots stay the same, but the picture and the image
// path still change as one step. That step's undo leaves the earlier addition of A in place.
void TestRefit::replaceWithTheSameSizeAsksNothing() {
    QTemporaryDir dir;
    const QString first = Picture(dir, "first.png", 200, 100, 0xff336699);
    const QString second = Picture(dir, "second.png", 200, 100, 0xffcc9933);
    EditorFixture e;
    Document& doc = e.document();
    e.boxes.answers << MsgResult::Yes;
    e.files.answers << first;
    e.window().LoadImageCommand();
    doc.addHotSpot(Square("A", 10, 10, 20, 1, 0));
    const HotSpotType a = doc.hotSpot(0);
    e.boxes.prompts.clear();
    e.files.answers << second;
    e.action("mnuReplacePicture")->trigger();
    QVERIFY(e.boxes.prompts.isEmpty());
    QVERIFY(doc.hotSpot(0) == a);
    QCOMPARE(Trim(doc.imagePath()), second.toStdString());
    QCOMPARE(e.box()->picture().pixel(0, 0), QImage(second).pixel(0, 0));
    e.action("mnuUndo")->trigger();
    QCOMPARE(Trim(doc.imagePath()), first.toStdString());
    QCOMPARE(e.box()->picture().pixel(0, 0), QImage(first).pixel(0, 0));
    QCOMPARE(doc.count(), 1);  // the step before it, adding A, is still done
}

// An unreadable file gives one error message and changes neither the undo history, the image path
// nor the picture. A cancelled file dialog gives no message at all.
void TestRefit::replaceWithAnUnreadableFileChangesNothing() {
    QTemporaryDir dir;
    const QString first = Picture(dir, "first.png", 200, 100, 0xff336699);
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    {
        // The inner block closes the file before the editor tries to read it.
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    EditorFixture e;
    Document& doc = e.document();
    e.boxes.answers << MsgResult::Yes;
    e.files.answers << first;
    e.window().LoadImageCommand();
    doc.addHotSpot(Square("A", 10, 10, 20, 1, 0));
    const int steps = doc.undoStack()->count();
    e.boxes.prompts.clear();
    e.files.answers << bad;
    e.action("mnuReplacePicture")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 1);
    QVERIFY(e.boxes.prompts[0].text.startsWith(QStringLiteral("The image ") + bad +
                                               QStringLiteral(" could not be loaded: ")));
    QCOMPARE(doc.undoStack()->count(), steps);
    QCOMPARE(Trim(doc.imagePath()), first.toStdString());
    QCOMPARE(e.box()->picture().pixel(0, 0), QImage(first).pixel(0, 0));
    // Cancelling the file dialog changes nothing either.
    e.boxes.prompts.clear();
    // std::nullopt is the answer of a cancelled file dialog.
    e.files.answers << std::nullopt;
    e.action("mnuReplacePicture")->trigger();
    QVERIFY(e.boxes.prompts.isEmpty());
    QCOMPARE(doc.undoStack()->count(), steps);
}

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestRefit)
#include "tst_refit.moc"
