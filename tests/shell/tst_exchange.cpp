// File › Export and File › Import in the real main window, with scripted dialogs and real files.
#include <QFile>
#include <QTest>

#include "core/AnsiText.h"
#include "core/NumberText.h"
#include "shell/CommandState.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"
#include "support/TestFiles.h"

using namespace hse;
using hse::test::EditorFixture;
using hse::test::ScratchFolder;
using hse::test::Square;

namespace {

// Three overlapping hotspots in table order, with priorities that keep that order in an image
// map (whose first matching area wins).
void FillExample(EditorFixture& e) {
    e.blankArea(60, 50);
    e.document().addHotSpot(Square("Cup", 5, 5, 20, 1, 7));
    e.document().addHotSpot(Square("Saucer", 10, 10, 30, 2, 8));
    e.document().addHotSpot(Square("Table", 0, 0, 50, 3, 9));
    // A blank area does not offer Save As, and Export goes with it; a loaded picture does.
    QVERIFY(!e.action("mnuSaveAs")->isEnabled() && !e.action("mnuExport")->isEnabled());
    e.window().commands().setMenuItem(Command::SaveAs, true);
}

}  // namespace

class TestExchange : public QObject {
    Q_OBJECT
private slots:
    void exportThenImportKeepsHotSpots_data();
    void exportThenImportKeepsHotSpots();
    void exportFailureNamesTheReason();
    void brokenImportShowsItsMessageAndKeepsDocument();
    void importAsksAboutUnsavedChanges();
    void importPicksTheReaderByFilterOrStructure_data();
    void importPicksTheReaderByFilterOrStructure();
};

void TestExchange::exportThenImportKeepsHotSpots_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension: image map") << "map"
                                             << "map.HTML";
    QTest::newRow("htm") << "map.htm"
                         << "map.htm";
    QTest::newRow("json") << "map.json"
                          << "map.json";
}

void TestExchange::exportThenImportKeepsHotSpots() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    ScratchFolder dir;
    EditorFixture e;
    FillExample(e);
    const std::vector<HotSpotType> before = e.document().hotSpots();
    const std::string filePath = e.document().filePath();
    QVERIFY(e.action("mnuExport")->isEnabled());
    QVERIFY(e.action("mnuImport")->isEnabled());

    e.files.answers << dir.path(typed);
    e.action("mnuExport")->trigger();
    QVERIFY(e.boxes.prompts.isEmpty());
    QCOMPARE(e.files.requests.last().filter,
             QStringLiteral("HTML image map|*.HTML;*.HTM|JSON|*.JSON|SVG|*.SVG"));
    QCOMPARE(e.files.requests.last().caption, QStringLiteral("Export"));
    const QString path = dir.path(written);
    QVERIFY(QFile::exists(path));
    QVERIFY(e.document().isModified());  // Export leaves the document as it was
    QCOMPARE(e.document().filePath(), filePath);

    e.document().clearHotSpots();
    e.document().setArea({10, 10});
    e.boxes.answers << MsgResult::No;  // do not save the changes
    e.files.answers << path;
    e.action("mnuImport")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.files.requests.last().filter,
             QStringLiteral("HTML image map|*.HTML;*.HTM|JSON|*.JSON|labelme|*.JSON"));
    QCOMPARE(e.files.requests.last().caption, QStringLiteral("Import"));

    const std::vector<HotSpotType>& after = e.document().hotSpots();
    QCOMPARE(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        QCOMPARE(Trim(after[i].Name), Trim(before[i].Name));
        QCOMPARE(after[i].NumPoints, before[i].NumPoints);
        for (int p = 0; p < before[i].NumPoints; ++p)
            QCOMPARE(after[i].Points[p], before[i].Points[p]);
    }
    QCOMPARE(e.box()->size(), QSize(60, 50));
    QCOMPARE(e.document().filePath(), std::string("Unknown.hsp"));
    QVERIFY(e.document().isModified());
    QVERIFY(!e.document().undoStack()->canUndo());
    QVERIFY(e.button("cmdTest")->isEnabled() && e.action("mnuSaveAs")->isEnabled());
}

void TestExchange::exportFailureNamesTheReason() {
    ScratchFolder dir;
    EditorFixture e;
    FillExample(e);
    e.files.answers << dir.path(QStringLiteral("missing/map.svg"));
    e.boxes.answers << MsgResult::OK;
    e.action("mnuExport")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 1);
    QVERIFY(e.boxes.prompts[0].text.startsWith(QStringLiteral("Cannot export to ")));
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Export"));
    QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::Exclamation);
    QCOMPARE(e.document().count(), 3);
}

void TestExchange::brokenImportShowsItsMessageAndKeepsDocument() {
    ScratchFolder dir;
    const QString broken =
        dir.write(QStringLiteral("broken.json"),
                  R"({"format": "hotspots", "version": 1, "width": 20, "height": 20,
 "hotspots": [{"name": "A", "points": [[1, 1], [70000, 1], [1, 9]]}]})");
    EditorFixture e;
    FillExample(e);
    e.boxes.answers << MsgResult::No << MsgResult::OK;
    e.files.answers << broken;
    e.action("mnuImport")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 2);
    const QString message = e.boxes.prompts[1].text;
    QVERIFY2(message.startsWith(QStringLiteral("Cannot import ") + broken + QStringLiteral(": ")),
             qPrintable(message));
    QVERIFY2(message.length() > (QStringLiteral("Cannot import ") + broken).length() + 4,
             qPrintable(message));
    QCOMPARE(e.boxes.prompts[1].title, QStringLiteral("Import"));
    QCOMPARE(e.document().count(), 3);
    QCOMPARE(e.box()->size(), QSize(60, 50));
    QVERIFY(e.document().undoStack()->canUndo());
}

void TestExchange::importAsksAboutUnsavedChanges() {
    EditorFixture e;
    FillExample(e);
    e.boxes.answers << MsgResult::Cancel;
    e.action("mnuImport")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text, QStringLiteral("Do you want to save changes to ") +
                                          QString::fromStdString(e.document().filePath()) +
                                          QLatin1Char('?'));
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Save Previous HotSpot File?"));
    QCOMPARE(e.boxes.prompts[0].buttons, MsgButtons::YesNoCancel);
    QVERIFY(e.files.requests.isEmpty());
    QCOMPARE(e.document().count(), 3);
}

// A labelme file whose shape is labelled "format", a word our JSON's files hold too: the chosen
// filter, or else the file's structure, decides the reader, whatever the names in the file say.
void TestExchange::importPicksTheReaderByFilterOrStructure_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("hotspot");
    const QString labelme = QStringLiteral(
        R"({"version": "5.2.1", "flags": {}, "shapes": [{"label": "format", "points": )"
        R"([[1, 1], [30, 1], [30, 20]], "shape_type": "polygon", "flags": {}}],)"
        R"( "imagePath": "", "imageHeight": 40, "imageWidth": 50})");
    const QString ours = QStringLiteral(
        R"({"format": "hotspots", "version": 1, "width": 50, "height": 40, "hotspots": )"
        R"([{"name": "shapes", "id": 0, "priority": 1, "enabled": true, )"
        R"("points": [[1, 1], [30, 1], [30, 20], [1, 1]]}]})");
    QTest::newRow("labelme, chosen") << "a.json" << labelme << 2 << "format";
    QTest::newRow("labelme, no filter chosen") << "a.json" << labelme << -1 << "format";
    QTest::newRow("labelme, no telling extension") << "a.txt" << labelme << -1 << "format";
    QTest::newRow("our JSON named shapes, no filter chosen") << "b.json" << ours << -1 << "shapes";
    QTest::newRow("our JSON, chosen") << "b.json" << ours << 1 << "shapes";
    QTest::newRow("a page without a telling extension")
        << "c.txt"
        << "<map name=m><area shape=rect coords='1,1,30,20' alt='page'></map>" << -1 << "page";
}

void TestExchange::importPicksTheReaderByFilterOrStructure() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, filter);
    QFETCH(QString, hotspot);
    ScratchFolder dir;
    const QString path = dir.write(name, text.toUtf8());
    EditorFixture e;
    e.files.answers << path;
    e.files.filterAnswers << filter;
    e.action("mnuImport")->trigger();
    QVERIFY2(e.boxes.prompts.isEmpty(), qPrintable(e.boxes.prompts.value(0).text));
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(QString::fromStdString(Trim(e.document().hotSpots()[0].Name)), hotspot);
}

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
