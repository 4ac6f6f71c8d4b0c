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

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
