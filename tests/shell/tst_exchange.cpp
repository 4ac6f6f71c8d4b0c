// File › Export and File › Import in the real main window, with scripted dialogs and real files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include "core/AnsiText.h"
#include "core/HotSpotFile.h"
#include "core/NumberText.h"
#include "formats/ExchangeFormat.h"
#include "shell/CommandState.h"
#include "support/EditorFixture.h"
#include "support/HotSpots.h"
#include "support/TestFiles.h"

using namespace hse;
using hse::test::CurrentFolder;
using hse::test::EditorFixture;
using hse::test::ImageFixture;
using hse::test::ReadFile;
using hse::test::ScratchFolder;
using hse::test::Square;

namespace {

// Three overlapping hotspots in table order, with priorities that keep that order in an image
// map (whose first matching area wins).
void FillExample(EditorFixture& e) {
    // The 60 x 50 area is checked again after an import, which shows that the exported file
    // carried the size back.
    e.blankArea(60, 50);
    e.document().addHotSpot(Square("Cup", 5, 5, 20, 1, 7));
    e.document().addHotSpot(Square("Saucer", 10, 10, 30, 2, 8));
    e.document().addHotSpot(Square("Table", 0, 0, 50, 3, 9));
    // A blank area does not offer Save As, and Export goes with it; a loaded picture does.
    QVERIFY(!e.action("mnuSaveAs")->isEnabled() && !e.action("mnuExport")->isEnabled());
    // Save As is turned on by hand, since a blank area leaves it off. Export follows it, and every
    // export test needs Export.
    e.window().commands().setMenuItem(Command::SaveAs, true);
}

// What an exported file holds, by its first bytes: "html", "json", "svg", or "old" for the bytes
// a test put there before.
QString KindOfText(const QByteArray& bytes) {
    // Tests seed existing files with exactly these three bytes. Such a file keeps reading as "old"
    // only if nothing overwrote it.
    if (bytes == "old")
        return QStringLiteral("old");
    // A web page and an image map both start with the doctype. Only the page holds the hotspot-map
    // class.
    if (bytes.startsWith("<!DOCTYPE html>"))
        return bytes.contains("class=\"hotspot-map\"") ? QStringLiteral("page")
                                                       : QStringLiteral("html");
    // These prefixes follow each writer's exact layout, including the newline and two-space indent
    // of the indented formats. If a writer's layout changes, its files fall through to "other".
    if (bytes.startsWith("{\n  \"format\": \"hotspots\""))
        return QStringLiteral("json");
    if (bytes.startsWith("{\n  \"version\": \"5.2.1\",\n  \"flags\""))
        return QStringLiteral("labelme");
    if (bytes.startsWith("{\"info\":"))
        return QStringLiteral("coco");
    if (bytes.startsWith("{\"type\":\"map\""))
        return QStringLiteral("tiled");
    // Either check alone is not enough. The XML declaration and the svg element must both be
    // present.
    if (bytes.startsWith("<?xml") && bytes.contains("<svg"))
        return QStringLiteral("svg");
    return QStringLiteral("other");
}

// A labelme file of one triangle over the 16 x 12 picture it names.
QByteArray LabelmeNaming(const QByteArray& picture) {
    // The picture's name is spliced in unescaped, so a name with a quote or backslash would break
    // the JSON. The 16 x 12 size matches the picture size the save-and-reopen test checks.
    return R"({"version": "5.2.1", "flags": {}, "shapes": [{"label": "roof",
 "points": [[1, 1], [12, 1], [6, 10]], "group_id": null, "shape_type": "polygon", "flags": {}}],
 "imagePath": ")" +
           picture + R"(", "imageData": null, "imageHeight": 12, "imageWidth": 16})";
}

// Any word other than "Yes" or "No" becomes Cancel, which the data rows rely on for "Cancel".
MsgResult Answer(const QString& word) {
    return word == QLatin1String("Yes")  ? MsgResult::Yes
           : word == QLatin1String("No") ? MsgResult::No
                                         : MsgResult::Cancel;
}

}  // namespace

class TestExchange : public QObject {
    Q_OBJECT
private slots:
    void exportThenImportKeepsHotSpots_data();
    void exportThenImportKeepsHotSpots();
    void exportFailureNamesTheReason();
    void webPageExportNamesHotSpotsWithoutAName();
    void exportHonoursTypeAndAsksBeforeReplacing_data();
    void exportHonoursTypeAndAsksBeforeReplacing();
    void brokenImportShowsItsMessageAndKeepsDocument();
    void tiledImportNamesWhatItSkipped();
    void tiledImportAsksToSimplifyThenNamesWhatItSkipped();
    void importAsksAboutUnsavedChanges();
    void importedPictureFoundAfterSaveFromAnotherFolder();
    void exportNamesPictureFromWhereItLies_data();
    void exportNamesPictureFromWhereItLies();
    void importPicksTheReaderByFilterOrStructure_data();
    void importPicksTheReaderByFilterOrStructure();
    void importOffersToSimplifyLongPolygons_data();
    void importOffersToSimplifyLongPolygons();
};

void TestExchange::exportThenImportKeepsHotSpots_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // A name typed without an extension gets the first filter's upper-case extension. The other
    // rows keep the extension typed.
    QTest::newRow("no extension: image map") << "map"
                                             << "map.HTML";
    QTest::newRow("htm") << "map.htm"
                         << "map.htm";
    QTest::newRow("json") << "map.json"
                          << "map.json";
    QTest::newRow("Tiled map") << "map.tmj"
                               << "map.tmj";
}

void TestExchange::exportThenImportKeepsHotSpots() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    ScratchFolder dir;
    EditorFixture e;
    FillExample(e);
    // This is a copy, because the document's hotspots are cleared before the import.
    const std::vector<HotSpotType> before = e.document().hotSpots();
    const std::string filePath = e.document().filePath();
    QVERIFY(e.action("mnuExport")->isEnabled());
    QVERIFY(e.action("mnuImport")->isEnabled());

    // Scripted dialog answers are queued before the action fires, and the fixture consumes them in
    // order.
    e.files.answers << dir.path(typed);
    e.action("mnuExport")->trigger();
    // A successful export to a new file shows no message box.
    QVERIFY(e.boxes.prompts.isEmpty());
    // The filter is a list of label|patterns pairs. Several JSON-based types share *.JSON, which
    // is why the chosen type matters in the tests below.
    QCOMPARE(
        e.files.requests.last().filter,
        QStringLiteral("HTML image map|*.HTML;*.HTM|JSON|*.JSON|SVG|*.SVG|Web page|*.HTML;*.HTM|"
                       "Tiled map|*.TMJ;*.JSON|COCO|*.JSON|labelme|*.JSON"));
    QCOMPARE(e.files.requests.last().caption, QStringLiteral("Export"));
    const QString path = dir.path(written);
    QVERIFY(QFile::exists(path));
    // Export neither clears the modified flag nor renames the document.
    QVERIFY(e.document().isModified());  // Export leaves the document as it was
    QCOMPARE(e.document().filePath(), filePath);

    // A different area is set so that the 60 x 50 checked after the import can only have come from
    // the exported file. The changes make Import ask whether to save, which the queued No answers.
    e.document().clearHotSpots();
    e.document().setArea({10, 10});
    e.boxes.answers << MsgResult::No;  // do not save the changes
    e.files.answers << path;
    e.action("mnuImport")->trigger();
    // The single prompt is the save question, so the import itself raised no message.
    QCOMPARE(e.boxes.prompts.size(), 1);
    // Import offers fewer readers than Export, with no SVG, web page or COCO entry.
    QCOMPARE(e.files.requests.last().filter,
             QStringLiteral("HTML image map|*.HTML;*.HTM|JSON|*.JSON|labelme|*.JSON|"
                            "Tiled map|*.TMJ;*.JSON"));
    QCOMPARE(e.files.requests.last().caption, QStringLiteral("Import"));

    const std::vector<HotSpotType>& after = e.document().hotSpots();
    QCOMPARE(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Names are compared trimmed, so padding stored with a name does not count as a
        // difference.
        QCOMPARE(Trim(after[i].Name), Trim(before[i].Name));
        QCOMPARE(after[i].NumPoints, before[i].NumPoints);
        for (int p = 0; p < before[i].NumPoints; ++p)
            QCOMPARE(after[i].Points[p], before[i].Points[p]);
    }
    QCOMPARE(e.box()->size(), QSize(60, 50));
    // An imported document is untitled and modified, with no undo history. Commands that need a
    // picture or a document, such as Test and Save As, are enabled.
    QCOMPARE(e.document().filePath(), std::string("Unknown.hsp"));
    QVERIFY(e.document().isModified());
    QVERIFY(!e.document().undoStack()->canUndo());
    QVERIFY(e.button("cmdTest")->isEnabled() && e.action("mnuSaveAs")->isEnabled());
}

void TestExchange::exportFailureNamesTheReason() {
    ScratchFolder dir;
    EditorFixture e;
    FillExample(e);
    // The subfolder "missing" is never created, so the write fails. The queued OK dismisses the
    // error box.
    e.files.answers << dir.path(QStringLiteral("missing/map.svg"));
    e.boxes.answers << MsgResult::OK;
    e.action("mnuExport")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 1);
    QVERIFY(e.boxes.prompts[0].text.startsWith(QStringLiteral("Cannot export to ")));
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Export"));
    QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::Exclamation);
    // A failed export leaves all three hotspots in place.
    QCOMPARE(e.document().count(), 3);
}

// The page is written whole; then the user learns which hotspots screen readers cannot
// announce, by ID and row.
void TestExchange::webPageExportNamesHotSpotsWithoutAName() {
    ScratchFolder dir;
    EditorFixture e;
    FillExample(e);
    // This unnamed hotspot's last argument, 11, is the ID the warning below reports.
    e.document().addHotSpot(Square("", 30, 30, 10, 4, 11));
    // The types queue sets the filter left chosen in the dialog. The typed name "room" then gets
    // ".HTML".
    e.files.types << QStringLiteral("Web page");
    e.files.answers << dir.path(QStringLiteral("room"));
    e.boxes.answers << MsgResult::OK;
    e.action("mnuExport")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 1);
    const QString path = dir.path(QStringLiteral("room.HTML"));
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("Exported to ") + path +
                 QStringLiteral(".\n1 hotspot has no name, so screen readers cannot announce "
                                "it: ID 11 (row 1)"));
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Export"));
    QCOMPARE(e.boxes.prompts[0].icon, MsgIcon::Exclamation);
    const QByteArray page = ReadFile(path);
    QCOMPARE(KindOfText(page), QStringLiteral("page"));
    // The quote right after hotspot keeps hotspot-map from being counted. The four matches show
    // that the unnamed hotspot was written too.
    QCOMPARE(page.count("class=\"hotspot\""), 4);

    // Named hotspots only: nothing to say.
    e.document().clearHotSpots();
    e.document().addHotSpot(Square("Cup", 5, 5, 20, 1, 7));
    e.files.types << QStringLiteral("Web page");
    e.files.answers << dir.path(QStringLiteral("cup.html"));
    e.action("mnuExport")->trigger();
    // The prompt count is still one, so exporting only named hotspots raised no new message.
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(KindOfText(ReadFile(dir.path(QStringLiteral("cup.html")))), QStringLiteral("page"));
}

// Each row: the type chosen and the names typed in the Export dialog (one a dialog: a No to the
// question shows it again), the files in the folder beforehand (holding "old"), the answers to
// the replace questions, and afterwards each file's contents by kind, with the files the
// questions named.
void TestExchange::exportHonoursTypeAndAsksBeforeReplacing_data() {
    QTest::addColumn<QString>("type");
    // Each typed entry is one opening of the Export dialog. An empty entry cancels that dialog.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("after");  // "name=kind"
    QTest::addColumn<QStringList>("asked");

    QTest::newRow("HTML over its file: Yes")
        << "HTML image map" << QStringList{"doc1"} << QStringList{"doc1.HTML"} << QStringList{"Yes"}
        << QStringList{"doc1.HTML=html"} << QStringList{"doc1.HTML"};
    QTest::newRow("JSON over its file: Yes")
        << "JSON" << QStringList{"doc1"} << QStringList{"doc1.JSON"} << QStringList{"Yes"}
        << QStringList{"doc1.JSON=json"} << QStringList{"doc1.JSON"};
    QTest::newRow("SVG over its file: Yes")
        << "SVG" << QStringList{"doc1"} << QStringList{"doc1.SVG"} << QStringList{"Yes"}
        << QStringList{"doc1.SVG=svg"} << QStringList{"doc1.SVG"};
    // A different extension means a different file, so nothing is asked and the old HTML stays.
    QTest::newRow("JSON beside an HTML of the same name")
        << "JSON" << QStringList{"doc1"} << QStringList{"doc1.HTML"} << QStringList{}
        << QStringList{"doc1.HTML=old", "doc1.JSON=json"} << QStringList{};
    QTest::newRow("JSON, a new name without extension")
        << "JSON" << QStringList{"doc1x"} << QStringList{} << QStringList{}
        << QStringList{"doc1x.JSON=json"} << QStringList{};
    // No to the replace question reopens the dialog. The second name has no extension and gets
    // ".SVG".
    QTest::newRow("SVG over a typed name: No, then another name")
        << "SVG" << QStringList{"map.svg", "map2"} << QStringList{"map.svg"} << QStringList{"No"}
        << QStringList{"map.svg=old", "map2.SVG=svg"} << QStringList{"map.svg"};
    QTest::newRow("HTML over its file: Cancel")
        << "HTML image map" << QStringList{"doc1"} << QStringList{"doc1.HTML"}
        << QStringList{"Cancel"} << QStringList{"doc1.HTML=old"} << QStringList{"doc1.HTML"};
    QTest::newRow("JSON over its file: No, then Cancel in the dialog")
        << "JSON" << QStringList{"doc1", QString()} << QStringList{"doc1.JSON"} << QStringList{"No"}
        << QStringList{"doc1.JSON=old"} << QStringList{"doc1.JSON"};
    // The typed ".json" decides the format even though the HTML image map is the chosen type.
    QTest::newRow("the name's own type wins over the one chosen")
        << "HTML image map" << QStringList{"map.json"} << QStringList{} << QStringList{}
        << QStringList{"map.json=json"} << QStringList{};
    QTest::newRow("Web page, a new name without extension")
        << "Web page" << QStringList{"doc1"} << QStringList{} << QStringList{}
        << QStringList{"doc1.HTML=page"} << QStringList{};
    // Web page and image map share .htm. The chosen type decides, so the file is written as a
    // page.
    QTest::newRow("Web page, the extension it shares with the image map")
        << "Web page" << QStringList{"map.htm"} << QStringList{"map.htm"} << QStringList{"Yes"}
        << QStringList{"map.htm=page"} << QStringList{"map.htm"};
    QTest::newRow("Tiled map, a JSON name")
        << "Tiled map" << QStringList{"level.json"} << QStringList{} << QStringList{}
        << QStringList{"level.json=tiled"} << QStringList{};
    QTest::newRow("Tiled map, no extension")
        << "Tiled map" << QStringList{"level"} << QStringList{} << QStringList{}
        << QStringList{"level.TMJ=tiled"} << QStringList{};
    QTest::newRow("COCO, a new name without extension")
        << "COCO" << QStringList{"train"} << QStringList{} << QStringList{}
        << QStringList{"train.JSON=coco"} << QStringList{};
    QTest::newRow("COCO over its file: Yes")
        << "COCO" << QStringList{"train.json"} << QStringList{"train.json"} << QStringList{"Yes"}
        << QStringList{"train.json=coco"} << QStringList{"train.json"};
    QTest::newRow("labelme, a new name without extension")
        << "labelme" << QStringList{"shapes"} << QStringList{} << QStringList{}
        << QStringList{"shapes.JSON=labelme"} << QStringList{};
    // ".txt" matches no type, so the chosen JSON is written and no extension is added.
    QTest::newRow("an extension of no type keeps the one chosen")
        << "JSON" << QStringList{"map.txt"} << QStringList{"map.txt"} << QStringList{"Yes"}
        << QStringList{"map.txt=json"} << QStringList{"map.txt"};
}

void TestExchange::exportHonoursTypeAndAsksBeforeReplacing() {
    QFETCH(QString, type);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, after);
    QFETCH(QStringList, asked);
    ScratchFolder dir;
    for (const QString& name : existing)
        dir.write(name, "old");
    EditorFixture e;
    FillExample(e);
    for (const QString& name : typed) {
        e.files.types << type;
        // An empty name becomes nullopt, which the fixture treats as the dialog cancelled.
        e.files.answers << (name.isEmpty() ? std::nullopt : std::optional(dir.path(name)));
    }
    for (const QString& word : answers)
        e.boxes.answers << Answer(word);

    e.action("mnuExport")->trigger();

    // There is one dialog per typed name. An unexpected count of zero shows that no dialog opened
    // beyond those scripted.
    QCOMPARE(e.files.requests.size(), typed.size());
    QCOMPARE(e.files.unexpected, 0);
    QCOMPARE(e.boxes.prompts.size(), asked.size());
    for (int i = 0; i < asked.size(); ++i) {
        const auto& prompt = e.boxes.prompts[i];
        QCOMPARE(prompt.text,
                 QStringLiteral("Do you want to replace the existing ") + dir.path(asked[i]) + '?');
        QCOMPARE(prompt.buttons, MsgButtons::YesNoCancel);
        QCOMPARE(prompt.icon, MsgIcon::Question);
        QCOMPARE(prompt.title, QStringLiteral("Export"));
    }
    QStringList found;
    // The folder listing is sorted by name, and the expected list is sorted before the comparison
    // so that both orders line up.
    for (const QString& name : QDir(dir.path(QString())).entryList(QDir::Files, QDir::Name))
        found << name + '=' + KindOfText(hse::test::ReadFile(dir.path(name)));
    after.sort();
    QCOMPARE(found, after);
    // Whatever the answers, exporting never changes the document's three hotspots.
    QCOMPARE(e.document().count(), 3);
}

void TestExchange::brokenImportShowsItsMessageAndKeepsDocument() {
    ScratchFolder dir;
    // The point at x 70000 lies far outside the 20 x 20 area the file declares, so the reader
    // refuses the file.
    const QString broken =
        dir.write(QStringLiteral("broken.json"),
                  R"({"format": "hotspots", "version": 1, "width": 20, "height": 20,
 "hotspots": [{"name": "A", "points": [[1, 1], [70000, 1], [1, 9]]}]})");
    EditorFixture e;
    FillExample(e);
    // No answers the save-changes question, and OK dismisses the error box.
    e.boxes.answers << MsgResult::No << MsgResult::OK;
    e.files.answers << broken;
    e.action("mnuImport")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 2);
    const QString message = e.boxes.prompts[1].text;
    QVERIFY2(message.startsWith(QStringLiteral("Cannot import ") + broken + QStringLiteral(": ")),
             qPrintable(message));
    // The reason after "Cannot import <path>: " must be more than two characters long. This checks
    // that a reason is given without pinning its wording.
    QVERIFY2(message.length() > (QStringLiteral("Cannot import ") + broken).length() + 4,
             qPrintable(message));
    QCOMPARE(e.boxes.prompts[1].title, QStringLiteral("Import"));
    QCOMPARE(e.document().count(), 3);
    QCOMPARE(e.box()->size(), QSize(60, 50));
    // A refused import leaves the document untouched, including its undo history.
    QVERIFY(e.document().undoStack()->canUndo());
}

// A map made in the map editor comes in with what a hotspot file can hold; then the user
// learns what was left out.
void TestExchange::tiledImportNamesWhatItSkipped() {
    EditorFixture e;
    const QString path = QStringLiteral(HSE_FIXTURES_DIR "/tiled/foreign.json");
    e.files.answers << path;
    // The two OKs dismiss the missing-picture message and then the list of what was skipped.
    e.boxes.answers << MsgResult::OK << MsgResult::OK;
    e.action("mnuImport")->trigger();
    // The six hotspots and the 320-pixel width both come from the map.
    QCOMPARE(e.document().count(), 6);
    QCOMPARE(e.document().area().width, 320);
    // First that the map's picture is not there, then what was left out.
    QCOMPARE(e.boxes.prompts.size(), 2);
    QVERIFY(e.boxes.prompts[0].text.startsWith(QStringLiteral("The image art/room.png ")));
    // Each left-out item gets one line, in the order the map holds them, and each object is named
    // with its ID and layer.
    QCOMPARE(
        e.boxes.prompts[1].text,
        QStringLiteral("Imported ") + path +
            QStringLiteral(" without what a hotspot file cannot hold:\n"
                           "skipped the tile layer \"Ground\"\n"
                           "ignored the property \"id\" of \"Table\" (object 1) in the layer "
                           "\"Things\": not a whole number in -32768..32767\n"
                           "skipped the point \"Spawn\" (object 3) in the layer \"Things\"\n"
                           "skipped the polyline \"Path\" (object 4) in the layer \"Things\"\n"
                           "skipped the text \"Sign\" (object 5) in the layer \"Things\"\n"
                           "skipped the tile object \"Crate\" (object 6) in the layer \"Things\"\n"
                           "skipped the image layer \"Overlay\": the picture is the first image "
                           "layer's"));
    QCOMPARE(e.boxes.prompts[1].title, QStringLiteral("Import"));
    QCOMPARE(e.boxes.prompts[1].icon, MsgIcon::Exclamation);
}

// A map with a polygon too long for a hotspot and a layer a hotspot file cannot hold: first the
// question whether to simplify, then, the map imported, what was left out.
void TestExchange::tiledImportAsksToSimplifyThenNamesWhatItSkipped() {
    ScratchFolder dir;
    // The fixture is copied into the scratch folder so that the picture it names can be placed
    // beside it. Because of that, only the two prompts checked here appear.
    const QString path =
        dir.write(QStringLiteral("long-polygon.json"),
                  ReadFile(QStringLiteral(HSE_FIXTURES_DIR "/tiled/long-polygon.json")));
    dir.write(QStringLiteral("pond.png"), ReadFile(ImageFixture(QStringLiteral("rgb.png"))));
    EditorFixture e;
    e.files.answers << path;
    // This editor starts blank, so no save question comes first. Yes answers the simplify
    // question, and OK dismisses the list of what was skipped.
    e.boxes.answers << MsgResult::Yes << MsgResult::OK;
    e.action("mnuImport")->trigger();
    QCOMPARE(e.boxes.unexpected, 0);
    QCOMPARE(e.boxes.prompts.size(), 2);
    QCOMPARE(e.boxes.prompts[0].text,
             QStringLiteral("Simplify 1 polygon of 339 points to 100 points, within 0.6 px?"));
    QCOMPARE(e.boxes.prompts[0].buttons, MsgButtons::YesNo);
    QCOMPARE(e.boxes.prompts[1].text,
             QStringLiteral("Imported ") + path +
                 QStringLiteral(" without what a hotspot file cannot hold:\n"
                                "skipped the tile layer \"Ground\""));
    QCOMPARE(e.boxes.prompts[1].icon, MsgIcon::Exclamation);
    QCOMPARE(e.document().count(), 2);
    QCOMPARE(QString::fromStdString(Trim(e.document().hotSpots()[0].Name)), QStringLiteral("Pond"));
    // After simplifying, the polygon fits within MAX_POINTS.
    QVERIFY(e.document().hotSpots()[0].NumPoints <= MAX_POINTS);

    // No: the map is refused as a reader that does not simplify refuses it, and nothing else
    // is said.
    EditorFixture refused;
    refused.files.answers << path;
    refused.boxes.answers << MsgResult::No << MsgResult::OK;
    refused.action("mnuImport")->trigger();
    QCOMPARE(refused.boxes.prompts.size(), 2);
    QCOMPARE(refused.boxes.prompts[1].text,
             QStringLiteral("Cannot import ") + path +
                 QStringLiteral(": /layers/2/objects/0/polygon: 339 points are more than the 101 "
                                "a record holds"));
    // The refused map leaves the fresh document empty.
    QCOMPARE(refused.document().count(), 0);
}

void TestExchange::importAsksAboutUnsavedChanges() {
    EditorFixture e;
    FillExample(e);
    // The document has changes, so Import first asks whether to save them. Cancel stops the import
    // before the file dialog opens.
    e.boxes.answers << MsgResult::Cancel;
    e.action("mnuImport")->trigger();
    QCOMPARE(e.boxes.prompts.size(), 1);
    QCOMPARE(e.boxes.prompts[0].text, QStringLiteral("Do you want to save changes to ") +
                                          QString::fromStdString(e.document().filePath()) +
                                          QLatin1Char('?'));
    QCOMPARE(e.boxes.prompts[0].title, QStringLiteral("Save Previous HotSpot File?"));
    QCOMPARE(e.boxes.prompts[0].buttons, MsgButtons::YesNoCancel);
    QVERIFY(e.files.requests.isEmpty());
    // The three hotspots are kept because nothing was imported.
    QCOMPARE(e.document().count(), 3);
}

// A labelme file names its picture beside it; imported by an editor started in one folder and
// saved beside them, the hotspot file opens with its picture in an editor started in another.
void TestExchange::importedPictureFoundAfterSaveFromAnotherFolder() {
    ScratchFolder dir;
    dir.write(QStringLiteral("lab/pic800.png"), ReadFile(ImageFixture(QStringLiteral("rgb.png"))));
    const QString labelme =
        dir.write(QStringLiteral("lab/pic800.json"), LabelmeNaming("pic800.png"));
    const QString saved = dir.path(QStringLiteral("lab/doc3.HSP"));
    {
        CurrentFolder in(dir.path(QStringLiteral("one")));
        EditorFixture e;
        e.files.answers << labelme;
        e.action("mnuImport")->trigger();
        QVERIFY2(e.boxes.prompts.isEmpty(), qPrintable(e.boxes.texts().join('\n')));
        QCOMPARE(e.document().count(), 1);
        QVERIFY(!e.box()->picture().isNull());
        e.files.answers << saved;
        // Save writes to the queued path beside the picture.
        QVERIFY(e.window().Save());
    }
    // The picture name sits in a field starting at byte 15, padded after the name. It was stored
    // relative to the hotspot file, not as a path from the folder "one".
    QVERIFY(ReadFile(saved).mid(15, 256).startsWith("pic800.png "));
    CurrentFolder in(dir.path(QStringLiteral("two")));
    EditorFixture e;
    e.files.answers << saved;
    // Started in folder "two", the editor must resolve the relative picture name against the
    // hotspot file's folder.
    e.window().OpenHotSpotFile();
    QVERIFY2(e.boxes.prompts.isEmpty(), qPrintable(e.boxes.texts().join('\n')));
    QCOMPARE(e.document().count(), 1);
    QCOMPARE(e.box()->picture().size(), QSize(16, 12));
    QCOMPARE(e.label("lblImage")->toolTip(), QStringLiteral("pic800.png"));
}

// The picture of a document (named relatively by the hotspot file doc/doc3.HSP, or loaded by
// its full path with Load Image) as an exported page or JSON file names it; the editor runs in
// a folder of its own. A picture that cannot be found is named as it was given.
void TestExchange::exportNamesPictureFromWhereItLies_data() {
    QTest::addColumn<QString>("picture");  // as doc3.HSP names it; "load" for Load Image
    QTest::addColumn<QString>("lies");     // empty: nowhere
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("exportTo");
    QTest::addColumn<QString>("named");
    // From site/page, two levels up reach the scratch root, and doc/pic800.png follows, giving
    // ../../doc/pic800.png.
    QTest::newRow("page in another folder") << "pic800.png"
                                            << "doc/pic800.png"
                                            << "HTML image map"
                                            << "site/page/map"
                                            << "../../doc/pic800.png";
    QTest::newRow("page beside the hotspot file") << "pics/pic800.png"
                                                  << "doc/pics/pic800.png"
                                                  << "HTML image map"
                                                  << "doc/map"
                                                  << "pics/pic800.png";
    QTest::newRow("JSON in a folder below") << "pic800.png"
                                            << "doc/pic800.png"
                                            << "JSON"
                                            << "doc/out/map"
                                            << "../pic800.png";
    QTest::newRow("loaded picture, page beside it") << "load"
                                                    << "pics/photo.png"
                                                    << "HTML image map"
                                                    << "pics/map"
                                                    << "photo.png";
    QTest::newRow("loaded picture, JSON elsewhere") << "load"
                                                    << "pics/photo.png"
                                                    << "JSON"
                                                    << "site/map"
                                                    << "../pics/photo.png";
    // A picture that exists nowhere keeps the name the hotspot file gave.
    QTest::newRow("picture not found") << "gone.png" << QString() << "HTML image map"
                                       << "site/map"
                                       << "gone.png";
}

void TestExchange::exportNamesPictureFromWhereItLies() {
    QFETCH(QString, picture);
    QFETCH(QString, lies);
    QFETCH(QString, type);
    QFETCH(QString, exportTo);
    QFETCH(QString, named);
    ScratchFolder dir;
    // An empty "lies" column writes no picture, which makes the picture missing.
    if (!lies.isEmpty())
        dir.write(lies, ReadFile(ImageFixture(QStringLiteral("rgb.png"))));
    // The export folder is created beforehand, because exporting into a missing folder fails, as
    // the export-failure test shows.
    QVERIFY(QDir().mkpath(QFileInfo(dir.path(exportTo)).absolutePath()));
    // The editor runs from a folder of its own, so a relative name cannot resolve by chance
    // against the working folder.
    CurrentFolder in(dir.path(QStringLiteral("elsewhere")));
    EditorFixture e;
    if (picture == QLatin1String("load")) {
        e.window().LoadImageFile(dir.path(lies));
    } else {
        QByteArray bytes = hse::test::ExampleHotSpotFile();
        // Replacing as many bytes as the name has keeps the file's length. The name is written
        // into the picture field at byte 15.
        bytes.replace(15, picture.size(), picture.toLatin1());
        e.files.answers << dir.write(QStringLiteral("doc/doc3.HSP"), bytes);
        if (lies.isEmpty())
            e.boxes.answers << MsgResult::OK;  // the picture could not be shown
        e.window().OpenHotSpotFile();
    }
    QCOMPARE(e.boxes.unexpected, 0);
    QVERIFY(e.action("mnuExport")->isEnabled());
    e.files.types << type;
    e.files.answers << dir.path(exportTo);
    e.action("mnuExport")->trigger();

    // Every exportTo name lacks an extension, so the writer appends .JSON or .HTML, and the file
    // is read under that name.
    const bool json = type == QLatin1String("JSON");
    const QString text = QString::fromUtf8(
        ReadFile(dir.path(exportTo) + (json ? QStringLiteral(".JSON") : QStringLiteral(".HTML"))));
    // The JSON writer names the picture under "image", and the HTML writers name it in the img
    // tag's src.
    const QRegularExpression naming(json ? QStringLiteral("\"image\": \"([^\"]*)\"")
                                         : QStringLiteral("<img src=\"([^\"]*)\""));
    const QRegularExpressionMatch match = naming.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text.left(300)));
    QCOMPARE(match.captured(1), named);
    QCOMPARE(e.boxes.unexpected, 0);
}

// A labelme file whose shape is labelled "format", a word our JSON's files hold too: the chosen
// filter, or else the file's structure, decides the reader, whatever the names in the file say.
void TestExchange::importPicksTheReaderByFilterOrStructure_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");  // the type left chosen in the dialog
    QTest::addColumn<QString>("hotspot");
    // The shape is labelled "format", a word that also opens our JSON, so matching on words alone
    // could pick the wrong reader.
    const QString labelme = QStringLiteral(
        R"({"version": "5.2.1", "flags": {}, "shapes": [{"label": "format", "points": )"
        R"([[1, 1], [30, 1], [30, 20]], "shape_type": "polygon", "flags": {}}],)"
        R"( "imagePath": "", "imageHeight": 40, "imageWidth": 50})");
    // Our JSON names its hotspot "shapes", a key that labelme files use.
    const QString ours = QStringLiteral(
        R"({"format": "hotspots", "version": 1, "width": 50, "height": 40, "hotspots": )"
        R"([{"name": "shapes", "id": 0, "priority": 1, "enabled": true, )"
        R"("points": [[1, 1], [30, 1], [30, 20], [1, 1]]}]})");
    // A row with the HTML image map type stands for nothing chosen, leaving the file's structure
    // to decide.
    const QString page = QStringLiteral("HTML image map");  // the first, where nothing is chosen
    QTest::newRow("labelme, chosen") << "a.json" << labelme << "labelme"
                                     << "format";
    QTest::newRow("labelme, a type that hides it") << "a.json" << labelme << page << "format";
    QTest::newRow("labelme, no telling extension") << "a.txt" << labelme << page << "format";
    QTest::newRow("our JSON named shapes, a type that hides it")
        << "b.json" << ours << page << "shapes";
    QTest::newRow("our JSON, chosen") << "b.json" << ours << "JSON"
                                      << "shapes";
    // A bare map fragment in a .txt file is recognised as an HTML page by its structure.
    QTest::newRow("a page without a telling extension")
        << "c.txt"
        << "<map name=m><area shape=rect coords='1,1,30,20' alt='page'></map>" << page << "page";
}

void TestExchange::importPicksTheReaderByFilterOrStructure() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, type);
    QFETCH(QString, hotspot);
    ScratchFolder dir;
    const QString path = dir.write(name, text.toUtf8());
    EditorFixture e;
    e.files.answers << path;
    e.files.types << type;
    e.action("mnuImport")->trigger();
    // The fresh editor asks nothing before importing, so any prompt is a failure. value(0) yields
    // an empty text when there is none.
    QVERIFY2(e.boxes.prompts.isEmpty(), qPrintable(e.boxes.prompts.value(0).text));
    QCOMPARE(e.document().count(), 1);
    // The imported hotspot's name shows which reader was used.
    QCOMPARE(QString::fromStdString(Trim(e.document().hotSpots()[0].Name)), hotspot);
}

// Files whose polygons have more points than a hotspot holds (340 for the longest): Import asks
// whether to simplify them. Yes brings them in within the record, as the reader simplifies them,
// and a save writes that; No refuses the file with the message a reader that does not simplify
// gives, and the document stays as it was.
void TestExchange::importOffersToSimplifyLongPolygons_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("picture");  // the one it names
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("refusal");  // after the file's name
    QTest::addColumn<QStringList>("names");
    const QString html = QStringLiteral("html/long-polygons.html"),
                  json = QStringLiteral("json/long-polygon.json"),
                  labelme = QStringLiteral("labelme/long-polygon.json");
    // For the page, three polygons are too long, and the question gives the longest, 340 points.
    const QString three =
        QStringLiteral("Simplify 3 polygons of up to 340 points to 100 points, within 0.5 px?");
    const QString pageRefusal =
        QStringLiteral("line 7, <area> 1: 340 points are more than the 101 a record holds");
    // A labelme polygon may have only 100 points, because the record also stores the closing copy
    // of the first point. The other readers allow 101.
    const QString labelmeRefusal = QStringLiteral(
        "/shapes/0: 340 points are more than the 100 a record holds with its closing copy of "
        "the first");
    QTest::newRow("page: Yes") << html << "plan.png"
                               << "HTML image map"
                               << "Yes" << three << pageRefusal
                               << QStringList{"Field", "Gate", "Lake", "Wood"};
    QTest::newRow("page: No") << html << "plan.png"
                              << "HTML image map"
                              << "No" << three << pageRefusal << QStringList{};
    QTest::newRow("JSON: Yes") << json << "pond.png"
                               << "JSON"
                               << "Yes"
                               << "Simplify 1 polygon of 340 points to 100 points, within 0.6 px?"
                               << "/hotspots/0/points: 340 points are more than the 101 a record "
                                  "holds"
                               << QStringList{"Pond", "Duck"};
    QTest::newRow("JSON: No") << json << "pond.png"
                              << "JSON"
                              << "No"
                              << "Simplify 1 polygon of 340 points to 100 points, within 0.6 px?"
                              << "/hotspots/0/points: 340 points are more than the 101 a record "
                                 "holds"
                              << QStringList{};
    QTest::newRow("labelme: Yes") << labelme << "leaf.png"
                                  << "labelme"
                                  << "Yes"
                                  << "Simplify 1 polygon of 340 points to 100 points, within "
                                     "0.5 px?"
                                  << labelmeRefusal << QStringList{"leaf", "stem"};
    QTest::newRow("labelme: No") << labelme << "leaf.png"
                                 << "labelme"
                                 << "No"
                                 << "Simplify 1 polygon of 340 points to 100 points, within "
                                    "0.5 px?"
                                 << labelmeRefusal << QStringList{};
}

void TestExchange::importOffersToSimplifyLongPolygons() {
    QFETCH(QString, fixture);
    QFETCH(QString, picture);
    QFETCH(QString, type);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QString, refusal);
    QFETCH(QStringList, names);
    ScratchFolder dir;
    const QByteArray text = ReadFile(QStringLiteral(HSE_FIXTURES_DIR "/") + fixture);
    const QString path = dir.write(QFileInfo(fixture).fileName(), text);
    // The picture the file names, beside it.
    dir.write(picture, ReadFile(ImageFixture(QStringLiteral("rgb.png"))));
    EditorFixture e;
    FillExample(e);
    // The first answer declines to save the example's changes. The second answers the simplify
    // question. An extra OK is queued only for No, to dismiss the refusal.
    e.boxes.answers << MsgResult::No << Answer(answer);  // no save of the changes first
    if (answer == QLatin1String("No"))
        e.boxes.answers << MsgResult::OK;
    e.files.answers << path;
    e.files.types << type;
    e.action("mnuImport")->trigger();

    QCOMPARE(e.boxes.unexpected, 0);
    // At least two prompts are required before prompts[1] is read.
    QVERIFY2(e.boxes.prompts.size() >= 2, qPrintable(e.boxes.texts().join('\n')));
    const auto& asked = e.boxes.prompts[1];
    QCOMPARE(asked.text, question);
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    QCOMPARE(asked.icon, MsgIcon::Question);
    QCOMPARE(asked.title, QStringLiteral("Import"));
    // On No, the document keeps its three hotspots, its 60 x 50 area and its undo history.
    if (answer == QLatin1String("No")) {
        QCOMPARE(e.boxes.prompts.size(), 3);
        QCOMPARE(e.boxes.prompts[2].text,
                 QStringLiteral("Cannot import ") + path + QStringLiteral(": ") + refusal);
        QCOMPARE(e.boxes.prompts[2].icon, MsgIcon::Exclamation);
        QCOMPARE(e.boxes.prompts[2].title, QStringLiteral("Import"));
        QCOMPARE(e.document().count(), 3);
        QCOMPARE(e.box()->size(), QSize(60, 50));
        QVERIFY(e.document().undoStack()->canUndo());
        return;
    }
    QCOMPARE(e.boxes.prompts.size(), 2);
    QStringList read;
    for (const HotSpotType& h : e.document().hotSpots()) {
        read << QString::fromStdString(Trim(h.Name));
        // Every imported polygon must fit in a record after simplifying.
        QVERIFY(h.NumPoints <= MAX_POINTS + 1);
    }
    QCOMPARE(read, names);
    QVERIFY(e.document().isModified());
    QCOMPARE(e.document().filePath(), std::string("Unknown.hsp"));

    // The saved file holds what the reader made of the file, simplified.
    HotSpotDocument simplified;
    SimplifiedPolygons listed;
    // The dialog's type becomes a format name: "html" for the image map, otherwise the lower-cased
    // type, such as "json" or "labelme".
    QVERIFY(ReadExchangeFormat(*ExchangeFormatNamed(type == QLatin1String("HTML image map")
                                                        ? "html"
                                                        : type.toLower().toStdString()),
                               std::string_view(text.constData(), std::size_t(text.size())),
                               simplified, {.simplified = &listed})
                .ok());
    std::vector<int> errors;
    const std::string expected = HotSpotFileBytes(simplified, errors);
    // Building the bytes must report no errors, or the expected file would not be complete.
    QVERIFY(errors.empty());
    const QString saved = dir.path(QStringLiteral("saved.hsp"));
    e.files.answers << saved;
    QVERIFY(e.window().Save());
    QCOMPARE(ReadFile(saved), QByteArray::fromStdString(expected));
}

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
