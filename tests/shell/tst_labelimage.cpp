/*
 * Checks Import Label Image on a 30 x 20 area. A drawn picture is saved in a scratch folder,
 * sometimes with a legend text file beside it. The file dialog is answered with the picture's
 * path, and the background dialog is driven by PickBackground. oneHotSpotPerRegion checks the
 * names of the hotspots made, that each fits MAX_RECORD_POINTS, and that the whole import is one
 * undo step. refusals checks the message shown for pictures that cannot be imported and that the
 * document stays empty.
 */
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPainter>
#include <QUndoStack>

#include "core/NumberText.h"
#include "support/EditorFixture.h"
#include "support/TestFiles.h"

using namespace hse;
using namespace hse::test;

namespace {

// 30 x 20 of black, with a red square, a green square and a second, smaller red part.
QImage Labels() {
    // The two red parts do not touch, so they are two regions of one colour, named "Region
    // #FF0000" and "Region #FF0000 2".
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.fillRect(2, 2, 8, 8, QColor(0xFF0000));
    p.fillRect(15, 3, 10, 10, QColor(0x3A7F20));
    p.fillRect(26, 14, 3, 5, QColor(0xFF0000));
    return image;
}

// Picks the background (by its place in the list) when the dialog opens, after noting
// what it offered first.
void PickBackground(int index, QString* first) {
    // The lambda copies index and the pointer; first must outlive the dialog, which it does as a
    // local of the calling test.
    OnNextModal([=](QWidget* dialog) {
        auto* colours = dialog->findChild<QComboBox*>(QStringLiteral("cboBackground"));
        *first = colours->currentText();
        colours->setCurrentIndex(index);
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
}

// Sorted so that the expected lists can be given in alphabetical order.
QStringList Names(const Document& doc) {
    QStringList names;
    for (int i = 0; i < doc.count(); ++i)
        names << QString::fromStdString(Trim(doc.hotSpot(i).Name));
    names.sort();
    return names;
}

}  // namespace

class TestLabelImage : public QObject {
    Q_OBJECT
private slots:
    void oneHotSpotPerRegion_data();
    void oneHotSpotPerRegion();
    void refusals_data();
    void refusals();
};

void TestLabelImage::oneHotSpotPerRegion_data() {
    QTest::addColumn<QByteArray>("legend");
    QTest::addColumn<int>("background");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("named by colour")
        << QByteArray() << 0 << QStringList{"Region #3A7F20", "Region #FF0000", "Region #FF0000 2"};
    // The legend matches colours in either case and drops the extra spaces before a name. A
    // comment line and a line that is not a colour add no name, and the second red part gets " 2"
    // after its legend name.
    QTest::newRow("named by the legend")
        << QByteArray("# a legend\r\n#ff0000 Roof\r\n#3A7F20   Garden path\r\nrubbish\r\n") << 0
        << QStringList{"Garden path", "Roof", "Roof 2"};
    // Colours missing from the legend keep their "Region #" names.
    QTest::newRow("the legend in part")
        << QByteArray("#3a7f20 Garden\n") << 0
        << QStringList{"Garden", "Region #FF0000", "Region #FF0000 2"};
    // Red picked (the third most common): the black around everything becomes a region, the
    // picture's whole size.
    QTest::newRow("another background")
        << QByteArray() << 2 << QStringList{"Region #000000", "Region #3A7F20"};
}

void TestLabelImage::oneHotSpotPerRegion() {
    QFETCH(QByteArray, legend);
    QFETCH(int, background);
    QFETCH(QStringList, names);
    EditorFixture e;
    e.blankArea(30, 20);
    ScratchFolder folder;
    const QString path = folder.path(QStringLiteral("mask.png"));
    QVERIFY(Labels().save(path));
    // The legend is written as mask.txt beside mask.png only for the rows that have one.
    if (!legend.isEmpty())
        folder.write(QStringLiteral("mask.txt"), legend);
    QAction* command = e.action("mnuImportLabelImage");
    QVERIFY(command->isEnabled());
    // The size of the undo stack before the import, to check that the import adds exactly one
    // step.
    const int steps = e.document().undoStack()->count();
    e.files.answers << path;
    QString first;
    PickBackground(background, &first);
    command->trigger();
    // The most common colour is offered first.
    QVERIFY2(first.startsWith(QStringLiteral("#000000 (")), qPrintable(first));
    QCOMPARE(Names(e.document()), names);
    for (int i = 0; i < e.document().count(); ++i)
        QVERIFY(e.document().hotSpot(i).NumPoints <= MAX_RECORD_POINTS);
    QCOMPARE(e.document().undoStack()->count(), steps + 1);
    // One undo removes every imported hotspot.
    e.window().UndoCommand();
    QCOMPARE(e.document().count(), 0);
}

void TestLabelImage::refusals_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("asked");  // whether the background is asked for first
    // A 20 x 20 crop does not match the 30 x 20 area, so it is refused before the background is
    // asked for.
    QImage small = Labels().copy(0, 0, 20, 20);
    QTest::newRow("another size") << small
                                  << QStringLiteral("it is 20 x 20 pixels, and the area 30 x 20.")
                                  << false;
    QImage flat(30, 20, QImage::Format_RGB32);
    flat.fill(Qt::black);
    // An all-black picture does get the background question, then is refused because only the
    // background is left.
    QTest::newRow("only the background")
        << flat << QStringLiteral("it has no region but the background.") << true;
}

void TestLabelImage::refusals() {
    QFETCH(QImage, picture);
    QFETCH(QString, why);
    QFETCH(bool, asked);
    EditorFixture e;
    e.blankArea(30, 20);
    ScratchFolder folder;
    const QString path = folder.path(QStringLiteral("mask.bmp"));
    QVERIFY(picture.save(path));
    e.files.answers << path;
    e.boxes.prompts.clear();
    QString first;
    if (asked)
        PickBackground(0, &first);
    e.action("mnuImportLabelImage")->trigger();
    // first stays empty exactly when no background dialog was opened.
    QCOMPARE(first.isEmpty(), !asked);
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("Cannot import ") + path + QStringLiteral(": ") + why);
    QCOMPARE(e.document().count(), 0);
}

QTEST_MAIN(TestLabelImage)
#include "tst_labelimage.moc"
