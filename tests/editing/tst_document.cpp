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
    void keysStayWithTheirHotSpots();
    void preciseSignals_data();
    void preciseSignals();
    void undoAndRedoGiveBackTheSelection();
    void stepsOfSeveralHotSpots();
    void groupChangesAreOneStepAndMerge();
    void severalChangesAreOneStep();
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
    QCOMPARE(doc.undoStack()->undoText(),
             QStringLiteral("Rename Hotspot \u201CLake\u201D to \u201CTom & Jerry\u201D"));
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

// Keys survive renames that move entries, deletes taken back and whole-table steps; a table
// read afresh gets new ones.
void TestDocument::keysStayWithTheirHotSpots() {
    Document doc;
    const HotSpotKey a = doc.addHotSpot(Spot("a", 0));
    const HotSpotKey b = doc.addHotSpot(Spot("b", 1));
    const HotSpotKey c = doc.addHotSpot(Spot("c", 2));
    QVERIFY(a != b && b != c && a != c);
    QCOMPARE(doc.indexOf(a), 0);
    QCOMPARE(doc.keyAt(2), c);

    HotSpotType renamed = doc.hotSpot(a);
    renamed.Name = "z";  // moves to the end
    doc.changeHotSpot(a, renamed);
    QCOMPARE(Names(doc), (QStringList{"b", "c", "z"}));
    QCOMPARE(doc.indexOf(a), 2);
    QCOMPARE(doc.indexOf(b), 0);
    QCOMPARE(doc.indexOf(c), 1);

    doc.deleteHotSpot(b);
    QCOMPARE(doc.indexOf(b), -1);
    QCOMPARE(doc.indexOf(c), 0);
    QUndoStack* stack = doc.undoStack();
    stack->undo();  // b back
    QCOMPARE(doc.indexOf(b), 0);
    stack->undo();  // the rename taken back
    QCOMPARE(Names(doc), (QStringList{"a", "b", "c"}));
    QCOMPARE(doc.keyAt(0), a);
    QCOMPARE(doc.keyAt(1), b);
    QCOMPARE(doc.keyAt(2), c);

    doc.clearHotSpots();
    QCOMPARE(doc.indexOf(a), -1);
    stack->undo();
    QCOMPARE(doc.indexOf(a), 0);
    QCOMPARE(doc.indexOf(c), 2);
    stack->undo();
    stack->undo();  // c and b gone
    QCOMPARE(doc.indexOf(b), -1);
    stack->redo();  // b back under its key
    QCOMPARE(doc.indexOf(b), 1);

    // Whole documents read in: fresh keys; the old ones name nothing.
    HotSpotDocument other;
    AddHotSpot(other, Spot("a", 0));
    doc.replaceContent(other);
    QCOMPARE(doc.indexOf(a), -1);
    QVERIFY(doc.keyAt(0) != HotSpotKey::NoHotSpot);
    QVERIFY(doc.keyAt(0) != a && doc.keyAt(0) != b && doc.keyAt(0) != c);
}

// One recorded signal, as text: "added 1", "changed 2 name|place", "moved 2 0>2", ...
struct SignalLog : QObject {
    QStringList lines;
    QHash<HotSpotKey, QString> names;  // key → the name the test gave it

    explicit SignalLog(Document& doc) {
        connect(&doc, &Document::hotSpotAdded, this,
                [this](HotSpotKey k) { lines << QStringLiteral("added ") + names.value(k); });
        connect(&doc, &Document::hotSpotRemoved, this, [this](HotSpotKey k, int at) {
            lines << QStringLiteral("removed %1 at %2").arg(names.value(k)).arg(at);
        });
        connect(&doc, &Document::hotSpotMoved, this, [this](HotSpotKey k, int from, int to) {
            lines << QStringLiteral("moved %1 %2>%3").arg(names.value(k)).arg(from).arg(to);
        });
        connect(&doc, &Document::hotSpotChanged, this, [this](HotSpotKey k, HotSpotChanges w) {
            QStringList what;
            const std::pair<HotSpotChange, const char*> flags[] = {
                {HotSpotChange::Name, "name"},         {HotSpotChange::Id, "id"},
                {HotSpotChange::Priority, "priority"}, {HotSpotChange::Enabled, "enabled"},
                {HotSpotChange::Points, "points"},     {HotSpotChange::Place, "place"}};
            for (const auto& [flag, text] : flags)
                if (w & flag)
                    what << QString::fromLatin1(text);
            lines << QStringLiteral("changed ") + names.value(k) + QLatin1Char(' ') +
                         what.join(QLatin1Char('|'));
        });
        connect(&doc, &Document::hotSpotsReset, this, [this] { lines << QStringLiteral("reset"); });
    }
};

void TestDocument::preciseSignals_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<QStringList>("undone");
    // The table is a, b, c; every step is on b unless it says otherwise.
    QTest::newRow("create") << "create" << QStringList{"added new"}
                            << QStringList{"removed new at 3"};
    QTest::newRow("delete") << "delete" << QStringList{"removed b at 1"} << QStringList{"added b"};
    QTest::newRow("priority") << "priority" << QStringList{"changed b priority"}
                              << QStringList{"changed b priority"};
    QTest::newRow("points") << "points" << QStringList{"changed b points"}
                            << QStringList{"changed b points"};
    QTest::newRow("rename in place")
        << "rename bb" << QStringList{"changed b name"} << QStringList{"changed b name"};
    QTest::newRow("rename that moves")
        << "rename z" << QStringList{"moved b 1>2", "changed b name|place"}
        << QStringList{"moved b 2>1", "changed b name|place"};
    QTest::newRow("id and enabled") << "id enabled" << QStringList{"changed b id|enabled"}
                                    << QStringList{"changed b id|enabled"};
    QTest::newRow("remove all") << "clear" << QStringList{"reset"} << QStringList{"reset"};
}

void TestDocument::preciseSignals() {
    QFETCH(QString, step);
    QFETCH(QStringList, done);
    QFETCH(QStringList, undone);
    Document doc;
    SignalLog log(doc);
    log.names[doc.addHotSpot(Spot("a", 0))] = "a";
    const HotSpotKey b = doc.addHotSpot(Spot("b", 1));
    log.names[b] = "b";
    log.names[doc.addHotSpot(Spot("c", 2))] = "c";
    log.lines.clear();
    QSignalSpy table(&doc, &Document::tableChanged);

    HotSpotType h = doc.hotSpot(b);
    if (step == "create") {
        // Named before the step, so its key is known by the time the signal comes.
        const HotSpotKey next = HotSpotKey(std::uint32_t(doc.keyAt(2)) + 1);
        log.names[next] = "new";
        QCOMPARE(doc.addHotSpot(Spot("d", 3)), next);
    } else if (step == "delete") {
        doc.deleteHotSpot(b);
    } else if (step == "clear") {
        doc.clearHotSpots();
    } else {
        if (step == "priority")
            h.Priority = 50;
        else if (step == "points")
            h.Points[1].X += 3;
        else if (step.startsWith("rename "))
            h.Name = step.mid(7).toStdString();
        else {
            h.ID = 9;
            h.Enabled = 0;
        }
        doc.changeHotSpot(b, h);
    }
    QCOMPARE(log.lines, done);
    QCOMPARE(table.count(), 1);
    log.lines.clear();
    doc.undoStack()->undo();
    QCOMPARE(log.lines, undone);
    QCOMPARE(table.count(), 2);
    QCOMPARE(Names(doc), (QStringList{"a", "b", "c"}));
}

// The selection is part of each step: undo gives back the one from before it, redo the one
// the step left, and a hotspot that leaves the table leaves the selection.
void TestDocument::undoAndRedoGiveBackTheSelection() {
    Document doc;
    QSignalSpy selection(&doc, &Document::selectionChanged);
    const HotSpotKey a = doc.addHotSpot(Spot("a", 0));
    const HotSpotKey b = doc.addHotSpot(Spot("b", 1));
    doc.setSelection({a, HotSpotKey(999)});  // a key not in the table is dropped
    QCOMPARE(doc.selection(), HotSpotKeys{a});
    QCOMPARE(selection.count(), 1);
    doc.setSelection({a});
    QCOMPARE(selection.count(), 1);  // no change, no signal

    doc.deleteHotSpot(a);
    QCOMPARE(doc.selection(), HotSpotKeys{});
    // A copy selected after its step, as Duplicate does.
    const HotSpotKey copy = doc.addHotSpot(Spot("b copy", 2));
    doc.setSelection({copy});
    doc.setSelection({copy, b});  // widened after the step: that is what redo gives back

    QUndoStack* stack = doc.undoStack();
    stack->undo();  // the copy goes; the selection before it was empty
    QCOMPARE(doc.selection(), HotSpotKeys{});
    stack->undo();  // a comes back, selected as it was
    QCOMPARE(doc.selection(), HotSpotKeys{a});
    stack->redo();
    QCOMPARE(doc.selection(), HotSpotKeys{});
    stack->redo();
    QCOMPARE(doc.selection(), (HotSpotKeys{copy, b}));

    doc.replaceContent(HotSpotDocument());
    QCOMPARE(doc.selection(), HotSpotKeys{});
}

// A paste and a cut: several hotspots, one step of the given name, however many they are.
void TestDocument::stepsOfSeveralHotSpots() {
    Document doc;
    QSignalSpy stepped(&doc, &Document::historyStepped);
    QSignalSpy modified(&doc, &Document::modifiedChanged);
    const HotSpotKey before = doc.addHotSpot(Spot("m", 0));
    const std::vector<HotSpotKey> keys =
        doc.addHotSpots({Spot("z", 1), Spot("a", 2)}, QStringLiteral("Paste 2 Hotspots"));
    QCOMPARE(keys.size(), std::size_t(2));
    QCOMPARE(doc.indexOf(keys[0]), 2);  // in the order given, each at its place by name
    QCOMPARE(doc.indexOf(keys[1]), 0);
    QCOMPARE(doc.undoStack()->count(), 2);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Paste 2 Hotspots"));
    QCOMPARE(stepped.count(), 0);  // pushes, not steps through the history
    QCOMPARE(modified.count(), 1);
    QVERIFY(doc.addHotSpots({}, QStringLiteral("Paste 0 Hotspots")).empty());
    QCOMPARE(doc.undoStack()->count(), 2);

    doc.setSelection({keys[0]});
    doc.deleteHotSpots({keys[0], HotSpotKey(999)}, QStringLiteral("Cut Hotspot \u201Cz\u201D"));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Cut Hotspot \u201Cz\u201D"));
    QCOMPARE(doc.count(), 2);
    doc.deleteHotSpots({HotSpotKey(999)}, QStringLiteral("Cut nothing"));
    QCOMPARE(doc.undoStack()->count(), 3);
    doc.undoStack()->undo();
    QVERIFY(doc.contains(keys[0]));
    QCOMPARE(doc.selection(), HotSpotKeys{keys[0]});
    doc.undoStack()->undo();
    QCOMPARE(doc.count(), 1);
    QVERIFY(doc.contains(before));
}

// A change of several hotspots is one step: each announced by key, the table once; drags
// of the same hotspots merge, and a cancelled drag leaves no step.
void TestDocument::groupChangesAreOneStepAndMerge() {
    Document doc;
    const HotSpotKey a = doc.addHotSpot(Spot("a", 0, 10));
    const HotSpotKey b = doc.addHotSpot(Spot("b", 1, 30));
    const HotSpotKey c = doc.addHotSpot(Spot("c", 2, 50));
    QUndoStack* stack = doc.undoStack();
    const int steps = stack->count();
    auto moved = [&](HotSpotKey key, int by) {
        HotSpotType h = doc.hotSpot(key);
        for (int i = 0; i < h.NumPoints; ++i)
            h.Points[i].X += by;
        return Document::Change{key, h};
    };
    const int ax = doc.hotSpot(a).Points[0].X, bx = doc.hotSpot(b).Points[0].X;
    QSignalSpy changed(&doc, &Document::hotSpotChanged);
    QSignalSpy table(&doc, &Document::tableChanged);
    doc.setSelection({a, b});
    doc.changeHotSpots({moved(a, 1), moved(b, 1)}, QStringLiteral("Move 2 Hotspots"),
                       Document::Merge::Drag);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(table.count(), 1);
    doc.changeHotSpots({moved(a, 1), moved(b, 1)}, QStringLiteral("Move 2 Hotspots"),
                       Document::Merge::Drag);
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Move 2 Hotspots"));
    // Other hotspots make a step of their own, and so does the end of the run.
    doc.changeHotSpots({moved(a, 1), moved(c, 1)}, QStringLiteral("Move 2 Hotspots"),
                       Document::Merge::Drag);
    QCOMPARE(stack->count(), steps + 2);
    stack->undo();
    doc.endMerge();
    doc.changeHotSpots({moved(a, 1), moved(b, 1)}, QStringLiteral("Move 2 Hotspots"),
                       Document::Merge::Drag);
    QCOMPARE(stack->count(), steps + 2);
    stack->undo();
    stack->undo();
    QCOMPARE(doc.hotSpot(a).Points[0].X, ax);
    QCOMPARE(doc.hotSpot(b).Points[0].X, bx);
    QCOMPARE(doc.selection(), (HotSpotKeys{a, b}));
    // A drag taken back leaves the history as it was.
    const std::vector<Document::Change> start{{a, doc.hotSpot(a)}, {b, doc.hotSpot(b)}};
    const int before = stack->index();
    doc.changeHotSpots({moved(a, 4), moved(b, 4)}, QStringLiteral("Move 2 Hotspots"),
                       Document::Merge::Drag);
    doc.cancelDrag(start);
    QCOMPARE(stack->index(), before);
    QCOMPARE(stack->count(), before);
    QCOMPARE(doc.hotSpot(a).Points[0].X, ax);
    // One change alone is the step of one hotspot.
    doc.changeHotSpots({moved(c, 2)}, QStringLiteral("Move 1 Hotspots"));
    QCOMPARE(stack->undoText(), QStringLiteral("Move Hotspot \u201Cc\u201D"));
}

void TestDocument::severalChangesAreOneStep() {
    Document doc;
    doc.setArea({200, 100});
    const HotSpotKey a = doc.addHotSpot(Spot("a", 0));
    const HotSpotKey b = doc.addHotSpot(Spot("b", 1));
    const HotSpotKey c = doc.addHotSpot(Spot("c", 2));
    doc.deleteHotSpot(c);
    const std::vector<HotSpotType> before = doc.hotSpots();
    QUndoStack* stack = doc.undoStack();
    const int steps = stack->count();
    QSignalSpy changed(&doc, &Document::hotSpotChanged);
    HotSpotType na = doc.hotSpot(a), nb = doc.hotSpot(b);
    na.Priority = nb.Priority = 9;
    // A key no longer in the table is left out.
    doc.changeHotSpots({{a, na}, {b, nb}, {c, Spot("c", 2)}}, QStringLiteral("Nine"));
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Nine"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(doc.hotSpot(a).Priority, int16_t(9));
    QCOMPARE(doc.hotSpot(b).Priority, int16_t(9));
    stack->undo();
    QCOMPARE(doc.hotSpots(), before);
    stack->redo();
    QCOMPARE(doc.hotSpot(b).Priority, int16_t(9));
    // One change is the step changeHotSpot makes, with its own text.
    na.Priority = 4;
    doc.changeHotSpots({{a, na}}, QStringLiteral("Unused"));
    QCOMPARE(stack->count(), steps + 2);
    QCOMPARE(stack->text(stack->count() - 1), StepText("Change", "a"));
    doc.changeHotSpots({}, QStringLiteral("Nothing"));
    QCOMPARE(stack->count(), steps + 2);
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
