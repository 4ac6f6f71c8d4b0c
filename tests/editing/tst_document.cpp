#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/NumberText.h"
#include "editing/Document.h"
#include "editing/HotSpotCommands.h"

using namespace hse;

namespace {

HotSpotType Spot(const char* name, int id, int left = 10) {
    HotSpotType h;
    h.Name = name;
    h.ID = int16_t(id);
    h.Priority = int16_t(1 + id % 100);
    h.Enabled = 1;
    h.NumPoints = 4;
    h.Points[0] = {left, 10};
    h.Points[1] = {left + 20, 10};
    h.Points[2] = {left + 10, 30};
    h.Points[3] = h.Points[0];
    return h;
}

QByteArray Saved(Document& doc, const QString& path) {
    doc.setFilePath(path.toStdString());
    const SaveOutcome outcome = doc.save();
    if (!outcome.written || !outcome.errors.empty())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList Names(const Document& doc) {
    QStringList names;
    for (const HotSpotType& h : doc.hotSpots())
        names << QString::fromStdString(Trim(h.Name));
    return names;
}

}  // namespace

// The document: every table change one undo step, Modified from the stack's clean state and
// the document's own flag, merging of drags and nudges.
class TestDocument : public QObject {
    Q_OBJECT

private slots:
    void undoAllAndRedoAllGiveTheSameBytes();
    void stepTexts();
    void modifiedFollowsTheSavedStep();
    void modifiedWithoutATableChange();
    void newHistoryKeepsModified();
    void nudgesMerge();
    void changesOfOtherKindsOrHotSpotsDoNotMerge();
    void undoOfDeleteRestoresTheExactPlace();
    void signalsOfAStep();
};

void TestDocument::undoAllAndRedoAllGiveTheSameBytes() {
    QTemporaryDir dir;
    Document doc;
    doc.setArea({200, 100});
    doc.setImagePath(std::string(256, ' '));
    for (int i = 0; i < 5; ++i)
        doc.addHotSpot(Spot(qPrintable(QStringLiteral("s%1").arg(i)), i, 10 * i));
    doc.resetHistory();  // as after an Open of this table
    const QByteArray start = Saved(doc, dir.filePath(QStringLiteral("start.hsp")));
    QVERIFY(!start.isEmpty());

    HotSpotType renamed = doc.hotSpot(4);
    renamed.Name = "a first";
    doc.changeHotSpot(4, renamed);
    doc.deleteHotSpot(2);
    doc.addHotSpot(Spot("s1", 7));  // an equal name goes after its equal
    HotSpotType moved = doc.hotSpot(1);
    moved.Points[1] = {99, 99};
    doc.changeHotSpot(1, moved);
    doc.clearHotSpots();
    doc.addHotSpot(Spot("lone", 0));
    const int steps = doc.undoStack()->count();
    QCOMPARE(steps, 6);
    const QByteArray end = Saved(doc, dir.filePath(QStringLiteral("end.hsp")));

    while (doc.undoStack()->canUndo())
        doc.undoStack()->undo();
    QCOMPARE(Saved(doc, dir.filePath(QStringLiteral("undone.hsp"))), start);
    while (doc.undoStack()->canRedo())
        doc.undoStack()->redo();
    QCOMPARE(Saved(doc, dir.filePath(QStringLiteral("redone.hsp"))), end);
}

void TestDocument::stepTexts() {
    Document doc;
    doc.addHotSpot(Spot("Cup", 0));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Create Hotspot \u201CCup\u201D"));
    doc.addHotSpot(Spot("  Lake  ", 1));  // a leading blank sorts first
    doc.deleteHotSpot(0);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Delete Hotspot \u201CLake\u201D"));
    doc.undoStack()->undo();
    QCOMPARE(doc.undoStack()->redoText(), QStringLiteral("Delete Hotspot \u201CLake\u201D"));
    HotSpotType h = doc.hotSpot(0);
    h.Name = "Tom & Jerry";
    doc.changeHotSpot(0, h);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Change Hotspot \u201CTom & Jerry\u201D"));
    // Points alone: all by the same amount is a move, otherwise a reshape.
    HotSpotType moved = doc.hotSpot(0);
    for (int i = 0; i < moved.NumPoints; ++i)
        moved.Points[i].X += 3;
    doc.changeHotSpot(0, moved);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Move Hotspot \u201CCup\u201D"));
    HotSpotType reshaped = doc.hotSpot(0);
    reshaped.Points[1].Y += 1;
    doc.changeHotSpot(0, reshaped);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Reshape Hotspot \u201CCup\u201D"));
    doc.addHotSpot(Spot("Tom & Jerry copy", 2), Document::Addition::Duplicate);
    QCOMPARE(doc.undoStack()->undoText(),
             QStringLiteral("Duplicate Hotspot \u201CTom & Jerry copy\u201D"));
}

void TestDocument::modifiedFollowsTheSavedStep() {
    QTemporaryDir dir;
    Document doc;
    QVERIFY(!doc.isModified());
    doc.addHotSpot(Spot("a", 0));
    doc.addHotSpot(Spot("b", 1));
    QVERIFY(doc.isModified());
    QVERIFY(!Saved(doc, dir.filePath(QStringLiteral("x.hsp"))).isEmpty());
    QVERIFY(!doc.isModified());
    doc.addHotSpot(Spot("c", 2));
    QVERIFY(doc.isModified());
    doc.undoStack()->undo();  // back to what was saved
    QVERIFY(!doc.isModified());
    doc.undoStack()->undo();  // past it
    QVERIFY(doc.isModified());
    doc.undoStack()->redo();
    QVERIFY(!doc.isModified());
}

void TestDocument::modifiedWithoutATableChange() {
    QTemporaryDir dir;
    Document doc;
    doc.setModified(true);  // a new picture, say
    QVERIFY(doc.isModified());
    doc.addHotSpot(Spot("a", 0));
    doc.undoStack()->undo();
    QVERIFY(doc.isModified());  // the picture is still new
    QVERIFY(!Saved(doc, dir.filePath(QStringLiteral("x.hsp"))).isEmpty());
    QVERIFY(!doc.isModified());
    doc.undoStack()->redo();
    QVERIFY(doc.isModified());
}

void TestDocument::newHistoryKeepsModified() {
    Document doc;
    doc.addHotSpot(Spot("a", 0));
    doc.resetHistory();
    QVERIFY(doc.isModified());
    QVERIFY(!doc.undoStack()->canUndo());
    doc.setModified(false);
    doc.resetHistory();
    QVERIFY(!doc.isModified());
    QCOMPARE(doc.count(), 1);
}

void TestDocument::nudgesMerge() {
    Document doc;
    doc.addHotSpot(Spot("a", 0));
    doc.addHotSpot(Spot("b", 1));
    const HotSpotType original = doc.hotSpot(1);
    HotSpotType h = original;
    for (int i = 0; i < 5; ++i) {
        for (int p = 0; p < h.NumPoints; ++p)
            h.Points[p].X += 1;
        doc.changeHotSpot(1, h, Document::Merge::Nudge);
    }
    QCOMPARE(doc.undoStack()->count(), 3);
    QCOMPARE(doc.hotSpot(1).Points[0].X, original.Points[0].X + 5);
    doc.undoStack()->undo();
    QCOMPARE(doc.hotSpot(1), original);
    doc.undoStack()->redo();
    QCOMPARE(doc.hotSpot(1), h);

    // A rename within a drag moves the entry; the merged step still finds it.
    HotSpotType d = doc.hotSpot(0);
    d.Points[0] = {1, 1};
    doc.changeHotSpot(0, d, Document::Merge::Drag);
    d.Name = "c";
    doc.changeHotSpot(0, d, Document::Merge::Drag);
    d.Points[0] = {2, 2};
    doc.changeHotSpot(1, d, Document::Merge::Drag);
    QCOMPARE(doc.undoStack()->count(), 4);
    QCOMPARE(Names(doc), (QStringList{"b", "c"}));
    doc.undoStack()->undo();
    QCOMPARE(Names(doc), (QStringList{"a", "b"}));
    QCOMPARE(doc.hotSpot(0).Points[0], (HSPoint{10, 10}));
}

void TestDocument::changesOfOtherKindsOrHotSpotsDoNotMerge() {
    Document doc;
    doc.addHotSpot(Spot("a", 0));
    doc.addHotSpot(Spot("b", 1));
    HotSpotType a = doc.hotSpot(0), b = doc.hotSpot(1);
    a.Priority = 9;
    b.Priority = 9;
    doc.changeHotSpot(0, a, Document::Merge::Nudge);
    doc.changeHotSpot(1, b, Document::Merge::Nudge);  // another hotspot
    doc.changeHotSpot(1, b, Document::Merge::Drag);   // another kind
    doc.changeHotSpot(1, b);                          // never
    doc.changeHotSpot(1, b);
    QCOMPARE(doc.undoStack()->count(), 7);
}

void TestDocument::undoOfDeleteRestoresTheExactPlace() {
    Document doc;
    for (int i = 0; i < 3; ++i)
        doc.addHotSpot(Spot("same", i));
    doc.deleteHotSpot(0);
    doc.undoStack()->undo();
    QCOMPARE(doc.hotSpot(0).ID, int16_t(0));
    QCOMPARE(doc.hotSpot(1).ID, int16_t(1));
    QCOMPARE(doc.hotSpot(2).ID, int16_t(2));
}

void TestDocument::signalsOfAStep() {
    Document doc;
    QSignalSpy table(&doc, &Document::tableChanged);
    QSignalSpy modified(&doc, &Document::modifiedChanged);
    QSignalSpy stepped(&doc, &Document::historyStepped);
    QSignalSpy area(&doc, &Document::areaChanged);
    doc.addHotSpot(Spot("a", 0));
    QCOMPARE(table.count(), 1);
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.at(0).at(0).toBool(), true);
    QCOMPARE(stepped.count(), 0);  // a push is not a step through the history
    doc.undoStack()->undo();
    QCOMPARE(table.count(), 2);
    QCOMPARE(stepped.count(), 1);
    QCOMPARE(modified.count(), 2);
    doc.setArea({85, 32});  // the size it has
    QCOMPARE(area.count(), 0);
    doc.setArea({40, 30});
    QCOMPARE(area.count(), 1);
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
