/*
 * Checks that a recovery snapshot written by WriteRecoveryFile reads back field for field through
 * ReadRecoveryFile. It also checks that a new write replaces the old file, or leaves it in place
 * when the rename fails, and that ParseRecoveryFile refuses truncated, bit-flipped or resealed
 * damaged bytes. A file is 8 leading bytes, a little-endian 32-bit content length, a 32-bit CRC of
 * the content, then the content. Resealed uses that layout to damage the content while the
 * checksum still matches. init gives each test, and each data row, a fresh temporary folder, and
 * folderEntries shows whether a write left anything beside the recovery file.
 */
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "core/AnsiText.h"
#include "core/FileErrors.h"
#include "core/FileSystem.h"
#include "core/RecoveryFile.h"

using namespace hse;
using namespace std::chrono_literals;

// Lets QTest::addColumn and QFETCH carry a whole snapshot as one data column in roundTrips.
Q_DECLARE_METATYPE(hse::RecoverySnapshot)

namespace {

// Each point is stored at the current NumPoints, and the count then advances, so NumPoints ends up
// equal to the number of points given.
HotSpotType Spot(const std::string& name, std::initializer_list<HSPoint> points, int id = 0) {
    HotSpotType h;
    h.Name = FixedField(name, NAME_CHARS);
    h.ID = int16_t(id);
    h.Priority = 1;
    h.Enabled = 1;
    for (const HSPoint& p : points)
        h.Points[std::size_t(h.NumPoints++)] = p;
    return h;
}

// The time point lies that many milliseconds from the system_clock epoch, so At(-1) is one
// millisecond before it.
std::chrono::system_clock::time_point At(int64_t millis) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(millis));
}

// The byte offsets in damageBehindAGoodChecksumIsRefused_data depend on this snapshot: its
// FilePath is 25 bytes long and its first hotspot is the record they edit.
RecoverySnapshot Example() {
    RecoverySnapshot s;
    s.FilePath = "/home/ana/plans/floor.hsp";
    s.SavedAt = At(1'781'000'000'123);
    s.Document.ImagePath = FixedField("/home/ana/plans/floor.png", IMAGE_PATH_CHARS);
    s.Document.AreaWidth = 640;
    s.Document.AreaHeight = 480;
    s.Document.HotSpots = {Spot("Door", {{1, 1}, {9, 1}, {9, 20}, {1, 1}}, 0),
                           Spot("Window", {{30, 5}, {50, 5}, {40, 15}}, 1)};
    return s;
}

// CRC-32 (the zlib polynomial), written out independently of the code under test, so a test
// can build files that pass the checksum and are damaged inside.
uint32_t Crc32(const QByteArray& bytes) {
    // For each byte, the loop xors the byte into the low bits and then makes eight shift steps. 0u
    // - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // xored in only then, without a branch.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The file with its content replaced and its length and checksum made to match.
QByteArray Resealed(const QByteArray& file, const QByteArray& content) {
    // The first 8 bytes are kept, then the length and checksum are written least significant byte
    // first. For example, a content size of 300 gives the bytes 0x2C, 0x01, 0, 0.
    QByteArray out = file.left(8);
    const auto put32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out += char((v >> (8 * k)) & 0xFF);
    };
    put32(uint32_t(content.size()));
    put32(Crc32(content));
    return out + content;
}

// The bytes come from RecoveryFileBytes, as a QByteArray so that tests can slice and edit them.
QByteArray Bytes(const RecoverySnapshot& s) {
    return QByteArray::fromStdString(RecoveryFileBytes(s));
}

// ImagePath is compared as bytes rather than as text, so any byte value must match exactly.
// Modified must be true on the snapshot read back, whatever the expected one holds.
void CompareSnapshots(const RecoverySnapshot& actual, const RecoverySnapshot& expected) {
    QCOMPARE(QString::fromStdString(actual.FilePath), QString::fromStdString(expected.FilePath));
    QVERIFY(actual.SavedAt == expected.SavedAt);
    QCOMPARE(actual.Document.AreaWidth, expected.Document.AreaWidth);
    QCOMPARE(actual.Document.AreaHeight, expected.Document.AreaHeight);
    QCOMPARE(actual.Document.HeaderReserved, expected.Document.HeaderReserved);
    QCOMPARE(QByteArray::fromStdString(actual.Document.ImagePath),
             QByteArray::fromStdString(expected.Document.ImagePath));
    QCOMPARE(actual.Document.NumHotSpots(), expected.Document.NumHotSpots());
    QVERIFY(actual.Document.HotSpots == expected.Document.HotSpots);
    QVERIFY(actual.Document.Modified);
}

// Fails the rename, the step that would put a new recovery file in place.
class RenameFails : public FileSystem {
public:
    // Returns EIO without renaming anything; WriteRecoveryFile must then report ERR_IO.
    int rename(const std::string&, const std::string&) override { return EIO; }
};

}  // namespace

// Recovery files: the whole unsaved document, written atomically and read back exactly, and
// anything damaged refused.
class TestRecoveryFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void roundTrips_data();
    void roundTrips();
    void replacesThePreviousFile();
    void failedWriteKeepsThePreviousFile();
    void everyTruncationIsRefused();
    void everyByteFlipIsRefused();
    void damageBehindAGoodChecksumIsRefused_data();
    void damageBehindAGoodChecksumIsRefused();
    void fileErrors_data();
    void fileErrors();
    void writesACopyWhileTheDocumentChanges();

private:
    QString tempPath(const QString& name) const { return dir_->filePath(name); }
    // Lists every entry, hidden and system ones included, sorted by name, so a temporary file left
    // behind by a write would appear next to the recovery file.
    QStringList folderEntries() const {
        return QDir(dir_->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    // Replaced by init before each test and data row; destroying the previous QTemporaryDir
    // removes its folder.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestRecoveryFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestRecoveryFile::roundTrips_data() {
    QTest::addColumn<RecoverySnapshot>("snapshot");
    QTest::newRow("example") << Example();

    // Only a file path is set: no hotspots and default values everywhere else.
    RecoverySnapshot empty;
    empty.FilePath = "Unknown.hsp";
    QTest::newRow("new document, nothing in it") << empty;

    RecoverySnapshot wide = Example();
    wide.FilePath = "/home/ana/Bilder/日本/Ω plan.hsp";
    wide.Document.ImagePath = FixedField("/home/ana/Bilder/日本/Ω.png", IMAGE_PATH_CHARS);
    wide.Document.HotSpots.push_back(Spot("Küche 😀", {{1, 2}, {3, 4}, {5, 6}}, 2));
    // The raw bytes in this name must come back byte for byte.
    wide.Document.HotSpots.push_back(
        Spot("\xEF\x9E\x81 lone escape byte", {{1, 2}, {3, 4}, {5, 6}}, 3));
    QTest::newRow("non-ASCII names and paths") << wide;

    // Values a hotspot file cannot hold come back as they were, not cut or clamped.
    RecoverySnapshot beyond = Example();
    beyond.FilePath = "/" + std::string(600, 'p') + ".hsp";
    beyond.Document.AreaWidth = 40000;
    beyond.Document.AreaHeight = -5;
    beyond.Document.HeaderReserved = -2;
    beyond.Document.HotSpots[0].Points[1] = {70000, -70000};
    // A time before the epoch, so the saved time must keep its sign.
    beyond.SavedAt = At(-1);
    QTest::newRow("values beyond the hotspot file's fields") << beyond;

    RecoverySnapshot large;
    large.FilePath = "/tmp/large.hsp";
    large.SavedAt = At(0);
    for (int i = 0; i < 1000; ++i) {
        HotSpotType h = Spot("Room " + std::to_string(10000 + i), {}, i);
        // The count is one more than MAX_POINTS, the 101 of the row name, and the j <= MAX_POINTS
        // loop fills exactly that many points.
        h.NumPoints = MAX_POINTS + 1;
        for (int j = 0; j <= MAX_POINTS; ++j)
            h.Points[std::size_t(j)] = {i * 7 + j, i * 3 - j};
        large.Document.HotSpots.push_back(h);
    }
    QTest::newRow("1000 hotspots of 101 points") << large;
}

void TestRecoveryFile::roundTrips() {
    QFETCH(RecoverySnapshot, snapshot);
    const QString path = tempPath("editor.recovery");
    QCOMPARE(WriteRecoveryFile(path.toStdString(), snapshot), 0);
    // Only the recovery file is in the folder, so no temporary file from the write remains.
    QCOMPARE(folderEntries(), QStringList{"editor.recovery"});
    RecoverySnapshot back;
    QCOMPARE(ReadRecoveryFile(path.toStdString(), back), 0);
    CompareSnapshots(back, snapshot);
}

void TestRecoveryFile::replacesThePreviousFile() {
    const QString path = tempPath("editor.recovery");
    RecoverySnapshot first = Example();
    QCOMPARE(WriteRecoveryFile(path.toStdString(), first), 0);
    RecoverySnapshot second = Example();
    second.Document.HotSpots.pop_back();
    // The second file also differs in its time, not only in its hotspots.
    second.SavedAt += 30s;
    QCOMPARE(WriteRecoveryFile(path.toStdString(), second), 0);
    RecoverySnapshot back;
    QCOMPARE(ReadRecoveryFile(path.toStdString(), back), 0);
    CompareSnapshots(back, second);
    QCOMPARE(folderEntries(), QStringList{"editor.recovery"});
}

void TestRecoveryFile::failedWriteKeepsThePreviousFile() {
    const QString path = tempPath("editor.recovery");
    QCOMPARE(WriteRecoveryFile(path.toStdString(), Example()), 0);
    RecoverySnapshot next = Example();
    next.Document.HotSpots.clear();
    // Only the rename fails, so the new bytes can be written but never put in place.
    RenameFails fs;
    QCOMPARE(WriteRecoveryFile(path.toStdString(), next, fs), ERR_IO);
    RecoverySnapshot back;
    QCOMPARE(ReadRecoveryFile(path.toStdString(), back), 0);
    CompareSnapshots(back, Example());
    // Whatever was written before the failed rename is gone too.
    QCOMPARE(folderEntries(), QStringList{"editor.recovery"});
}

void TestRecoveryFile::everyTruncationIsRefused() {
    const QByteArray whole = Bytes(Example());
    // Every proper prefix, from empty to one byte short, is refused. FilePath is preset to
    // "untouched" to show that a failed parse writes nothing into out.
    for (int length = 0; length < whole.size(); ++length) {
        RecoverySnapshot out = Example();
        out.FilePath = "untouched";
        QCOMPARE(ParseRecoveryFile(whole.left(length).toStdString(), out), ERR_BAD_FILE_FORMAT);
        QCOMPARE(QString::fromStdString(out.FilePath), QStringLiteral("untouched"));
    }
    RecoverySnapshot out;
    // One extra trailing byte is refused too, so the length must match exactly.
    QCOMPARE(ParseRecoveryFile((whole + '\0').toStdString(), out), ERR_BAD_FILE_FORMAT);
}

void TestRecoveryFile::everyByteFlipIsRefused() {
    const QByteArray whole = Bytes(Example());
    for (int at = 0; at < whole.size(); ++at) {
        // The lowest and the highest bit of each byte are flipped in turn, giving two parses per
        // byte. Header, checksum and content bytes all count.
        for (const char flip : {'\x01', '\x80'}) {
            QByteArray damaged = whole;
            damaged[at] = char(damaged[at] ^ flip);
            RecoverySnapshot out;
            QCOMPARE(ParseRecoveryFile(damaged.toStdString(), out), ERR_BAD_FILE_FORMAT);
        }
    }
}

void TestRecoveryFile::damageBehindAGoodChecksumIsRefused_data() {
    QTest::addColumn<QByteArray>("content");
    // The content starts after 16 header bytes: 8 leading bytes, 4 for the length and 4 for the
    // checksum.
    const QByteArray good = Bytes(Example()).mid(16);
    QTest::newRow("a byte too many") << good + 'x';
    QTest::newRow("a byte too few") << good.chopped(1);
    QTest::newRow("nothing") << QByteArray();
    // The hotspot count sits after the time (8), the file path (4 + 25), the area (8), the
    // reserved word (2) and the image path (4 + 256).
    const int countAt = 8 + 4 + 25 + 8 + 2 + 4 + 256;
    QByteArray count = good;
    // countAt is 307. Setting its two lowest bytes to 0xFF makes the hotspot count at least 65535,
    // far more than the remaining bytes can hold.
    count[countAt] = '\xFF';
    count[countAt + 1] = '\xFF';
    QTest::newRow("a count far beyond the bytes") << count;
    // The first record: name (4 + 32), ID, priority, enabled, then the point count.
    QByteArray points = good;
    // Offset 353, the low byte of the first record's point count: 102 is one more than the 101
    // that roundTrips requires the reader to accept.
    points[countAt + 4 + 36 + 6] = char(102);
    QTest::newRow("a record of 102 points") << points;
    // Reuses the array that already holds 102 and overwrites both bytes of that count.
    points[countAt + 4 + 36 + 6] = '\xFF';
    points[countAt + 4 + 36 + 7] = '\xFF';
    QTest::newRow("a negative point count") << points;
    QByteArray text = good;
    // Offset 11 is the top byte of the file path's 4-byte length, which starts after the 8-byte
    // time; 0x7F there makes the declared length far larger than the content.
    text[8 + 3] = '\x7F';
    QTest::newRow("a text longer than the file") << text;
}

void TestRecoveryFile::damageBehindAGoodChecksumIsRefused() {
    QFETCH(QByteArray, content);
    // The damaged content gets a matching length and checksum, so only the checks inside the
    // content can refuse it.
    const QByteArray file = Resealed(Bytes(Example()), content);
    RecoverySnapshot out;
    QCOMPARE(ParseRecoveryFile(file.toStdString(), out), ERR_BAD_FILE_FORMAT);
    // The test's own checksum is the file's: resealing the good content gives a good file.
    QCOMPARE(Resealed(Bytes(Example()), Bytes(Example()).mid(16)), Bytes(Example()));
}

void TestRecoveryFile::fileErrors_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << "none.recovery" << ERR_FILE_NOT_FOUND;
    QTest::newRow("missing folder") << "none/x.recovery" << ERR_PATH_NOT_FOUND;
    QTest::newRow("folder") << "folder" << ERR_PATH_ACCESS;
    // Opening a FIFO for reading blocks until a writer appears; this row requires ReadRecoveryFile
    // to return ERR_PATH_ACCESS instead of waiting.
    QTest::newRow("FIFO does not block") << "fifo" << ERR_PATH_ACCESS;
    QTest::newRow("a hotspot file") << "plan.hsp" << ERR_BAD_FILE_FORMAT;
    QTest::newRow("empty file") << "empty" << ERR_BAD_FILE_FORMAT;
}

void TestRecoveryFile::fileErrors() {
    QFETCH(QString, name);
    QFETCH(int, error);
    // Every row builds all the fixtures, since init has just given it an empty folder.
    QVERIFY(QDir(dir_->path()).mkdir("folder"));
    QCOMPARE(::mkfifo(tempPath("fifo").toStdString().c_str(), 0600), 0);
    QFile hsp(tempPath("plan.hsp"));
    QVERIFY(hsp.open(QIODevice::WriteOnly));
    // 271 bytes in the layout of a hotspot file, which the recovery reader must not take for its
    // own format.
    hsp.write(QByteArray("IQVH001") + QByteArray(264, ' '));
    hsp.close();
    QFile empty(tempPath("empty"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    RecoverySnapshot out;
    QCOMPARE(ReadRecoveryFile(tempPath(name).toStdString(), out), error);
}

void TestRecoveryFile::writesACopyWhileTheDocumentChanges() {
    // The way the editor uses it: copy the document, write the copy on another thread, and
    // go on editing the original meanwhile.
    const QString path = tempPath("editor.recovery");
    RecoverySnapshot live = Example();
    const RecoverySnapshot atTheTime = live;
    int result = -1;
    // The lambda copies path and live when it is created, before the loop below changes live. The
    // thread then moves its copy into WriteRecoveryFile.
    std::thread writer([&result, path, copy = live]() mutable {
        result = WriteRecoveryFile(path.toStdString(), std::move(copy));
    });
    for (int i = 0; i < 200; ++i)
        live.Document.HotSpots.push_back(Spot("More " + std::to_string(i), {{i, i}}, i + 2));
    // The join comes before result is read, so the thread's write to it is visible here.
    writer.join();
    QCOMPARE(result, 0);
    RecoverySnapshot back;
    QCOMPARE(ReadRecoveryFile(path.toStdString(), back), 0);
    // The file holds the snapshot as it was when copied, without any of the 200 hotspots added
    // since.
    CompareSnapshots(back, atTheTime);
}

QTEST_APPLESS_MAIN(TestRecoveryFile)
#include "tst_recoveryfile.moc"
