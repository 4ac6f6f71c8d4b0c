/*
 * Table-driven tests of the checks an entry passes before it edits a document. They cover
 * PriorityFromText's accepted range and rounding, NameClashes against a table of five names,
 * AreaSideInRange's bounds, and IsNumberEntry's number syntax. Each data function feeds rows to
 * its slot, which calls the checked function once and compares the result.
 */
#include <QByteArray>
#include <QList>
#include <QTest>

#include <string>

#include "core/EditRules.h"

using namespace hse;

namespace {

// Only the name is set; every other field keeps its default, since the clash check looks at names
// alone.
HotSpotType Named(const char* name) {
    HotSpotType h;
    h.Name = name;
    return h;
}

}  // namespace

// The rules an entry must pass before it changes a document, as tables of cases.
class TestEditRules : public QObject {
    Q_OBJECT

private slots:
    void priority_data();
    void priority();
    void nameClashes_data();
    void nameClashes();
    void areaSide_data();
    void areaSide();
    void numberEntry_data();
    void numberEntry();
};

void TestEditRules::priority_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("priority");  // 0: refused
    QTest::newRow("1") << QByteArray("1") << 1;
    QTest::newRow("100") << QByteArray("100") << 100;
    QTest::newRow("blanks around 7") << QByteArray("  7 ") << 7;
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("101") << QByteArray("101") << 0;
    QTest::newRow("abc") << QByteArray("abc") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
    // Decimals are rounded before the range check: 0.6 becomes 1 and is taken, while 100.6 becomes
    // 101 and is refused.
    QTest::newRow("0.4 rounds to 0") << QByteArray("0.4") << 0;
    QTest::newRow("0.6 rounds to 1") << QByteArray("0.6") << 1;
    QTest::newRow("100.4 rounds to 100") << QByteArray("100.4") << 100;
    QTest::newRow("100.6 rounds to 101") << QByteArray("100.6") << 0;
    QTest::newRow("half to even: 2.5") << QByteArray("2.5") << 2;
    // &H marks hexadecimal, so &H10 gives 16.
    QTest::newRow("&H10") << QByteArray("&H10") << 16;
}

void TestEditRules::priority() {
    QFETCH(QByteArray, text);
    QFETCH(int, priority);
    const std::optional<int> got = PriorityFromText(text.toStdString());
    // A refusal is an empty optional compared as 0, which is why no accepted row expects 0.
    QCOMPARE(got.value_or(0), priority);
}

void TestEditRules::nameClashes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("self");
    QTest::addColumn<QList<int>>("clashes");
    // The table: "Door", "door", "  ", "  " (two blank names), "Window".
    QTest::newRow("exact name") << QByteArray("Door") << -1 << QList<int>{0};
    QTest::newRow("case counts") << QByteArray("DOOR") << -1 << QList<int>{};
    // self is the index of the record being changed, and that record is left out of the check; -1
    // means a new entry with nothing to leave out.
    QTest::newRow("own name in a change") << QByteArray("Door") << 0 << QList<int>{};
    QTest::newRow("another's name in a change") << QByteArray("door") << 0 << QList<int>{1};
    // Blanks do not count, so an empty name matches both "  " and "", at indices 2 and 3, while
    // case does count.
    QTest::newRow("blank names clash with each") << QByteArray("") << -1 << QList<int>{2, 3};
    QTest::newRow("a new name") << QByteArray("Roof") << -1 << QList<int>{};
}

void TestEditRules::nameClashes() {
    QFETCH(QByteArray, name);
    QFETCH(int, self);
    QFETCH(QList<int>, clashes);
    HotSpotDocument doc;
    for (const char* n : {"Door", "door", "  ", "", "Window"})
        doc.HotSpots.push_back(Named(n));
    const std::vector<int> got = NameClashes(doc, name.toStdString(), self);
    // The clashing indices come back in table order.
    QCOMPARE(QList<int>(got.begin(), got.end()), clashes);
}

void TestEditRules::areaSide_data() {
    QTest::addColumn<double>("side");
    QTest::addColumn<bool>("ok");
    QTest::newRow("0") << 0.0 << false;
    QTest::newRow("1") << 1.0 << true;
    QTest::newRow("32767") << 32767.0 << true;
    // The side must lie between 1 and 32767: zero, negative values and 32768 are refused.
    QTest::newRow("32768") << 32768.0 << false;
    QTest::newRow("-5") << -5.0 << false;
}

void TestEditRules::areaSide() {
    QFETCH(double, side);
    QFETCH(bool, ok);
    QCOMPARE(AreaSideInRange(side), ok);
}

void TestEditRules::numberEntry_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("number");
    QTest::newRow("50") << QByteArray("50") << true;
    // Blanks inside and around the digits are ignored.
    QTest::newRow("blanks inside") << QByteArray(" 5 0 ") << true;
    QTest::newRow("sign and decimals") << QByteArray("-12.5") << true;
    // D works as the exponent marker.
    QTest::newRow("exponent with D") << QByteArray("1D3") << true;
    QTest::newRow("hex") << QByteArray("&H32") << true;
    QTest::newRow("octal") << QByteArray("&O17") << true;
    // &O marks octal, so the digit 8 makes the entry no number.
    QTest::newRow("bad octal") << QByteArray("&O18") << false;
    // A thousands separator is not part of a number.
    QTest::newRow("thousands comma") << QByteArray("1,000") << false;
    QTest::newRow("letters") << QByteArray("abc") << false;
    QTest::newRow("empty") << QByteArray("") << false;
}

void TestEditRules::numberEntry() {
    QFETCH(QByteArray, text);
    QFETCH(bool, number);
    QCOMPARE(IsNumberEntry(text.toStdString()), number);
}

QTEST_APPLESS_MAIN(TestEditRules)
#include "tst_editrules.moc"
