/*
 * Tests the Windows-1252 field codec. DecodeAnsiField turns fixed-width bytes into UTF-8 text, and
 * EncodeAnsiField writes text into a field of a given width. FixedField cuts and pads text to what
 * such a field keeps, and CharCount and UpperCase work on code points. Many cases check that the
 * three functions agree: encoding a decoded field gives its bytes back, and decoding an encoded
 * text gives FixedField's result. Table rows cover single bytes and escapes, while exhaustive runs
 * and seeded random runs cover every byte at every position and mixed texts.
 */
#include <QByteArray>
#include <QString>
#include <QTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/AnsiText.h"

using namespace hse;

namespace {

// The widths of a hotspot name and an image path.
constexpr int NAME_FIELD = 32;
constexpr int PATH_FIELD = 256;

// Wraps the bytes in a QByteArray so QCOMPARE can compare and print them as byte arrays.
QByteArray Bytes(const std::string& s) {
    return QByteArray::fromStdString(s);
}

// UTF-8 of one code point, written out independently of the code under test.
std::string Utf8(char32_t cp) {
    std::string s;
    // One byte up to U+007F, two bytes up to U+07FF, three up to U+FFFF and four above. For
    // example, U+03A9 gives 0xC0|14 = CE, then 0x80|0x29 = A9.
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string Padded(std::string s, std::size_t chars) {
    // Pads with blanks up to chars code points, counted with CharCount; the text passed in must
    // have no more than chars code points.
    return s + std::string(chars - CharCount(s), ' ');
}

// Encoded bytes without the blank padding on the right.
std::size_t TrimmedLength(const std::string& field) {
    // "ab  " gives 2, and a field of nothing but blanks gives 0.
    const std::size_t last = field.find_last_not_of(' ');
    return last == std::string::npos ? 0 : last + 1;
}

}  // namespace

// The Windows-1252 text fields of hotspot files and the escape for other characters.
class TestAnsiText : public QObject {
    Q_OBJECT

private slots:
    void decodesWindows1252_data();
    void decodesWindows1252();
    void encodesWindows1252_data();
    void encodesWindows1252();
    void roundTrips_data();
    void roundTrips();
    void fixedFieldCuts_data();
    void fixedFieldCuts();
    void encodeNeverSplitsACharacter();
    void strayEscapeBytes_data();
    void strayEscapeBytes();
    void everyByteInEveryPosition_data();
    void everyByteInEveryPosition();
    void randomBytesRoundTrip();
    void textsNoFileReadsAsAreKeptAsTheyReadBack();
    void randomTextsRoundTrip();
    void charCount_data();
    void charCount();
    void upperCase_data();
    void upperCase();
};

// Bytes 0x80 to 0x9F take their Windows-1252 code points. Four of the five bytes Windows-1252
// leaves undefined keep their own value. 0x81, when it starts no escape, reads as U+F781 instead.
void TestAnsiText::decodesWindows1252_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<uint>("codePoint");
    QTest::newRow("0x41 A") << 0x41 << 0x41u;
    QTest::newRow("0x80 euro sign") << 0x80 << 0x20ACu;
    QTest::newRow("0x82 low quote") << 0x82 << 0x201Au;
    QTest::newRow("0x83 f hook") << 0x83 << 0x0192u;
    QTest::newRow("0x8A S caron") << 0x8A << 0x0160u;
    QTest::newRow("0x8C OE") << 0x8C << 0x0152u;
    QTest::newRow("0x8E Z caron") << 0x8E << 0x017Du;
    QTest::newRow("0x91 left quote") << 0x91 << 0x2018u;
    QTest::newRow("0x96 en dash") << 0x96 << 0x2013u;
    QTest::newRow("0x98 small tilde") << 0x98 << 0x02DCu;
    QTest::newRow("0x99 trade mark") << 0x99 << 0x2122u;
    QTest::newRow("0x9C oe") << 0x9C << 0x0153u;
    QTest::newRow("0x9F Y diaeresis") << 0x9F << 0x0178u;
    QTest::newRow("0x81 that starts no escape") << 0x81 << 0xF781u;
    QTest::newRow("0x8D undefined") << 0x8D << 0x8Du;
    QTest::newRow("0x8F undefined") << 0x8F << 0x8Fu;
    QTest::newRow("0x90 undefined") << 0x90 << 0x90u;
    QTest::newRow("0x9D undefined") << 0x9D << 0x9Du;
    QTest::newRow("0xA0 no-break space") << 0xA0 << 0xA0u;
    QTest::newRow("0xE9 e acute") << 0xE9 << 0xE9u;
    QTest::newRow("0xFF y diaeresis") << 0xFF << 0xFFu;
}

void TestAnsiText::decodesWindows1252() {
    QFETCH(int, byte);
    QFETCH(uint, codePoint);
    // The trailing 'x' and blank show that the byte decodes on its own and that the padding comes
    // through unchanged.
    const std::string field{char(byte), 'x', ' '};
    QCOMPARE(Bytes(DecodeAnsiField(field, 3)), Bytes(Utf8(codePoint) + "x "));
}

void TestAnsiText::encodesWindows1252_data() {
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<int>("byte");
    QTest::newRow("euro sign") << 0x20ACu << 0x80;
    QTest::newRow("S caron") << 0x0160u << 0x8A;
    QTest::newRow("right quote") << 0x2019u << 0x92;
    QTest::newRow("em dash") << 0x2014u << 0x97;
    QTest::newRow("Y diaeresis") << 0x0178u << 0x9F;
    QTest::newRow("e acute") << 0xE9u << 0xE9;
    // U+008D has no Windows-1252 byte of its own, so it is written as the undefined byte 0x8D,
    // mirroring how that byte decodes.
    QTest::newRow("U+008D keeps its byte") << 0x8Du << 0x8D;
}

void TestAnsiText::encodesWindows1252() {
    QFETCH(uint, codePoint);
    QFETCH(int, byte);
    // Width 6: "caf", one byte for the character and two blanks.
    QCOMPARE(Bytes(EncodeAnsiField("caf" + Utf8(codePoint), 6)),
             Bytes(std::string("caf") + char(byte) + "  "));
}

void TestAnsiText::roundTrips_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("expectedBytes");  // empty: not checked

    QTest::newRow("ASCII name") << QByteArray("Door") << 32
                                << QByteArray("Door" + QByteArray(28, ' '));
    QTest::newRow("Latin-1 name") << QByteArray("Café Müller") << 32
                                  << QByteArray("Caf\xE9 M\xFCller" + QByteArray(21, ' '));
    // A character outside Windows-1252 is written as 0x81 followed by its UTF-8 bytes, three bytes
    // for Ω.
    QTest::newRow("omega") << QByteArray("Ω") << 32
                           << QByteArray("\x81\xCE\xA9" + QByteArray(29, ' '));
    QTest::newRow("Japanese") << QByteArray("日本") << 32 << QByteArray();
    QTest::newRow("emoji") << QByteArray("Exit 😀") << 32 << QByteArray();
    QTest::newRow("mixed") << QByteArray("€ Ω 日本 ÿ") << 32 << QByteArray();
    // U+0081 is escaped the same way (0x81, C2 81), so its own byte is never read as a bare escape
    // start.
    QTest::newRow("U+0081 itself")
        << QByteArray("a\xC2\x81z") << 32 << QByteArray("a\x81\xC2\x81z" + QByteArray(27, ' '));
    // The escaped U+0081 is followed by bytes that could themselves be taken as UTF-8; the round
    // trip shows that an escape ends after one character.
    QTest::newRow("U+0081 before text that looks like UTF-8")
        << QByteArray("\xC2\x81Î©") << 32 << QByteArray();
    // Exactly filling the field: nothing is padded and nothing is cut.
    QTest::newRow("name of exactly 32") << QByteArray(32, 'N') << 32 << QByteArray(32, 'N');
    // An empty text encodes to a field of nothing but blanks.
    QTest::newRow("empty") << QByteArray() << 32 << QByteArray(32, ' ');
    QTest::newRow("path with non-ASCII folders")
        << QByteArray("/home/ana/Bilder/日本/Ω-Plan.png") << 256 << QByteArray();
    // Ü is in Windows-1252 and takes one byte, so the 25-character path fills 25 bytes and 231
    // blanks follow.
    QTest::newRow("Windows path") << QByteArray("C:\\Pictures\\Übersicht.bmp") << 256
                                  << QByteArray(
                                         "C:\\Pictures\\\xDC"
                                         "bersicht.bmp" +
                                         QByteArray(256 - 25, ' '));
}

void TestAnsiText::roundTrips() {
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    QFETCH(QByteArray, expectedBytes);
    const std::string original = text.toStdString();
    const std::string bytes = EncodeAnsiField(original, width);
    // Whatever the text, the encoded field always has exactly width bytes.
    QCOMPARE(int(bytes.size()), width);
    if (!expectedBytes.isEmpty())
        QCOMPARE(Bytes(bytes), expectedBytes);
    // All of these fit, so the field keeps the text whole.
    QCOMPARE(Bytes(FixedField(original, width)), Bytes(Padded(original, width)));
    // Decoding gives the original text padded with blanks to width characters, not to width bytes.
    QCOMPARE(Bytes(DecodeAnsiField(bytes, width)), Bytes(Padded(original, width)));
}

void TestAnsiText::fixedFieldCuts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";  // 40
    QTest::newRow("40 characters keep the first 32") << alphabet << 32 << alphabet.left(32);
    QTest::newRow("short text is padded") << QByteArray("Door") << 8 << QByteArray("Door    ");
    // Each Ω takes three bytes once escaped, so 32 bytes hold ten Ω with two bytes left.
    // FixedField pads to 32 characters, hence 22 blanks.
    QTest::newRow("eleven omegas: ten fit")
        << QByteArray("ΩΩΩΩΩΩΩΩΩΩΩ") << 32 << QByteArray("ΩΩΩΩΩΩΩΩΩΩ" + QByteArray(22, ' '));
    // 日 and 本 each take the escape byte plus three UTF-8 bytes, so eight of them fill the 32 bytes
    // exactly.
    QTest::newRow("Japanese takes four bytes a character")
        << QByteArray("日本日本日本日本日本") << 32
        << QByteArray("日本日本日本日本" + QByteArray(24, ' '));
    // An emoji takes the escape byte plus four UTF-8 bytes. Six emoji take 30 bytes; a seventh
    // would need 35.
    QTest::newRow("emoji takes five bytes")
        << QByteArray("😀😀😀😀😀😀😀") << 32 << QByteArray("😀😀😀😀😀😀" + QByteArray(26, ' '));
    // 30 letters leave two bytes, short of the three Ω needs, so Ω is dropped and blanks fill both
    // places.
    QTest::newRow("last character does not fit")
        << QByteArray(QByteArray(30, 'a') + "Ω") << 32 << QByteArray(QByteArray(30, 'a') + "  ");
    // The text would take 36 bytes with its blanks, yet it is kept whole: trailing blanks are
    // padding, written only as far as the field reaches.
    QTest::newRow("trailing blanks do not count")
        << QByteArray("ΩΩ" + QByteArray(30, ' ')) << 32 << QByteArray("ΩΩ" + QByteArray(30, ' '));
    // Blanks before the cut stay as text: "ab  " fills width 4, and Ω, needing three more bytes,
    // is dropped.
    QTest::newRow("blanks before a character that does not fit")
        << QByteArray("ab  Ω") << 4 << QByteArray("ab  ");
    // The invalid byte becomes one U+FFFD (EF BF BD), so 'a', U+FFFD, 'z' and five blanks make
    // eight characters.
    QTest::newRow("invalid UTF-8 byte becomes a replacement character")
        << QByteArray("a\xFFz") << 8 << QByteArray("a\xEF\xBF\xBDz     ");
}

void TestAnsiText::fixedFieldCuts() {
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    QFETCH(QByteArray, expected);
    const std::string fixed = FixedField(text.toStdString(), width);
    QCOMPARE(Bytes(fixed), expected);
    // FixedField's result always counts width characters, whatever it dropped or padded.
    QCOMPARE(int(CharCount(fixed)), width);
    // What the field holds is what a save and a later read give back.
    QCOMPARE(Bytes(DecodeAnsiField(EncodeAnsiField(text.toStdString(), width), width)), expected);
}

void TestAnsiText::encodeNeverSplitsACharacter() {
    // Leads of 0 to 32 letters move the three multi-byte characters across every cut point of the
    // field; at 32, none of them fit.
    for (std::size_t lead = 0; lead <= 32; ++lead) {
        const std::string text = std::string(lead, 'a') + "Ω日😀";
        const std::string field = EncodeAnsiField(text, 32);
        QCOMPARE(field.size(), std::size_t(32));
        // A cut escape would leave 0x81 or a UTF-8 lead byte without its continuation; the
        // decoder would then read stray Windows-1252 characters instead.
        const std::string back = DecodeAnsiField(field, 32);
        // FixedField is the reference: the decoded field must equal it, so an escape cut short
        // would show up as a mismatch.
        const std::string expected = FixedField(text, 32);
        QCOMPARE(Bytes(back), Bytes(expected));
        // The leading letters always survive the cut; only escaped characters are dropped.
        QVERIFY(expected.starts_with(std::string(std::min<std::size_t>(lead, 32), 'a')));
    }
}

void TestAnsiText::strayEscapeBytes_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("expected");
    // A 0x81 that starts no escape reads as U+F781 (EF 9E 81 in UTF-8).
    QTest::newRow("0x81 then ASCII A")
        << QByteArray("\x81\x41 ") << QByteArray("\xEF\x9E\x81\x41 ");
    // A stray 0x81 as the last byte reads as U+F781 with nothing after it.
    QTest::newRow("0x81 at the end") << QByteArray("AB\x81") << QByteArray("AB\xEF\x9E\x81");
    // C3 A9 would be é, which the encoder writes as a single byte. So this 0x81 is not an escape,
    // and each byte reads as its own Windows-1252 character.
    QTest::newRow("0x81 before a character the writer never escapes")
        << QByteArray("\x81\xC3\xA9") << QByteArray("\xEF\x9E\x81\xC3\x83\xC2\xA9");
    // An incomplete UTF-8 sequence after 0x81 is not an escape either; its bytes read one by one.
    QTest::newRow("0x81 before a cut sequence")
        << QByteArray("\x81\xE6\x97") << QByteArray("\xEF\x9E\x81\xC3\xA6\xE2\x80\x94");
    // Two stray escape bytes in a row each read as U+F781.
    QTest::newRow("0x81 0x81") << QByteArray("\x81\x81 ")
                               << QByteArray("\xEF\x9E\x81\xEF\x9E\x81 ");
    // EF 9E begins U+F781's own UTF-8, but cut short here it is no escape, so every byte reads
    // singly.
    QTest::newRow("0x81 before the UTF-8 of U+F781")
        << QByteArray("\x81\xEF\x9E") << QByteArray("\xEF\x9E\x81\xC3\xAF\xC5\xBE");
    // A complete escape of U+0081 decodes to that one character, and the field's width of 3 adds
    // two blanks.
    QTest::newRow("escaped U+0081 as the earlier writer stored it")
        << QByteArray("\x81\xC2\x81") << QByteArray("\xC2\x81  ");
}

void TestAnsiText::strayEscapeBytes() {
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, expected);
    // Width 3 for every row, although some fields decode to more than three characters' worth of
    // UTF-8 bytes.
    const std::string text = DecodeAnsiField(field.toStdString(), 3);
    QCOMPARE(Bytes(text), expected);
    // Whatever the bytes, they are what a save writes again.
    QCOMPARE(Bytes(EncodeAnsiField(text, 3)), field);
}

void TestAnsiText::everyByteInEveryPosition_data() {
    QTest::addColumn<int>("byte");
    // One data row per byte value, 0x00 to 0xff, named by its two-digit hex.
    for (int b = 0; b < 256; ++b)
        QTest::newRow(qPrintable(QStringLiteral("0x%1").arg(b, 2, 16, QLatin1Char('0')))) << b;
}

void TestAnsiText::everyByteInEveryPosition() {
    QFETCH(int, byte);
    // The byte at each position of a name and of a path, among blanks, letters and escape
    // bytes (so it is also tried as the first byte after an escape byte), and after an
    // escape byte and a UTF-8 lead byte, where it may complete an escape or not.
    const std::vector<std::string> fillers = {"\x81", "\x81\xE6\x97", " ", "a", "\x81\xCE"};
    for (const std::size_t width : {std::size_t(NAME_FIELD), std::size_t(PATH_FIELD)}) {
        // The path, eight times as wide, takes the filler that matters most: the byte after
        // a lone escape byte at every position, and before one.
        const std::size_t fillerCount = width == NAME_FIELD ? fillers.size() : 1;
        for (std::size_t f = 0; f < fillerCount; ++f) {
            const std::string& filler = fillers[f];
            std::string base;
            while (base.size() < width)
                base += filler;
            // Repeating a filler past the width and then cutting it can end the field partway
            // through a filler.
            base.resize(width);
            for (std::size_t pos = 0; pos < width; ++pos) {
                std::string field = base;
                field[pos] = char(byte);
                const std::string text = DecodeAnsiField(field, width);
                // The decoded text always counts width characters: the decoder pads with blanks
                // wherever escapes made the text shorter.
                QCOMPARE(CharCount(text), width);
                // Prints the width, filler and field in hex, so a failing case can be rebuilt by
                // hand.
                if (EncodeAnsiField(text, width) != field)
                    QFAIL(qPrintable(QStringLiteral("width %1, filler %2, position %3: %4")
                                         .arg(width)
                                         .arg(QString::fromLatin1(Bytes(filler).toHex()))
                                         .arg(pos)
                                         .arg(QString::fromLatin1(Bytes(field).toHex()))));
                // What was read is what FixedField keeps.
                if (width == NAME_FIELD)
                    QCOMPARE(Bytes(FixedField(text, width)), Bytes(text));
            }
        }
    }
}

// Each random field must encode back to its own bytes after decoding, and FixedField must leave
// the decoded text as it is.
void TestAnsiText::randomBytesRoundTrip() {
    // Fields of random bytes, weighted towards the ones that start, continue or look like an
    // escape.
    const std::string pool = std::string(
        "\x81\x81\x81\xC2\xCE\xE6\xEF\xF0\xF4\x80\x81\x9E\xA9\xBF\x97 aZ\x8D\x90\x9D\xFF\x00");
    // A fixed seed, so a failing round repeats on every run.
    std::mt19937 rng(99);
    for (int round = 0; round < 20000; ++round) {
        // Three rounds in four use the 32-byte name width and the fourth a 12-byte field. Two
        // rounds in three draw from the pool; the third draws any byte.
        const std::size_t width = round % 4 ? NAME_FIELD : 12;
        std::string field(width, ' ');
        for (char& c : field)
            c = round % 3 ? pool[rng() % pool.size()] : char(rng() % 256);
        const std::string text = DecodeAnsiField(field, width);
        QCOMPARE(Bytes(EncodeAnsiField(text, width)), Bytes(field));
        QCOMPARE(Bytes(FixedField(text, width)), Bytes(text));
    }
}

void TestAnsiText::textsNoFileReadsAsAreKeptAsTheyReadBack() {
    // U+F781 then "Î©" would be written 81 CE A9, which reads as Ω: the field keeps what a
    // save and a read give back, so what the user sees is what the file holds.
    const std::string text = "\xEF\x9E\x81\xC3\x8E\xC2\xA9";
    QCOMPARE(Bytes(FixedField(text, 4)), QByteArray("Ω   "));
    QCOMPARE(Bytes(DecodeAnsiField(EncodeAnsiField(text, 4), 4)), QByteArray("Ω   "));
    // U+F781 before anything else keeps its single byte.
    QCOMPARE(Bytes(EncodeAnsiField("\xEF\x9E\x81Ω", 5)), QByteArray("\x81\x81\xCE\xA9 "));
    // FixedField keeps U+F781 and Ω as they are and pads to five characters with three blanks,
    // while the encoder writes U+F781 as the single byte 0x81.
    QCOMPARE(Bytes(FixedField("\xEF\x9E\x81Ω", 5)), QByteArray("\xEF\x9E\x81Ω   "));
}

void TestAnsiText::randomTextsRoundTrip() {
    // Texts mixing every kind of character the encoding treats differently.
    const std::vector<std::string> pieces = {
        "a",        " ",         "Z",          "\t",          Utf8(0xE9), Utf8(0x20AC), Utf8(0x81),
        Utf8(0x8D), Utf8(0x3A9), Utf8(0x65E5), Utf8(0x1F600), "\xFF",     "\xC3",       "\x81"};
    std::mt19937 rng(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Up to 44 pieces, so many texts exceed both widths and get cut.
        const int n = int(rng() % 45);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % pieces.size()];
        // Odd rounds use width 32 and even rounds width 7, where a single escape already takes
        // most of the field.
        const std::size_t width = round % 2 ? 32 : 7;
        const std::string fixed = FixedField(text, width);
        const std::string field = EncodeAnsiField(text, width);
        QCOMPARE(CharCount(fixed), width);
        QCOMPARE(field.size(), width);
        QVERIFY(TrimmedLength(EncodeAnsiField(fixed, width)) <= width);
        // Encoding the kept text gives the same bytes as encoding the full text, so FixedField
        // cuts exactly where the encoder cuts.
        QCOMPARE(Bytes(EncodeAnsiField(fixed, width)), Bytes(field));
        // Decoding the field gives back what FixedField kept, so the text shown matches what a
        // save leaves in the file.
        QCOMPARE(Bytes(DecodeAnsiField(field, width)), Bytes(fixed));
        // A second pass changes nothing.
        QCOMPARE(Bytes(FixedField(fixed, width)), Bytes(fixed));
    }
}

void TestAnsiText::charCount_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("ASCII") << QByteArray("Door") << 4;
    QTest::newRow("one of each length") << QByteArray("aΩ日😀") << 4;
    // Each invalid byte counts as one character, including a lead byte at the end with no
    // continuation.
    QTest::newRow("invalid bytes count one each") << QByteArray("a\xFF\xC3") << 3;
}

void TestAnsiText::charCount() {
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QCOMPARE(int(CharCount(text.toStdString())), count);
}

void TestAnsiText::upperCase_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ASCII") << QByteArray("beta 2") << QByteArray("BETA 2");
    QTest::newRow("Latin-1") << QByteArray("éñü") << QByteArray("ÉÑÜ");
    // ÿ is raised to Ÿ, U+0178, even though that character lies outside Latin-1.
    QTest::newRow("y diaeresis leaves Latin-1") << QByteArray("ÿ") << QByteArray("Ÿ");
    QTest::newRow("Greek") << QByteArray("ωmega") << QByteArray("ΩMEGA");
    QTest::newRow("Cyrillic") << QByteArray("дверь") << QByteArray("ДВЕРЬ");
    // ß stays as it is, because its upper case is two letters.
    QTest::newRow("sharp s has no single upper case")
        << QByteArray("straße") << QByteArray("STRAßE");
    QTest::newRow("no case") << QByteArray("日本 _1") << QByteArray("日本 _1");
}

void TestAnsiText::upperCase() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(Bytes(UpperCase(text.toStdString())), expected);
}

QTEST_APPLESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"
