/*
 * Tests the number text helpers: SignedText formats doubles at single or double precision,
 * PlainText formats integers, TextValue parses typed text, and RoundHalfEven, ToInt16 and Trim are
 * checked on their own. Each helper has a _data slot that fills a row table and a slot that runs
 * one call per row and compares the result. Texts are compared as QByteArray so that a mismatch
 * prints readably.
 */
#include <QByteArray>
#include <QTest>

#include <cmath>
#include <limits>

#include "core/NumberText.h"

using hse::Precision;

// Lets Precision serve as a column type in the row tables.
Q_DECLARE_METATYPE(hse::Precision)

// Number texts as users see them in labels and type them into boxes.
class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void signedText_data();
    void signedText();
    void plainText_data();
    void plainText();
    void textValue_data();
    void textValue();
    void roundHalfEven_data();
    void roundHalfEven();
    void toInt16_data();
    void toInt16();
    void trim_data();
    void trim();
};

// The rows fix the format. A non-negative value gets a leading blank and no zero before the point.
// Single rounds to 7 significant digits and Double to 15, with trailing zeros dropped. A value
// that needs more digits, counting zeros after the point, switches to E notation with a signed
// exponent of at least two digits.
void TestNumberText::signedText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<Precision>("precision");
    QTest::addColumn<QByteArray>("expected");

    const auto S = Precision::Single;
    const auto D = Precision::Double;
    QTest::newRow("whole number has a leading blank") << 5.0 << S << QByteArray(" 5");
    QTest::newRow("negative whole number") << -5.0 << S << QByteArray("-5");
    QTest::newRow("zero") << 0.0 << S << QByteArray(" 0");
    // Negative zero prints with the blank, just like positive zero.
    QTest::newRow("negative zero") << -0.0 << S << QByteArray(" 0");
    QTest::newRow("no zero before the point") << 0.25 << S << QByteArray(" .25");
    QTest::newRow("negative fraction") << -0.5 << S << QByteArray("-.5");
    // 1.0f / 3 widened to double is 0.3333333432…; rounding to seven digits hides the float's
    // error.
    QTest::newRow("single third") << double(1.0f / 3) << S << QByteArray(" .3333333");
    QTest::newRow("single two thirds") << double(2.0f / 3) << S << QByteArray(" .6666667");
    QTest::newRow("double third") << 1.0 / 3 << D << QByteArray(" .333333333333333");
    QTest::newRow("double tenth") << 0.1 << D << QByteArray(" .1");
    // double(0.1f) is 0.100000001490…; seven digits give .1000000, and dropping trailing zeros
    // leaves .1.
    QTest::newRow("single tenth") << double(0.1f) << S << QByteArray(" .1");
    QTest::newRow("trailing zeros dropped") << 123.5 << S << QByteArray(" 123.5");
    QTest::newRow("single 123.456") << double(123.456f) << S << QByteArray(" 123.456");
    QTest::newRow("negative with fraction") << -1234.5 << S << QByteArray("-1234.5");
    QTest::newRow("seven digits fit a single") << 9999999.0 << S << QByteArray(" 9999999");
    // 10000000 has eight digits, one more than Single allows, so it takes an exponent; the
    // mantissa 1.000000 loses its zeros and point.
    QTest::newRow("eight digits take an exponent") << 10000000.0 << S << QByteArray(" 1E+07");
    QTest::newRow("single rounded to seven digits")
        << double(12345678.0f) << S << QByteArray(" 1.234568E+07");
    // Rounding to seven digits gives 10.00000, and the carry adds a digit before the point; the
    // result still fits, so no exponent appears.
    QTest::newRow("rounding carries into a new digit") << 9.99999999 << S << QByteArray(" 10");
    QTest::newRow("fifteen digits fit a double")
        << 100000000000000.0 << D << QByteArray(" 100000000000000");
    QTest::newRow("sixteen digits take an exponent") << 1e15 << D << QByteArray(" 1E+15");
    QTest::newRow("double 1e16") << 1e16 << D << QByteArray(" 1E+16");
    QTest::newRow("double pi") << M_PI << D << QByteArray(" 3.14159265358979");
    QTest::newRow("smallest fixed value") << 0.0001 << S << QByteArray(" .0001");
    // With the row above, this sets the boundary: 0.0001 prints fixed, and 0.00001 takes an
    // exponent.
    QTest::newRow("below 0.0001 takes an exponent") << 0.00001 << S << QByteArray(" 1E-05");
    QTest::newRow("small negative with mantissa") << -1.5e-7 << S << QByteArray("-1.5E-07");
    // .01234567 would need one leading zero plus seven significant digits, eight in all, so it
    // takes an exponent. The .0012345 row needs 2 + 5 = 7 digits and fits.
    QTest::newRow("leading zeros count against the digits")
        << double(0.01234567f) << S << QByteArray(" 1.234567E-02");
    QTest::newRow("double thirtieth") << 1.0 / 30 << D << QByteArray(" 3.33333333333333E-02");
    QTest::newRow("leading zeros that fit") << 0.0012345 << S << QByteArray(" .0012345");
    // The exponent widens to three digits when the value needs them.
    QTest::newRow("three-digit exponent") << 1e300 << D << QByteArray(" 1E+300");
    QTest::newRow("three-digit negative exponent") << 1e-300 << D << QByteArray(" 1E-300");
    QTest::newRow("16-bit limits") << -32768.0 << S << QByteArray("-32768");
}

void TestNumberText::signedText() {
    QFETCH(double, value);
    QFETCH(Precision, precision);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(hse::SignedText(value, precision)), expected);
}

// Integers print without the leading blank that SignedText gives non-negative values.
void TestNumberText::plainText_data() {
    QTest::addColumn<long long>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("positive has no blank") << 12LL << QByteArray("12");
    QTest::newRow("zero") << 0LL << QByteArray("0");
    QTest::newRow("negative") << -7LL << QByteArray("-7");
}

void TestNumberText::plainText() {
    QFETCH(long long, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(hse::PlainText(value)), expected);
}

// The rows fix the parser. Blanks, tabs and line feeds are skipped anywhere in the number, but a
// carriage return is not. Parsing stops at the first character that cannot continue the number and
// returns what it has so far, or 0 if nothing was read. D or d marks an exponent like E. Overflow
// gives ±infinity and underflow gives 0. &H and &O read hex and octal: a value that fits in 16
// bits is read as 16-bit two's complement, a larger one as 32-bit, and one past 32 bits gives 0.
void TestNumberText::textValue_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("blanks around") << QByteArray(" 7 ") << 7.0;
    QTest::newRow("blank inside digits") << QByteArray("1 2") << 12.0;
    QTest::newRow("tab and line feed skipped") << QByteArray("\t1\n2") << 12.0;
    QTest::newRow("blank after sign") << QByteArray("- 5") << -5.0;
    // A carriage return is not skipped, so parsing stops at the first character and the result is
    // 0.
    QTest::newRow("carriage return stops") << QByteArray("\r5") << 0.0;
    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("letters") << QByteArray("abc") << 0.0;
    QTest::newRow("digits then letters") << QByteArray("12abc") << 12.0;
    QTest::newRow("plus sign") << QByteArray("+5") << 5.0;
    QTest::newRow("two signs") << QByteArray("--5") << 0.0;
    QTest::newRow("sign alone") << QByteArray("-") << 0.0;
    QTest::newRow("point alone") << QByteArray(".") << 0.0;
    QTest::newRow("leading point") << QByteArray(".5") << 0.5;
    QTest::newRow("trailing point") << QByteArray("5.") << 5.0;
    QTest::newRow("comma stops") << QByteArray("1,5") << 1.0;
    QTest::newRow("second point stops") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("leading zeros") << QByteArray("007") << 7.0;
    QTest::newRow("D exponent") << QByteArray("1.5D2") << 150.0;
    QTest::newRow("lower-case d exponent") << QByteArray("1.5d2") << 150.0;
    QTest::newRow("E exponent with plus") << QByteArray("2E+3") << 2000.0;
    QTest::newRow("negative exponent then junk") << QByteArray("-3e-1x") << -0.3;
    // An exponent marker with no digits after it is ignored, and the mantissa stands.
    QTest::newRow("exponent without digits") << QByteArray("1e") << 1.0;
    QTest::newRow("exponent sign without digits") << QByteArray("1e-") << 1.0;
    QTest::newRow("exponent stops at point") << QByteArray("1e2.5") << 100.0;
    QTest::newRow("overflowing exponent") << QByteArray("1e400") << inf;
    QTest::newRow("overflowing negative") << QByteArray("-1e400") << -inf;
    QTest::newRow("underflowing exponent") << QByteArray("1e-400") << 0.0;
    // A 401-digit integer overflows to infinity just as an exponent does.
    QTest::newRow("400 digits") << QByteArray("1" + QByteArray(400, '0')) << inf;
    QTest::newRow("hex") << QByteArray("&H1F") << 31.0;
    QTest::newRow("lower-case hex") << QByteArray("&h1f") << 31.0;
    QTest::newRow("hex FFFF is 16-bit -1") << QByteArray("&HFFFF") << -1.0;
    // 0x8000 is 32768, which fits 16 bits, so it is read as 32768 − 65536 = −32768.
    QTest::newRow("hex 8000") << QByteArray("&H8000") << -32768.0;
    QTest::newRow("hex 7FFF") << QByteArray("&H7FFF") << 32767.0;
    QTest::newRow("hex five digits is 32-bit") << QByteArray("&H10000") << 65536.0;
    QTest::newRow("hex FFFFFFFF is 32-bit -1") << QByteArray("&HFFFFFFFF") << -1.0;
    QTest::newRow("hex 80000000") << QByteArray("&H80000000") << -2147483648.0;
    // Width depends on the value, not the digit count: 0x0000FFFF still fits 16 bits.
    QTest::newRow("hex leading zeros do not widen") << QByteArray("&H0000FFFF") << -1.0;
    // Nine hex digits pass 32 bits, and the whole value becomes 0 rather than being cut down.
    QTest::newRow("hex too long for 32 bits") << QByteArray("&H123456789") << 0.0;
    QTest::newRow("hex stops at non-digit") << QByteArray("&H1FG") << 31.0;
    QTest::newRow("hex without digits") << QByteArray("&H") << 0.0;
    QTest::newRow("hex with blank") << QByteArray("&H 1F") << 31.0;
    QTest::newRow("octal") << QByteArray("&O17") << 15.0;
    QTest::newRow("lower-case octal") << QByteArray("&o17") << 15.0;
    QTest::newRow("octal 177777 is 16-bit -1") << QByteArray("&O177777") << -1.0;
    QTest::newRow("octal 200000 is 32-bit") << QByteArray("&O200000") << 65536.0;
    QTest::newRow("octal stops at 8") << QByteArray("&O178") << 15.0;
    QTest::newRow("ampersand alone") << QByteArray("&") << 0.0;
    // An ampersand must be followed by H or O; otherwise the text reads as 0.
    QTest::newRow("ampersand and digits") << QByteArray("&17") << 0.0;
}

void TestNumberText::textValue() {
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    const double value = hse::TextValue(text.toStdString());
    QCOMPARE(value, expected);
    // QCOMPARE counts −0.0 equal to 0.0, so this extra check requires every zero result to carry a
    // positive sign.
    QVERIFY2(!std::signbit(value) || value != 0, "zero comes back as -0");
}

// Exact halves go to the even neighbour and everything else to the nearest whole number. 1e20 is
// above 2^53, so it has no fraction bits and comes back unchanged.
void TestNumberText::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("2.5 to even below") << 2.5 << 2.0;
    QTest::newRow("3.5 to even above") << 3.5 << 4.0;
    QTest::newRow("0.5 to zero") << 0.5 << 0.0;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    QTest::newRow("just below a half") << 2.4999999 << 2.0;
    QTest::newRow("just above a half") << 2.5000001 << 3.0;
    QTest::newRow("negative just above a half") << -2.5000001 << -3.0;
    QTest::newRow("whole value") << 7.0 << 7.0;
    QTest::newRow("beyond the fraction bits") << 1e20 << 1e20;
}

void TestNumberText::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(hse::RoundHalfEven(value), expected);
}

// ToInt16 rounds half to even before the range check. 32767.5 rounds to 32768 and overflows, while
// −32768.5 rounds to −32768 and fits. An out-of-range value returns ERR_OVERFLOW and stores the
// nearest limit, and NaN stores 0.
void TestNumberText::toInt16_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("stored");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("in range") << 1234.0 << 0 << 1234;
    QTest::newRow("rounds half to even") << 10.5 << 0 << 10;
    QTest::newRow("largest") << 32767.0 << 0 << 32767;
    QTest::newRow("smallest") << -32768.0 << 0 << -32768;
    QTest::newRow("rounds down into range") << 32767.4 << 0 << 32767;
    QTest::newRow("rounds up out of range") << 32767.5 << hse::ERR_OVERFLOW << 32767;
    QTest::newRow("half below smallest rounds to even") << -32768.5 << 0 << -32768;
    QTest::newRow("40000 clamps high") << 40000.0 << hse::ERR_OVERFLOW << 32767;
    QTest::newRow("-40000 clamps low") << -40000.0 << hse::ERR_OVERFLOW << -32768;
    QTest::newRow("infinity") << inf << hse::ERR_OVERFLOW << 32767;
    QTest::newRow("minus infinity") << -inf << hse::ERR_OVERFLOW << -32768;
    QTest::newRow("not a number") << std::nan("") << hse::ERR_OVERFLOW << 0;
}

void TestNumberText::toInt16() {
    QFETCH(double, value);
    QFETCH(int, error);
    QFETCH(int, stored);
    // Starting out at 99 proves that every row writes out, including the error rows.
    int16_t out = 99;
    QCOMPARE(hse::ToInt16(value, out), error);
    QCOMPARE(int(out), stored);
}

// Only blanks are trimmed, from both ends; tabs and inner blanks stay.
void TestNumberText::trim_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("blanks both sides") << QByteArray("  a b  ") << QByteArray("a b");
    QTest::newRow("tabs stay") << QByteArray("\ta\t ") << QByteArray("\ta\t");
    QTest::newRow("only blanks") << QByteArray("    ") << QByteArray("");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("nothing to trim") << QByteArray("Door") << QByteArray("Door");
}

void TestNumberText::trim() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(hse::Trim(text.toStdString())), expected);
}

// Provides a main that runs the tests with no Qt application object.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
