/*
 * Exercises the operations on a HotSpotDocument's table of hotspots. AddHotSpot keeps entries
 * sorted by upper-cased, blank-padded name, places a new entry after any equal names, stores the
 * name padded or cut to 32 characters and returns the index it chose; ChangeHotSpot re-places a
 * changed entry the same way. DeleteHotSpot, RestoreHotSpot and MoveHotSpot work at given indexes,
 * so a delete then a restore at that index, or a move back with the entry handed out, gives the
 * first table again. NextFreeID picks the lowest unused non-negative ID, and the tests track which
 * operations set Modified.
 */
#include <QByteArray>
#include <QList>
#include <QTest>

#include <string>

#include "core/HotSpotTable.h"
#include "core/NumberText.h"

using namespace hse;

namespace {

// Priority and Enabled are 1 and there are no points, so records differ only by name and ID.
HotSpotType Spot(const std::string& name, int id = 0) {
    HotSpotType h;
    h.Name = name;
    h.ID = int16_t(id);
    h.Priority = 1;
    h.Enabled = 1;
    return h;
}

// Stored names carry blank padding, so they are trimmed before being compared with the names the
// tests passed in.
QList<QByteArray> TrimmedNames(const HotSpotDocument& doc) {
    QList<QByteArray> names;
    for (const HotSpotType& h : doc.HotSpots)
        names << QByteArray::fromStdString(Trim(h.Name));
    return names;
}

// A table of these names, in name order, with IDs 0, 1, ... in the order given.
HotSpotDocument Table(const QList<QByteArray>& names) {
    HotSpotDocument doc;
    int id = 0;
    for (const QByteArray& n : names)
        AddHotSpot(doc, Spot(n.toStdString(), id++));
    // Clearing the flag the adds set lets each test see whether the operation under test sets it
    // again.
    doc.Modified = false;
    return doc;
}

// IDs in table order show where entries with equal names ended up.
QList<int> Ids(const HotSpotDocument& doc) {
    QList<int> ids;
    for (const HotSpotType& h : doc.HotSpots)
        ids << h.ID;
    return ids;
}

}  // namespace

// The hotspot table: name order, insertion and removal, and the choice of new IDs.
class TestHotSpotTable : public QObject {
    Q_OBJECT

private slots:
    void nameOrder_data();
    void nameOrder();
    void equalNamesKeepInsertionOrder();
    void addStoresAFixedWidthCopy_data();
    void addStoresAFixedWidthCopy();
    void deleteClosesTheGap();
    void deleteLastEntry();
    void deleteOutsideTheTableDoesNothing_data();
    void deleteOutsideTheTableDoesNothing();
    void clearKeepsModified_data();
    void clearKeepsModified();
    void nextFreeID_data();
    void nextFreeID();
    void nextFreeIDReusesDeletedIDs();
    void nextFreeIDOnALargeTable();
    void addReturnsItsPlace_data();
    void addReturnsItsPlace();
    void deleteAndRestoreGiveBackTheSameTable();
    void change_data();
    void change();
    void changeOutsideTheTable();
    void move_data();
    void move();
    void takeEmptiesAndKeepsModified();
    void setAreaReturnsThePreviousSize();
};

void TestHotSpotTable::nameOrder_data() {
    QTest::addColumn<QList<QByteArray>>("added");
    QTest::addColumn<QList<QByteArray>>("expected");

    using L = QList<QByteArray>;
    QTest::newRow("case is ignored") << L{"beta", "Alpha", "gamma"} << L{"Alpha", "beta", "gamma"};
    QTest::newRow("first goes to index 0") << L{"b", "c", "a"} << L{"a", "b", "c"};
    QTest::newRow("last stays at the end") << L{"a", "b", "z"} << L{"a", "b", "z"};
    QTest::newRow("reverse order") << L{"d", "c", "b", "a"} << L{"a", "b", "c", "d"};
    // Upper-cased, "B" (0x42) sorts before "_A" (0x5F); compared as typed, "_a" would win.
    QTest::newRow("upper-cased before comparing") << L{"_a", "b"} << L{"b", "_a"};
    // The padding takes part: a tab sorts before the blank that pads "A".
    QTest::newRow("full padded names compared") << L{"A", "A\t"} << L{"A\t", "A"};
    // Padded, "Door" has a blank where "Doors" has "S", and the blank is lower.
    QTest::newRow("prefix sorts first") << L{"Doors", "Door"} << L{"Door", "Doors"};
    // Once upper-cased, "Z", "É" and "Ω" fall in code-point order, so Zeta comes first and the
    // Greek name last.
    QTest::newRow("code points beyond ASCII")
        << L{"Ωmega", "émile", "Zeta"} << L{"Zeta", "émile", "Ωmega"};
    QTest::newRow("lower-case Greek sorts with upper-case")
        << L{"ωb", "Ωa", "ωc"} << L{"Ωa", "ωb", "ωc"};
    // Characters are compared one at a time, not as numbers, so "10" comes before "2", and digits
    // come before letters.
    QTest::newRow("digits before letters") << L{"a1", "10", "2"} << L{"10", "2", "a1"};
}

void TestHotSpotTable::nameOrder() {
    QFETCH(QList<QByteArray>, added);
    QFETCH(QList<QByteArray>, expected);
    HotSpotDocument doc;
    for (const QByteArray& name : added)
        AddHotSpot(doc, Spot(name.toStdString()));
    QCOMPARE(TrimmedNames(doc), expected);
}

// Four names equal but for case keep the order they were added in, each new one going after its
// equals: attic (5) first, then the doors 1, 3, 4, 6, then Window (2).
void TestHotSpotTable::equalNamesKeepInsertionOrder() {
    HotSpotDocument doc;
    AddHotSpot(doc, Spot("door", 1));
    AddHotSpot(doc, Spot("Window", 2));
    AddHotSpot(doc, Spot("DOOR", 3));
    AddHotSpot(doc, Spot("Door", 4));
    AddHotSpot(doc, Spot("attic", 5));
    AddHotSpot(doc, Spot("dOOR", 6));
    QCOMPARE(Ids(doc), (QList<int>{5, 1, 3, 4, 6, 2}));
}

void TestHotSpotTable::addStoresAFixedWidthCopy_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("stored");
    const QByteArray forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    QTest::newRow("short name padded")
        << QByteArray("Door") << QByteArray("Door" + QByteArray(28, ' '));
    // Forty bytes are cut to their first 32 with no padding added.
    QTest::newRow("40 characters keep the first 32") << forty << forty.left(32);
    QTest::newRow("empty name is all blanks") << QByteArray() << QByteArray(32, ' ');
    // Twelve Ω are cut to ten and padded with 22 blanks, 32 characters in all.
    QTest::newRow("wide characters cut to what a file holds")
        << QByteArray("ΩΩΩΩΩΩΩΩΩΩΩΩ") << QByteArray("ΩΩΩΩΩΩΩΩΩΩ" + QByteArray(22, ' '));
}

void TestHotSpotTable::addStoresAFixedWidthCopy() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, stored);
    HotSpotDocument doc;
    HotSpotType rec = Spot(name.toStdString(), 7);
    // Two points and ID 7 let the checks below tell a stored copy from the caller's record.
    rec.NumPoints = 2;
    rec.Points[0] = {1, 2};
    rec.Points[1] = {3, 4};
    AddHotSpot(doc, rec);
    QVERIFY(doc.Modified);
    QCOMPARE(doc.NumHotSpots(), 1);
    QCOMPARE(QByteArray::fromStdString(doc.HotSpots[0].Name), stored);
    // The caller's record keeps its unpadded name; only the stored entry is padded.
    QCOMPARE(QByteArray::fromStdString(rec.Name), name);

    // The table holds a copy: changing the caller's record afterwards changes nothing.
    rec.Points[0] = {9, 9};
    rec.ID = 99;
    QCOMPARE(doc.HotSpots[0].ID, int16_t(7));
    QCOMPARE(doc.HotSpots[0].NumPoints, int16_t(2));
    QVERIFY(doc.HotSpots[0].Points[0] == (HSPoint{1, 2}));
    QVERIFY(doc.HotSpots[0].Points[1] == (HSPoint{3, 4}));
}

void TestHotSpotTable::deleteClosesTheGap() {
    HotSpotDocument doc;
    for (const char* name : {"a", "b", "c", "d"})
        AddHotSpot(doc, Spot(name));
    doc.Modified = false;
    // Deleting from the middle shifts later entries down one place; the next deletions remove the
    // first entry and then the last.
    DeleteHotSpot(doc, 1);
    QVERIFY(doc.Modified);
    QCOMPARE(TrimmedNames(doc), (QList<QByteArray>{"a", "c", "d"}));
    DeleteHotSpot(doc, 0);
    QCOMPARE(TrimmedNames(doc), (QList<QByteArray>{"c", "d"}));
    DeleteHotSpot(doc, 1);
    QCOMPARE(TrimmedNames(doc), (QList<QByteArray>{"c"}));
}

void TestHotSpotTable::deleteLastEntry() {
    HotSpotDocument doc;
    AddHotSpot(doc, Spot("only"));
    doc.Modified = false;
    DeleteHotSpot(doc, 0);
    QCOMPARE(doc.NumHotSpots(), 0);
    QVERIFY(doc.Modified);
    // The emptied table takes new entries as before.
    AddHotSpot(doc, Spot("again"));
    QCOMPARE(TrimmedNames(doc), (QList<QByteArray>{"again"}));
}

void TestHotSpotTable::deleteOutsideTheTableDoesNothing_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("negative") << -1;
    // With two entries, index 2 is already outside the table.
    QTest::newRow("one past the end") << 2;
    QTest::newRow("far past the end") << 1000;
}

void TestHotSpotTable::deleteOutsideTheTableDoesNothing() {
    QFETCH(int, index);
    HotSpotDocument doc;
    AddHotSpot(doc, Spot("a"));
    AddHotSpot(doc, Spot("b"));
    doc.Modified = false;
    DeleteHotSpot(doc, index);
    QCOMPARE(doc.NumHotSpots(), 2);
    // An ignored delete also leaves Modified untouched.
    QVERIFY(!doc.Modified);
}

void TestHotSpotTable::clearKeepsModified_data() {
    QTest::addColumn<bool>("modified");
    QTest::newRow("modified") << true;
    QTest::newRow("unmodified") << false;
}

void TestHotSpotTable::clearKeepsModified() {
    QFETCH(bool, modified);
    HotSpotDocument doc;
    AddHotSpot(doc, Spot("a"));
    AddHotSpot(doc, Spot("b"));
    doc.Modified = modified;
    ClearHotSpots(doc);
    QCOMPARE(doc.NumHotSpots(), 0);
    // ClearHotSpots leaves Modified as it found it, set or not, and NextFreeID on the emptied
    // table starts again at 0.
    QCOMPARE(doc.Modified, modified);
    QCOMPARE(NextFreeID(doc), 0);
}

void TestHotSpotTable::nextFreeID_data() {
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("expected");
    // Gaps are filled first, duplicates count once, and IDs above the first gap do not matter, so
    // 200 or 32767 leave the low free ID as the answer.
    QTest::newRow("empty table") << QList<int>{} << 0;
    QTest::newRow("gap at 1") << QList<int>{0, 2, 3} << 1;
    QTest::newRow("0 to 4 in use") << QList<int>{0, 1, 2, 3, 4} << 5;
    QTest::newRow("unsorted, all in use") << QList<int>{4, 2, 0, 3, 1} << 5;
    QTest::newRow("0 free") << QList<int>{1, 2} << 0;
    QTest::newRow("duplicates") << QList<int>{0, 0, 1} << 2;
    QTest::newRow("ID above the flag range") << QList<int>{0, 200, 1} << 2;
    QTest::newRow("largest ID") << QList<int>{32767} << 0;
    // Negative IDs are skipped, so 0 is the only ID in use and 1 is returned.
    QTest::newRow("negative IDs do not count") << QList<int>{-1, 0, -32768} << 1;
    QList<int> upTo100;
    for (int i = 0; i <= 100; ++i)
        upTo100 << i;
    // The lists past 100 entries, one of them descending, check answers above 100; removing 120
    // and adding 5000 makes 120 the answer.
    QTest::newRow("0 to 100 in use") << upTo100 << 101;
    QList<int> upTo150;
    for (int i = 150; i >= 0; --i)
        upTo150 << i;
    QTest::newRow("0 to 150 in use") << upTo150 << 151;
    QList<int> withGap = upTo150;
    withGap.removeOne(120);
    withGap << 5000;
    QTest::newRow("gap past 100") << withGap << 120;
}

void TestHotSpotTable::nextFreeID() {
    QFETCH(QList<int>, ids);
    QFETCH(int, expected);
    HotSpotDocument doc;
    // Pushing straight into HotSpots skips AddHotSpot, so entries keep the listed order and any
    // duplicates, and NextFreeID must handle both.
    for (int id : ids)
        doc.HotSpots.push_back(Spot("x", id));
    QCOMPARE(NextFreeID(doc), expected);
}

void TestHotSpotTable::nextFreeIDReusesDeletedIDs() {
    // Each ID comes from NextFreeID just before its add, giving 0, 1, 2; once "b" with ID 1 is
    // deleted, 1 is free again.
    HotSpotDocument doc;
    for (const char* name : {"a", "b", "c"})
        AddHotSpot(doc, Spot(name, NextFreeID(doc)));
    QCOMPARE(Ids(doc), (QList<int>{0, 1, 2}));
    DeleteHotSpot(doc, 1);
    QCOMPARE(NextFreeID(doc), 1);
}

void TestHotSpotTable::nextFreeIDOnALargeTable() {
    HotSpotDocument doc;
    // Filled in descending order, so entry i holds ID 32767 - i and every ID from 0 to 32767 is in
    // use, which makes the answer 32768.
    for (int id = 32767; id >= 0; --id)
        doc.HotSpots.push_back(Spot("x", id));
    QCOMPARE(NextFreeID(doc), 32768);
    doc.HotSpots[10].ID = -1;  // frees ID 32757
    QCOMPARE(NextFreeID(doc), 32757);
}

void TestHotSpotTable::addReturnsItsPlace_data() {
    QTest::addColumn<QList<QByteArray>>("before");
    QTest::addColumn<QByteArray>("added");
    QTest::addColumn<int>("index");
    QTest::newRow("into an empty table") << QList<QByteArray>{} << QByteArray("a") << 0;
    QTest::newRow("before every entry") << QList<QByteArray>{"b", "c"} << QByteArray("A") << 0;
    QTest::newRow("between, ignoring case")
        << QList<QByteArray>{"alpha", "Gamma"} << QByteArray("Beta") << 1;
    QTest::newRow("after every entry") << QList<QByteArray>{"a", "b"} << QByteArray("z") << 2;
    // DOOR equals door once upper-cased, so it goes after it at 1, still before zoo.
    QTest::newRow("after an equal name")
        << QList<QByteArray>{"door", "zoo"} << QByteArray("DOOR") << 1;
}

void TestHotSpotTable::addReturnsItsPlace() {
    QFETCH(QList<QByteArray>, before);
    QFETCH(QByteArray, added);
    QFETCH(int, index);
    HotSpotDocument doc = Table(before);
    // The returned index must point at the added record, found by its ID 99.
    QCOMPARE(AddHotSpot(doc, Spot(added.toStdString(), 99)), index);
    QCOMPARE(doc.HotSpots[index].ID, int16_t(99));
    QVERIFY(doc.Modified);
}

void TestHotSpotTable::deleteAndRestoreGiveBackTheSameTable() {
    // Equal names keep their order only if a restore puts the entry back where it was, not
    // at its place in name order.
    const HotSpotDocument start = Table({"a", "Door", "door", "DOOR", "z"});
    for (int i = 0; i < start.NumHotSpots(); ++i) {
        // Each pass starts from a fresh copy of start, so one index's delete and restore cannot
        // hide a problem with another's.
        HotSpotDocument doc = start;
        // DeleteHotSpot hands back the removed entry, or an empty optional when the index is
        // outside, as the last checks show.
        const std::optional<HotSpotType> removed = DeleteHotSpot(doc, i);
        QVERIFY(removed);
        QCOMPARE(removed->ID, start.HotSpots[i].ID);
        QCOMPARE(doc.NumHotSpots(), start.NumHotSpots() - 1);
        RestoreHotSpot(doc, i, *removed);
        QCOMPARE(doc.HotSpots, start.HotSpots);
    }
    HotSpotDocument doc = start;
    // Out of range on either side, the delete leaves the table as it was.
    QVERIFY(!DeleteHotSpot(doc, -1));
    QVERIFY(!DeleteHotSpot(doc, start.NumHotSpots()));
    QCOMPARE(doc.HotSpots, start.HotSpots);
}

void TestHotSpotTable::change_data() {
    QTest::addColumn<QList<QByteArray>>("before");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QList<QByteArray>>("after");
    QTest::addColumn<int>("newIndex");
    // ChangeHotSpot puts the changed entry at its new place in name order and returns that index,
    // and the others close up around it.
    QTest::newRow("a rename to the top")
        << QList<QByteArray>{"Apple", "Pear", "Zebra"} << 2 << QByteArray("Aardvark")
        << QList<QByteArray>{"Aardvark", "Apple", "Pear"} << 0;
    QTest::newRow("a rename to the end")
        << QList<QByteArray>{"Apple", "Pear", "Zebra"} << 0 << QByteArray("Zz")
        << QList<QByteArray>{"Pear", "Zebra", "Zz"} << 2;
    QTest::newRow("same name stays")
        << QList<QByteArray>{"Apple", "Pear", "Zebra"} << 1 << QByteArray("Pear")
        << QList<QByteArray>{"Apple", "Pear", "Zebra"} << 1;
    // Changing door to door still moves it: the changed entry goes after the equal Door, as a new
    // add would.
    QTest::newRow("same name goes after its equals")
        << QList<QByteArray>{"door", "Door", "z"} << 0 << QByteArray("door")
        << QList<QByteArray>{"Door", "door", "z"} << 1;
    QTest::newRow("table of one") << QList<QByteArray>{"only"} << 0 << QByteArray("other")
                                  << QList<QByteArray>{"other"} << 0;
}

void TestHotSpotTable::change() {
    QFETCH(QList<QByteArray>, before);
    QFETCH(int, index);
    QFETCH(QByteArray, name);
    QFETCH(QList<QByteArray>, after);
    QFETCH(int, newIndex);
    HotSpotDocument doc = Table(before);
    // The copy keeps its ID, so the checks can find the entry after it moves; priority 7 shows
    // that the whole record was replaced, not only its name.
    HotSpotType rec = doc.HotSpots[index];
    rec.Name = name.toStdString();
    rec.Priority = 7;
    QCOMPARE(ChangeHotSpot(doc, index, rec), newIndex);
    QCOMPARE(TrimmedNames(doc), after);
    QCOMPARE(doc.HotSpots[newIndex].ID, rec.ID);
    QCOMPARE(doc.HotSpots[newIndex].Priority, int16_t(7));
    QVERIFY(doc.Modified);
}

void TestHotSpotTable::changeOutsideTheTable() {
    HotSpotDocument doc = Table({"a", "b"});
    // An index outside the table returns -1 and leaves the table and Modified as they were.
    QCOMPARE(ChangeHotSpot(doc, 2, Spot("c")), -1);
    QCOMPARE(ChangeHotSpot(doc, -1, Spot("c")), -1);
    QCOMPARE(TrimmedNames(doc), (QList<QByteArray>{"a", "b"}));
    QVERIFY(!doc.Modified);
}

void TestHotSpotTable::move_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<QByteArray>>("after");
    // The table: a b c d; the entry moved is replaced by "x".
    QTest::newRow("forward") << 0 << 2 << QList<QByteArray>{"b", "c", "x", "d"};
    // MoveHotSpot removes the entry at from and puts the given record at to, counted after the
    // removal and regardless of name order: taking d out leaves a b c, and x goes in at 1.
    QTest::newRow("backward") << 3 << 1 << QList<QByteArray>{"a", "x", "b", "c"};
    QTest::newRow("in place") << 2 << 2 << QList<QByteArray>{"a", "b", "x", "d"};
    QTest::newRow("last to first") << 3 << 0 << QList<QByteArray>{"x", "a", "b", "c"};
}

void TestHotSpotTable::move() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<QByteArray>, after);
    HotSpotDocument doc = Table({"a", "b", "c", "d"});
    const HotSpotType replaced = MoveHotSpot(doc, from, to, Spot("x", 9));
    // Table gave a to d the IDs 0 to 3, so the entry handed back has an ID equal to from.
    QCOMPARE(replaced.ID, int16_t(from));
    QCOMPARE(TrimmedNames(doc), after);
    QVERIFY(doc.Modified);
    // Moving back with the replaced entry restores the table.
    MoveHotSpot(doc, to, from, replaced);
    // Moving from to back to from with the replaced entry undoes the first move.
    QCOMPARE(TrimmedNames(doc), (QList<QByteArray>{"a", "b", "c", "d"}));
    QCOMPARE(Ids(doc), (QList<int>{0, 1, 2, 3}));
}

void TestHotSpotTable::takeEmptiesAndKeepsModified() {
    HotSpotDocument doc = Table({"b", "a", "c"});
    // TakeHotSpots hands over the entries in table order, so a, added second with ID 1, comes
    // first; it leaves the table empty and Modified still false.
    const std::vector<HotSpotType> taken = TakeHotSpots(doc);
    QCOMPARE(doc.NumHotSpots(), 0);
    QVERIFY(!doc.Modified);
    QCOMPARE(taken.size(), std::size_t(3));
    QCOMPARE(QByteArray::fromStdString(Trim(taken[0].Name)), QByteArray("a"));
    QCOMPARE(taken[0].ID, int16_t(1));
}

void TestHotSpotTable::setAreaReturnsThePreviousSize() {
    HotSpotDocument doc;
    // SetArea returns the size before the call, 0 by 0 on a new document, and changing the area
    // does not set Modified.
    QCOMPARE(SetArea(doc, {50, 40}), (AreaSize{0, 0}));
    QCOMPARE(SetArea(doc, {85, 32}), (AreaSize{50, 40}));
    QCOMPARE(doc.AreaWidth, 85);
    QCOMPARE(doc.AreaHeight, 32);
    QVERIFY(!doc.Modified);
}

QTEST_APPLESS_MAIN(TestHotSpotTable)
#include "tst_hotspottable.moc"
