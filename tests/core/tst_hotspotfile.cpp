/*
 * Tests hotspot files. SaveHotSpotFile writes a 7-byte signature, four little-endian 16-bit header
 * words (count, reserved, height, width), a 256-byte image path, and one 40-byte record per
 * hotspot, each followed by 4 bytes per point. ReadHotSpotFile replaces a document from such a
 * file. ExampleDoc and ExampleBytes hold the same 327-byte file in both forms, and most cases
 * start from them. Saving is checked for clamped overflow, for each failing file-system step
 * (injected through FaultyFileSystem or a lowered file-size limit), and for permissions, umask and
 * symbolic links. Reading is checked against damaged fixtures and open errors, and init gives each
 * test a fresh folder.
 */
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <string>

#include "core/AnsiText.h"
#include "core/FileErrors.h"
#include "core/FileSystem.h"
#include "core/HotSpotFile.h"
#include "core/NumberText.h"

using namespace hse;

// Lets a whole document be a column of roundTrips' data table.
Q_DECLARE_METATYPE(hse::HotSpotDocument)

namespace {

const std::string FIXTURES = HSE_FIXTURES_DIR "/hsp/";

// The name is cut and padded as FixedField does it, so the record compares equal to what a read
// returns. Points are appended in order, and NumPoints counts them.
HotSpotType Spot(const std::string& name, std::initializer_list<HSPoint> points, int id = 0,
                 int priority = 1, int enabled = 1) {
    HotSpotType h;
    h.Name = FixedField(name, NAME_CHARS);
    h.ID = int16_t(id);
    h.Priority = int16_t(priority);
    h.Enabled = int16_t(enabled);
    for (const HSPoint& p : points)
        h.Points[std::size_t(h.NumPoints++)] = p;
    return h;
}

// A 50 by 50 blank area, no image, and the closed triangle "A".
HotSpotDocument ExampleDoc() {
    HotSpotDocument doc;
    doc.ImagePath = std::string(IMAGE_PATH_CHARS, ' ');
    doc.HotSpots.push_back(Spot("A", {{10, 10}, {40, 10}, {25, 40}, {10, 10}}));
    // Set so that tests can check whether a save clears it or leaves it set.
    doc.Modified = true;
    return doc;
}

// The 327 bytes a save of ExampleDoc at 50 by 50 writes: 7 + 8 header bytes, 256 path bytes, a
// 40-byte record and 4 points of 4 bytes.
QByteArray ExampleBytes() {
    QByteArray b = "IQVH001";
    // The explicit length keeps the zero bytes, which would otherwise end the literal.
    b += QByteArray(
        "\x01\x00"   // count 1
        "\x00\x00"   // reserved
        "\x32\x00"   // height 50
        "\x32\x00",  // width 50
        8);
    b += QByteArray(256, ' ');  // no image
    b += "A" + QByteArray(31, ' ');
    b += QByteArray(
        "\x00\x00"   // ID 0
        "\x01\x00"   // priority 1
        "\x01\x00"   // enabled
        "\x04\x00",  // 4 points
        8);
    b += QByteArray(
        "\x0a\x00\x0a\x00"   // (10, 10)
        "\x28\x00\x0a\x00"   // (40, 10)
        "\x19\x00\x28\x00"   // (25, 40)
        "\x0a\x00\x0a\x00",  // (10, 10)
        16);
    return b;
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // A marker rather than empty bytes, so an unreadable file cannot match an expected empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

std::string Std(const QString& s) {
    return s.toStdString();
}

// Field-by-field comparison, so a failure names the field.
void CompareSpots(const HotSpotType& actual, const HotSpotType& expected) {
    QCOMPARE(QByteArray::fromStdString(actual.Name), QByteArray::fromStdString(expected.Name));
    QCOMPARE(actual.ID, expected.ID);
    QCOMPARE(actual.Priority, expected.Priority);
    QCOMPARE(actual.Enabled, expected.Enabled);
    QCOMPARE(actual.NumPoints, expected.NumPoints);
    // Every slot of Points is compared, including those past NumPoints, so stray values left in
    // unused slots are caught too.
    for (std::size_t j = 0; j < actual.Points.size(); ++j) {
        QCOMPARE(actual.Points[j].X, expected.Points[j].X);
        QCOMPARE(actual.Points[j].Y, expected.Points[j].Y);
    }
}

void CompareTables(const HotSpotDocument& actual, const HotSpotDocument& expected) {
    QCOMPARE(actual.NumHotSpots(), expected.NumHotSpots());
    for (int i = 0; i < actual.NumHotSpots(); ++i) {
        CompareSpots(actual.HotSpots[std::size_t(i)], expected.HotSpots[std::size_t(i)]);
        // Stops at the first failing record, so one difference is not reported again for each
        // later record.
        if (QTest::currentTestFailed())
            return;
    }
}

// Lowers the largest file this process may write, for as long as it lives.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that a write past the limit fails with EFBIG instead of ending the
    // process. Only the soft limit is lowered, so the hard limit stays as it was.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Undoes the constructor's steps in reverse order: the limit first, then the handler.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// Makes the real calls, except for the one step told to fail, which fails with `error`.
// A failing write first lets `writeLimit` bytes through, then fails, as a disk that fills up.
class FaultyFileSystem : public FileSystem {
public:
    // None lets every call through; each other value names the one call made to fail.
    enum class Step { None, Create, Write, Mode, Sync, Close, Rename, SyncFolder };
    Step failing = Step::None;
    int error = EIO;
    // The total number of bytes the write step lets through, across calls, before it fails.
    std::size_t writeLimit = 0;

    int createNew(const std::string& path, int& fd) override {
        return failing == Step::Create ? error : FileSystem::createNew(path, fd);
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        if (failing != Step::Write)
            return FileSystem::write(fd, data, size, written);
        // Bytes count as written only when the real call wrote them. With writeLimit 10, a
        // 327-byte save gets 10 bytes in, and its next write call fails with error.
        written = 0;
        if (writtenSoFar_ >= writeLimit)
            return error;
        const int e =
            FileSystem::write(fd, data, std::min(size, writeLimit - writtenSoFar_), written);
        writtenSoFar_ += written;
        return e;
    }
    int changeMode(int fd, mode_t mode) override {
        return failing == Step::Mode ? error : FileSystem::changeMode(fd, mode);
    }
    int sync(int fd) override { return failing == Step::Sync ? error : FileSystem::sync(fd); }
    // The real close runs before the failure is reported, so the descriptor never stays open;
    // syncFolder works the same way.
    int close(int fd) override {
        const int e = FileSystem::close(fd);
        return failing == Step::Close ? error : e;
    }
    int rename(const std::string& from, const std::string& to) override {
        return failing == Step::Rename ? error : FileSystem::rename(from, to);
    }
    int syncFolder(const std::string& folder) override {
        const int e = FileSystem::syncFolder(folder);
        return failing == Step::SyncFolder ? error : e;
    }

private:
    std::size_t writtenSoFar_ = 0;
};

mode_t ModeOf(const QString& path) {
    struct stat st {};
    // Returns 0 when stat fails; otherwise returns the permission bits with the file type masked
    // off.
    return ::stat(Std(path).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

mode_t CurrentUmask() {
    // The mask can only be read by setting it, so the old mask is put back straight away.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

// Lets Step be a column of failedStepLeavesTheOldFile's data table.
Q_DECLARE_METATYPE(FaultyFileSystem::Step)

// Writing and reading hotspot files: the byte layout, damaged files and file-system errors.
class TestHotSpotFile : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test slot. Replacing the pointer removes the previous folder, so every test
    // starts with an empty one.
    void init();

    void savesTheExampleByteForByte();
    void readsTheExample();
    void emptyDocumentIs271Bytes();
    void recordWithoutPointsIs40Bytes();
    void shortNameIsBlankPadded();
    void foreignSignatureReads();
    void savingOverALongerFileLeavesNoTail();
    void overflowIsReportedAndClamped_data();
    void overflowIsReportedAndClamped();
    void badPointCountIsReportedAndClamped_data();
    void badPointCountIsReportedAndClamped();
    void roundTrips_data();
    void roundTrips();
    void tableLargerThanTheCountField();
    void saveOpenErrors_data();
    void saveOpenErrors();
    void saveWriteErrorIsReported();
    void failedStepLeavesTheOldFile_data();
    void failedStepLeavesTheOldFile();
    void failedSaveOfANewFileLeavesNothing();
    void folderFlushFailureAfterTheRename();
    void readOnlyFolder();
    void keepsThePermissions_data();
    void keepsThePermissions();
    void newFileTakesTheUmask();
    void savesThroughASymbolicLink_data();
    void savesThroughASymbolicLink();
    void everyNameByteReadsAndSavesBack_data();
    void everyNameByteReadsAndSavesBack();
    void loneEscapeBytesSaveBackUnchanged();
    void earlierEscapedNamesStillRead();
    void saveErrorMessages_data();
    void saveErrorMessages();
    void fileErrorNumbers_data();
    void fileErrorNumbers();

    void damagedFiles_data();
    void damagedFiles();
    void everyTruncationOfTheExampleFails();
    void readReplacesTheDocument();
    void readOpenErrors_data();
    void readOpenErrors();
    void hugeFileReadsItsRecords();

    void fileExists_data();
    void fileExists();

private:
    QString tempPath(const QString& name) const { return dir_->filePath(name); }
    // Everything in the test's folder, hidden files included.
    QStringList FolderEntries() const {
        return QDir(dir_->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestHotSpotFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestHotSpotFile::savesTheExampleByteForByte() {
    HotSpotDocument doc = ExampleDoc();
    // A reserved word other than zero must be written as 0, and the document's field is reset to
    // 0.
    doc.HeaderReserved = 9;
    const QString path = tempPath("example.hsp");
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(path), 50, 50);
    // Compared as lists, so a failure prints the error numbers themselves.
    QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()), QList<int>{});
    QVERIFY(outcome.written);
    // A save without errors clears Modified and stores the area's size in the document.
    QVERIFY(!doc.Modified);
    QCOMPARE(doc.HeaderReserved, int16_t(0));
    QCOMPARE(doc.AreaWidth, 50);
    QCOMPARE(doc.AreaHeight, 50);
    const QByteArray bytes = ReadBytes(path);
    QCOMPARE(bytes.size(), 327);
    QCOMPARE(bytes, ExampleBytes());
}

void TestHotSpotFile::readsTheExample() {
    const QString path = tempPath("example.hsp");
    QVERIFY(WriteBytes(path, ExampleBytes()));
    HotSpotDocument doc;
    doc.Modified = true;
    QCOMPARE(ReadHotSpotFile(doc, Std(path)), 0);
    CompareTables(doc, ExampleDoc());
    QCOMPARE(doc.AreaHeight, 50);
    QCOMPARE(doc.AreaWidth, 50);
    QCOMPARE(doc.HeaderReserved, int16_t(0));
    QCOMPARE(QByteArray::fromStdString(doc.ImagePath), QByteArray(256, ' '));
    QVERIFY(doc.Modified);  // what the document's state means is up to the caller
}

void TestHotSpotFile::emptyDocumentIs271Bytes() {
    HotSpotDocument doc;
    doc.ImagePath = "/pics/room.png";
    const QString path = tempPath("empty.hsp");
    QVERIFY(SaveHotSpotFile(doc, Std(path), 640, 480).errors.empty());
    QByteArray expected = "IQVH001";
    expected += QByteArray(
        "\x00\x00\x00\x00"
        "\xE0\x01"   // height 480 comes first
        "\x80\x02",  // then width 640
        8);
    // 14 path bytes and 242 blanks make up the 256-byte field.
    expected += "/pics/room.png" + QByteArray(256 - 14, ' ');
    QCOMPARE(ReadBytes(path), expected);

    HotSpotDocument back;
    // The stale record must be gone after the read, which shows that reading replaces the table
    // instead of appending to it.
    back.HotSpots.push_back(Spot("stale", {}));
    QCOMPARE(ReadHotSpotFile(back, Std(path)), 0);
    QCOMPARE(back.NumHotSpots(), 0);
    QCOMPARE(back.AreaHeight, 480);
    QCOMPARE(back.AreaWidth, 640);
    QCOMPARE(QByteArray::fromStdString(back.ImagePath),
             QByteArray("/pics/room.png" + QByteArray(256 - 14, ' ')));
}

void TestHotSpotFile::recordWithoutPointsIs40Bytes() {
    HotSpotDocument doc;
    doc.HotSpots.push_back(Spot("Nothing", {}, 3, 2, 0));
    const QString path = tempPath("nopoints.hsp");
    QVERIFY(SaveHotSpotFile(doc, Std(path), 10, 10).errors.empty());
    const QByteArray bytes = ReadBytes(path);
    // An empty table takes 271 bytes, and a record without points adds exactly 40.
    QCOMPARE(bytes.size(), 271 + 40);
    // The eight bytes after the name: ID 3, priority 2, enabled 0 and a point count of 0, each a
    // little-endian word.
    QCOMPARE(bytes.mid(271 + 32), QByteArray("\x03\x00\x02\x00\x00\x00\x00\x00", 8));

    HotSpotDocument back;
    QCOMPARE(ReadHotSpotFile(back, Std(path)), 0);
    CompareTables(back, doc);
}

void TestHotSpotFile::shortNameIsBlankPadded() {
    HotSpotDocument doc;
    doc.HotSpots.push_back(Spot("Door", {{1, 1}, {5, 1}, {5, 9}}));
    const QString path = tempPath("door.hsp");
    QVERIFY(SaveHotSpotFile(doc, Std(path), 10, 10).errors.empty());
    // Offset 271 is where the first record's 32-byte name begins.
    QCOMPARE(ReadBytes(path).mid(271, 32), QByteArray("Door" + QByteArray(28, ' ')));

    HotSpotDocument back;
    QCOMPARE(ReadHotSpotFile(back, Std(path)), 0);
    QCOMPARE(QByteArray::fromStdString(back.HotSpots.at(0).Name),
             QByteArray("Door" + QByteArray(28, ' ')));
}

void TestHotSpotFile::foreignSignatureReads() {
    HotSpotDocument doc;
    // The fixture's signature differs from the example's, yet the read succeeds and the rest
    // matches the example.
    QCOMPARE(ReadHotSpotFile(doc, FIXTURES + "foreign-signature.hsp"), 0);
    CompareTables(doc, ExampleDoc());
    QCOMPARE(doc.AreaWidth, 50);
}

void TestHotSpotFile::savingOverALongerFileLeavesNoTail() {
    const QString path = tempPath("long.hsp");
    // 1000 bytes, longer than the 327 the save writes, so any leftover tail would show in the
    // comparison.
    const QByteArray old(1000, '\xEE');
    QVERIFY(WriteBytes(path, old));
    HotSpotDocument doc = ExampleDoc();
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(path), 50, 50);
    QVERIFY(outcome.errors.empty());
    QVERIFY(outcome.written);
    QCOMPARE(ReadBytes(path), ExampleBytes());
    // Only the target remains; no temporary file is left beside it.
    QCOMPARE(FolderEntries(), QStringList{"long.hsp"});

    HotSpotDocument back;
    QCOMPARE(ReadHotSpotFile(back, Std(path)), 0);
    CompareTables(back, ExampleDoc());
}

void TestHotSpotFile::overflowIsReportedAndClamped_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QList<int>>("errors");
    QTest::addColumn<int>("storedX");
    QTest::addColumn<int>("storedY");
    QTest::addColumn<int>("storedWidth");
    QTest::addColumn<int>("storedHeight");

    const QList<int> none;
    const QList<int> one{ERR_OVERFLOW};
    const QList<int> two{ERR_OVERFLOW, ERR_OVERFLOW};
    // A coordinate beyond the signed 16-bit range is stored as 32767 or -32768 and adds one
    // overflow error.
    QTest::newRow("x 40000") << 40000 << 10 << 50.0 << 50.0 << one << 32767 << 10 << 50 << 50;
    QTest::newRow("y -40000") << 10 << -40000 << 50.0 << 50.0 << one << 10 << -32768 << 50 << 50;
    QTest::newRow("x and y") << 40000 << -40000 << 50.0 << 50.0 << two << 32767 << -32768 << 50
                             << 50;
    QTest::newRow("x at the limit")
        << 32767 << -32768 << 50.0 << 50.0 << none << 32767 << -32768 << 50 << 50;
    // An area side beyond 32767 is clamped the same way, with its own overflow error.
    QTest::newRow("width 40000") << 10 << 10 << 40000.0 << 50.0 << one << 10 << 10 << 32767 << 50;
    QTest::newRow("width and height")
        << 10 << 10 << 40000.0 << 40000.0 << two << 10 << 10 << 32767 << 32767;
    // Sizes round to even before the check: 32767.5 rounds to 32768, out of range, while 32766.5
    // rounds to 32766, in range.
    QTest::newRow("height rounds up out of range")
        << 10 << 10 << 50.0 << 32767.5 << one << 10 << 10 << 50 << 32767;
    QTest::newRow("height rounds to even in range")
        << 10 << 10 << 50.0 << 32766.5 << none << 10 << 10 << 50 << 32766;
}

void TestHotSpotFile::overflowIsReportedAndClamped() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QList<int>, errors);
    QFETCH(int, storedX);
    QFETCH(int, storedY);
    QFETCH(int, storedWidth);
    QFETCH(int, storedHeight);

    HotSpotDocument doc;
    doc.ImagePath = "/pics/a.png";
    doc.HotSpots.push_back(Spot("Big", {{1, 2}, {x, y}, {3, 4}}, 5, 7, 1));
    doc.HotSpots.push_back(Spot("Next", {{11, 12}, {13, 14}, {15, 16}, {11, 12}}, 6, 8, 0));
    doc.Modified = true;
    const QString path = tempPath("overflow.hsp");
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(path), width, height);
    QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()), errors);
    QVERIFY(outcome.written);
    // Any overflow leaves the document modified, since the file does not hold its exact values.
    QCOMPARE(doc.Modified, !errors.isEmpty());
    if (!errors.isEmpty())
        QCOMPARE(QByteArray::fromStdString(SaveErrorMessage(errors[0])),
                 QByteArray("ERROR 6 occurred."));
    // Clamping does not change the file size: the header, a record with three points, and a record
    // with four.
    QCOMPARE(ReadBytes(path).size(), 271 + 40 + 3 * 4 + 40 + 4 * 4);

    HotSpotDocument back;
    QCOMPARE(ReadHotSpotFile(back, Std(path)), 0);
    HotSpotDocument expected = doc;
    // Only the second point of the first record differs from the document.
    expected.HotSpots[0].Points[1] = {storedX, storedY};
    CompareTables(back, expected);
    QCOMPARE(back.AreaWidth, storedWidth);
    QCOMPARE(back.AreaHeight, storedHeight);
    // Trim drops the blanks that pad the path to its field.
    QCOMPARE(QByteArray::fromStdString(Trim(back.ImagePath)), QByteArray("/pics/a.png"));
}

void TestHotSpotFile::badPointCountIsReportedAndClamped_data() {
    QTest::addColumn<int>("numPoints");
    QTest::addColumn<int>("stored");
    // A count above what a record holds is stored as the largest it holds, 101, and a negative
    // count as 0. Either one is reported as an index error.
    QTest::newRow("more than a record holds") << 150 << 101;
    QTest::newRow("negative") << -3 << 0;
}

void TestHotSpotFile::badPointCountIsReportedAndClamped() {
    QFETCH(int, numPoints);
    QFETCH(int, stored);
    HotSpotDocument doc;
    HotSpotType bad = Spot("Bad", {});
    // Every slot up to MAX_POINTS is filled, so whatever count the saver keeps can be checked
    // against known points.
    for (int j = 0; j <= MAX_POINTS; ++j)
        bad.Points[std::size_t(j)] = {j, -j};
    bad.NumPoints = int16_t(numPoints);
    doc.HotSpots.push_back(bad);
    doc.HotSpots.push_back(Spot("Good", {{1, 1}, {2, 2}, {3, 1}}));
    doc.Modified = true;
    const QString path = tempPath("points.hsp");
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(path), 50, 50);
    QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()),
             QList<int>{ERR_INDEX_OUT_OF_RANGE});
    // The reported error leaves the document modified.
    QVERIFY(doc.Modified);

    HotSpotDocument back;
    QCOMPARE(ReadHotSpotFile(back, Std(path)), 0);
    QCOMPARE(back.NumHotSpots(), 2);
    QCOMPARE(int(back.HotSpots[0].NumPoints), stored);
    for (int j = 0; j < stored; ++j)
        QVERIFY(back.HotSpots[0].Points[std::size_t(j)] == (HSPoint{j, -j}));
    // The next record comes through whole, so a clamped count does not shift the bytes after it.
    CompareSpots(back.HotSpots[1], doc.HotSpots[1]);
}

void TestHotSpotFile::roundTrips_data() {
    QTest::addColumn<HotSpotDocument>("doc");

    HotSpotDocument plain;
    plain.ImagePath = "/home/ana/plan.png";
    plain.HotSpots = {Spot("Door", {{1, 1}, {9, 1}, {9, 20}, {1, 20}, {1, 1}}, 0, 1, 1),
                      Spot("Window", {{30, 5}, {50, 5}, {40, 15}}, 1, 2, 0)};
    QTest::newRow("names and points") << plain;

    HotSpotDocument wide;
    wide.ImagePath = "/home/ana/Bilder/日本/Ω-Plan.png";
    // Names beyond Windows-1252, including one starting with U+0081, must come back through the
    // escape unchanged.
    wide.HotSpots = {
        Spot("Küche", {{1, 1}, {2, 2}, {3, 1}}, 0), Spot("Ω Omega", {{4, 4}, {5, 5}, {6, 4}}, 1),
        Spot("日本", {{7, 7}, {8, 8}, {9, 7}}, 2), Spot("😀 exit", {{1, 9}, {2, 9}, {2, 8}}, 3),
        Spot("\xC2\x81 after U+0081", {{3, 3}, {4, 4}, {3, 5}}, 4)};
    QTest::newRow("non-ASCII names and path") << wide;

    HotSpotDocument extremes;
    extremes.ImagePath = "C:\\Pictures\\€ and ™.bmp";
    // Extremes of every 16-bit field, including a priority and ID outside what entry accepts, are
    // stored as they are.
    extremes.HotSpots = {Spot("Edges", {{-32768, 32767}, {32767, -32768}, {0, 0}}, -1, 100, 0),
                         Spot("Max ID", {{-1, -1}, {-2, -3}, {-4, -1}}, 32767, -32768, 1)};
    QTest::newRow("extreme coordinates and fields") << extremes;

    HotSpotDocument full;
    HotSpotType big = Spot("Circle-ish", {});
    for (int j = 0; j <= MAX_POINTS; ++j)
        big.Points[std::size_t(j)] = {j * 3, 1000 - j * 7};
    // 101 points, the most a record holds.
    big.NumPoints = MAX_POINTS + 1;
    full.HotSpots = {big};
    QTest::newRow("101 points") << full;

    HotSpotDocument longPath;
    // 301 characters, longer than the field, so the check below compares against FixedField's cut.
    longPath.ImagePath = "/" + std::string(300, 'p');
    QTest::newRow("path longer than the field") << longPath;

    HotSpotDocument many;
    // 300 records, each with distinct name, ID and points, so an offset error would break the
    // comparison.
    for (int i = 0; i < 300; ++i)
        many.HotSpots.push_back(Spot("Spot " + std::to_string(1000 + i),
                                     {{i, i}, {i + 10, i}, {i + 5, i + 9}, {i, i}}, i, i % 100));
    QTest::newRow("many hotspots") << many;
}

void TestHotSpotFile::roundTrips() {
    QFETCH(HotSpotDocument, doc);
    const QString path = tempPath("roundtrip.hsp");
    QVERIFY(SaveHotSpotFile(doc, Std(path), 800, 600).errors.empty());
    HotSpotDocument back;
    QCOMPARE(ReadHotSpotFile(back, Std(path)), 0);
    CompareTables(back, doc);
    QCOMPARE(QByteArray::fromStdString(back.ImagePath),
             QByteArray::fromStdString(FixedField(doc.ImagePath, IMAGE_PATH_CHARS)));
    QCOMPARE(back.AreaWidth, 800);
    QCOMPARE(back.AreaHeight, 600);
}

void TestHotSpotFile::tableLargerThanTheCountField() {
    HotSpotDocument doc;
    // 32768 records, one more than the count field's largest value. The last one, told apart by
    // its ID, is the record that gets dropped.
    doc.HotSpots.assign(32768, Spot("Same", {}));
    doc.HotSpots.back().ID = 42;
    const QString path = tempPath("many.hsp");
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(path), 50, 50);
    QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()), QList<int>{ERR_OVERFLOW});
    // Only 32767 records of 40 bytes each are written, matching the clamped count.
    QCOMPARE(ReadBytes(path).size(), 271 + 32767 * 40);
    HotSpotDocument back;
    QCOMPARE(ReadHotSpotFile(back, Std(path)), 0);
    QCOMPARE(back.NumHotSpots(), 32767);
    QCOMPARE(back.HotSpots.back().ID, int16_t(0));
}

void TestHotSpotFile::saveOpenErrors_data() {
    QTest::addColumn<QString>("path");  // %1 is the test's own folder
    QTest::addColumn<int>("error");
    QTest::newRow("missing folder") << "%1/missing/doc.hsp" << ERR_PATH_NOT_FOUND;
    QTest::newRow("parent is a regular file") << "%1/file.txt/doc.hsp" << ERR_PATH_NOT_FOUND;
    QTest::newRow("folder as target") << "%1" << ERR_PATH_ACCESS;
    // The save does not wait for a reader; it reports the device as unavailable instead.
    QTest::newRow("FIFO without a reader") << "%1/fifo" << ERR_DEVICE_UNAVAILABLE;
    // A device is refused like a folder, as a path that cannot be accessed.
    QTest::newRow("device") << "/dev/null" << ERR_PATH_ACCESS;
    QTest::newRow("read-only kernel setting") << "/proc/sys/kernel/ostype" << ERR_PERMISSION_DENIED;
    // An empty path is reported as a file not found.
    QTest::newRow("empty path") << "" << ERR_FILE_NOT_FOUND;
}

void TestHotSpotFile::saveOpenErrors() {
    QFETCH(QString, path);
    QFETCH(int, error);
    QVERIFY(WriteBytes(tempPath("file.txt"), "text"));
    QCOMPARE(::mkfifo(Std(tempPath("fifo")).c_str(), 0600), 0);
    // Skipped where /proc/sys is not mounted.
    if (path.startsWith("/proc/") && !QFile::exists(path))
        QSKIP("no /proc/sys here");

    HotSpotDocument doc = ExampleDoc();
    const QString target = path.contains("%1") ? path.arg(dir_->path()) : path;
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(target), 50, 50);
    // The open fails, and that is the only error: nothing more is tried.
    QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()), QList<int>{error});
    QVERIFY(!outcome.written);
    QVERIFY(doc.Modified);
    // The regular file used as a parent is left untouched.
    QCOMPARE(ReadBytes(tempPath("file.txt")), QByteArray("text"));
}

void TestHotSpotFile::saveWriteErrorIsReported() {
    const QString path = tempPath("limited.hsp");
    HotSpotDocument doc = ExampleDoc();
    SaveOutcome outcome;
    {
        // A 100-byte limit is short of the 327 bytes the save needs. The write fails with EFBIG,
        // which is reported as a full disk, and the limit is lifted at the end of the block.
        FileSizeLimit limit(100);
        outcome = SaveHotSpotFile(doc, Std(path), 50, 50);
    }
    QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()), QList<int>{ERR_DISK_FULL});
    QVERIFY(!outcome.written);
    QVERIFY(doc.Modified);
    // Nothing of the new file is left: no file of that name, no temporary beside it.
    QCOMPARE(FolderEntries(), QStringList{});
}

void TestHotSpotFile::failedStepLeavesTheOldFile_data() {
    using Step = FaultyFileSystem::Step;
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("errnoValue");
    QTest::addColumn<int>("writeLimit");
    QTest::addColumn<int>("error");
    // Each row pairs an injected errno with the error number it must become, the same mapping
    // FileErrorNumber is checked against below.
    QTest::newRow("folder is read-only") << Step::Create << EROFS << 0 << ERR_PATH_ACCESS;
    QTest::newRow("folder may not be written")
        << Step::Create << EACCES << 0 << ERR_PERMISSION_DENIED;
    QTest::newRow("no room for a new file") << Step::Create << ENOSPC << 0 << ERR_DISK_FULL;
    // A full disk at several points: the start, inside and at the end of the signature, inside the
    // header path, at its end (271), inside the points, and one byte short of 327.
    for (int k : {0, 1, 7, 100, 270, 271, 300, 326})
        QTest::newRow(qPrintable(QStringLiteral("disk full after %1 bytes").arg(k)))
            << Step::Write << ENOSPC << k << ERR_DISK_FULL;
    QTest::newRow("input/output error while writing") << Step::Write << EIO << 50 << ERR_IO;
    QTest::newRow("permissions cannot be copied")
        << Step::Mode << EPERM << 0 << ERR_PERMISSION_DENIED;
    QTest::newRow("flush fails") << Step::Sync << EIO << 0 << ERR_IO;
    QTest::newRow("flush finds the disk full") << Step::Sync << ENOSPC << 0 << ERR_DISK_FULL;
    QTest::newRow("close fails") << Step::Close << EIO << 0 << ERR_IO;
    QTest::newRow("rename refused") << Step::Rename << EACCES << 0 << ERR_PERMISSION_DENIED;
    QTest::newRow("rename of a busy file") << Step::Rename << EBUSY << 0 << ERR_PATH_ACCESS;
}

void TestHotSpotFile::failedStepLeavesTheOldFile() {
    QFETCH(FaultyFileSystem::Step, step);
    QFETCH(int, errnoValue);
    QFETCH(int, writeLimit);
    QFETCH(int, error);
    const QString path = tempPath("plan.hsp");
    QByteArray old = ExampleBytes();
    old[271] = 'B';  // the same layout as the new file, another name
    // The extra 100 bytes make the old file longer than the new one, so a partial overwrite would
    // show.
    old += QByteArray(100, '\xEE');
    QVERIFY(WriteBytes(path, old));
    // A mode of its own, so a save that lost the old permissions would show.
    QCOMPARE(::chmod(Std(path).c_str(), 0640), 0);

    FaultyFileSystem fs;
    fs.failing = step;
    fs.error = errnoValue;
    fs.writeLimit = std::size_t(writeLimit);
    HotSpotDocument doc = ExampleDoc();
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(path), 50, 50, fs);
    QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()), QList<int>{error});
    QVERIFY(!outcome.written);
    QVERIFY(doc.Modified);
    // Whichever step failed, the old file keeps its bytes and mode, and no temporary is left in
    // the folder.
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(ModeOf(path), mode_t(0640));
    QCOMPARE(FolderEntries(), QStringList{"plan.hsp"});
    // The message is the one every failure with that number shows.
    QCOMPARE(QByteArray::fromStdString(SaveErrorMessage(outcome.errors[0])),
             QByteArray("ERROR " + QByteArray::number(error) + " occurred."));
}

void TestHotSpotFile::failedSaveOfANewFileLeavesNothing() {
    using Step = FaultyFileSystem::Step;
    for (Step step : {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
        FaultyFileSystem fs;
        fs.failing = step;
        // A limit of 10 makes the write step fail partway through the file.
        fs.writeLimit = 10;
        HotSpotDocument doc = ExampleDoc();
        const SaveOutcome outcome = SaveHotSpotFile(doc, Std(tempPath("new.hsp")), 50, 50, fs);
        // The default errno is EIO, so every step reports ERR_IO.
        QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()), QList<int>{ERR_IO});
        QVERIFY(doc.Modified);
        // Even a failure at the rename leaves neither the new name nor a temporary.
        QCOMPARE(FolderEntries(), QStringList{});
    }
}

void TestHotSpotFile::folderFlushFailureAfterTheRename() {
    // The new file is in place but may not last a power cut: reported, and still modified.
    const QString path = tempPath("plan.hsp");
    QVERIFY(WriteBytes(path, "old"));
    FaultyFileSystem fs;
    fs.failing = FaultyFileSystem::Step::SyncFolder;
    HotSpotDocument doc = ExampleDoc();
    SaveOutcome outcome = SaveHotSpotFile(doc, Std(path), 50, 50, fs);
    // The rename already happened, so the save reports both the error and that it wrote the file.
    QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()), QList<int>{ERR_IO});
    QVERIFY(outcome.written);
    QVERIFY(doc.Modified);
    QCOMPARE(ReadBytes(path), ExampleBytes());
    QCOMPARE(FolderEntries(), QStringList{"plan.hsp"});

    // A file system that cannot flush folders at all is no failure.
    fs.error = EINVAL;
    outcome = SaveHotSpotFile(doc, Std(path), 50, 50, fs);
    QVERIFY(outcome.errors.empty());
    // With no error left, the save clears Modified.
    QVERIFY(!doc.Modified);
}

void TestHotSpotFile::readOnlyFolder() {
    if (::geteuid() == 0)
        QSKIP("permissions do not bind the super-user; the injected EROFS and EACCES cover it");
    const QString folder = tempPath("locked");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/plan.hsp";
    QVERIFY(WriteBytes(path, "old"));
    QCOMPARE(::chmod(Std(folder).c_str(), 0555), 0);
    HotSpotDocument doc = ExampleDoc();
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(path), 50, 50);
    ::chmod(Std(folder).c_str(), 0755);
    // The folder refuses a new entry. This is reported as permission denied, and the existing file
    // is left as it was.
    QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()),
             QList<int>{ERR_PERMISSION_DENIED});
    QVERIFY(doc.Modified);
    QCOMPARE(ReadBytes(path), QByteArray("old"));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"plan.hsp"});
}

void TestHotSpotFile::keepsThePermissions_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("owner only") << 0600;
    QTest::newRow("group reads") << 0640;
    QTest::newRow("everyone writes") << 0666;
    QTest::newRow("unusual") << 0604;
}

void TestHotSpotFile::keepsThePermissions() {
    QFETCH(int, mode);
    const QString path = tempPath("plan.hsp");
    QVERIFY(WriteBytes(path, QByteArray(500, 'x')));
    QCOMPARE(::chmod(Std(path).c_str(), mode_t(mode)), 0);
    HotSpotDocument doc = ExampleDoc();
    QVERIFY(SaveHotSpotFile(doc, Std(path), 50, 50).errors.empty());
    // The saved file takes the old file's mode, not a mode derived from the umask.
    QCOMPARE(ModeOf(path), mode_t(mode));
    QCOMPARE(ReadBytes(path), ExampleBytes());
}

void TestHotSpotFile::newFileTakesTheUmask() {
    // The expected 0640 is 0666 with the 027 bits cleared.
    const mode_t saved = ::umask(027);
    HotSpotDocument doc = ExampleDoc();
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(tempPath("new.hsp")), 50, 50);
    ::umask(saved);
    QVERIFY(outcome.errors.empty());
    QCOMPARE(ModeOf(tempPath("new.hsp")), mode_t(0640));
    QCOMPARE(CurrentUmask(), saved);
}

void TestHotSpotFile::savesThroughASymbolicLink_data() {
    QTest::addColumn<QString>("link");    // in the test's folder
    QTest::addColumn<QString>("points");  // what the link holds; %1 is the test's folder
    QTest::addColumn<QString>("target");  // the file that gets the bytes
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("absolute link") << "link.hsp"
                                   << "%1/real/plan.hsp"
                                   << "real/plan.hsp" << true;
    QTest::newRow("relative link") << "link.hsp"
                                   << "real/plan.hsp"
                                   << "real/plan.hsp" << true;
    // inner.hsp is itself a link to plan.hsp, so the save has to follow two links.
    QTest::newRow("link to a link") << "link.hsp"
                                    << "real/inner.hsp"
                                    << "real/plan.hsp" << true;
    // The link's target does not exist yet, so the save creates that file.
    QTest::newRow("link to a file not yet there") << "link.hsp"
                                                  << "real/fresh.hsp"
                                                  << "real/fresh.hsp" << false;
}

void TestHotSpotFile::savesThroughASymbolicLink() {
    QFETCH(QString, link);
    QFETCH(QString, points);
    QFETCH(QString, target);
    QFETCH(bool, targetExists);
    QVERIFY(QDir(dir_->path()).mkdir("real"));
    QVERIFY(WriteBytes(tempPath("real/plan.hsp"), QByteArray(1000, 'o')));
    QCOMPARE(::chmod(Std(tempPath("real/plan.hsp")).c_str(), 0604), 0);
    // inner.hsp, a link inside the folder, relative to that folder
    QCOMPARE(::symlink("plan.hsp", Std(tempPath("real/inner.hsp")).c_str()), 0);
    // Absolute link text is built from the test's folder; relative text is stored as given and
    // resolves from the link's own folder.
    const std::string linkText = Std(points.contains("%1") ? points.arg(dir_->path()) : points);
    QCOMPARE(::symlink(linkText.c_str(), Std(tempPath(link)).c_str()), 0);

    HotSpotDocument doc = ExampleDoc();
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(tempPath(link)), 50, 50);
    QVERIFY(outcome.errors.empty());
    QVERIFY(outcome.written);
    QCOMPARE(ReadBytes(tempPath(target)), ExampleBytes());
    // Only a target that already existed has a mode to keep.
    if (targetExists)
        QCOMPARE(ModeOf(tempPath(target)), mode_t(0604));
    // The links are still links, and still say what they said.
    char held[4096] = {};
    // readlink does not add a terminating zero; the zeroed buffer and the size minus one keep held
    // terminated.
    QVERIFY(::readlink(Std(tempPath(link)).c_str(), held, sizeof held - 1) > 0);
    QCOMPARE(QString::fromStdString(held), QString::fromStdString(linkText));
    QVERIFY(::readlink(Std(tempPath("real/inner.hsp")).c_str(), held, sizeof held - 1) > 0);
    QStringList expected{"inner.hsp", "plan.hsp"};
    if (!targetExists)
        expected.prepend("fresh.hsp");
    QCOMPARE(QDir(tempPath("real"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
             expected);
    // The outer link is still a link and has not been replaced by a regular file.
    QCOMPARE(FolderEntries(), (QStringList{"link.hsp", "real"}));
}

void TestHotSpotFile::everyNameByteReadsAndSavesBack_data() {
    QTest::addColumn<int>("byte");
    for (int b = 0; b < 256; ++b)
        QTest::newRow(qPrintable(QStringLiteral("0x%1").arg(b, 2, 16, QLatin1Char('0')))) << b;
}

void TestHotSpotFile::everyNameByteReadsAndSavesBack() {
    // One file per byte value: a record for each position of the name, among blanks and
    // among escape bytes, and an image path of nothing but that byte.
    QFETCH(int, byte);
    const char b = char(byte);
    QByteArray bytes = "IQVH001";
    // Two fillers times 32 positions. The count fits in its low byte, and the high byte is the
    // first zero of the next append.
    const int count = 2 * 32;
    bytes += char(count);
    // The count's high byte, the reserved word, then height 50 and width 50.
    bytes += QByteArray("\x00\x00\x00\x32\x00\x32\x00", 7);
    bytes += QByteArray(256, b);
    for (const char filler : {' ', '\x81'}) {
        for (int pos = 0; pos < 32; ++pos) {
            QByteArray name(32, filler);
            name[pos] = b;
            bytes += name;
            // After each name: ID 0, priority 1, enabled 1, one point and that point (5, 6).
            bytes += QByteArray("\x00\x00\x01\x00\x01\x00\x01\x00\x05\x00\x06\x00", 12);
        }
    }
    const QString path = tempPath("names.hsp");
    QVERIFY(WriteBytes(path, bytes));
    HotSpotDocument doc;
    QCOMPARE(ReadHotSpotFile(doc, Std(path)), 0);
    QCOMPARE(doc.NumHotSpots(), count);
    // Saved in file order (the table's order is the reader's, not re-sorted).
    const SaveOutcome outcome = SaveHotSpotFile(doc, Std(path), 50, 50);
    QCOMPARE(QList<int>(outcome.errors.begin(), outcome.errors.end()), QList<int>{});
    const QByteArray saved = ReadBytes(path);
    // Reports only the first differing offset, since the file holds 64 records and a full dump
    // would be too long to read.
    if (saved != bytes) {
        int at = 0;
        while (at < saved.size() && at < bytes.size() && saved[at] == bytes[at])
            ++at;
        QFAIL(qPrintable(QStringLiteral("first difference at byte %1").arg(at)));
    }
    HotSpotDocument back;
    QCOMPARE(ReadHotSpotFile(back, Std(path)), 0);
    // Reading the saved file gives the same table and path as the first read.
    QVERIFY(back.HotSpots == doc.HotSpots);
    QCOMPARE(QByteArray::fromStdString(back.ImagePath), QByteArray::fromStdString(doc.ImagePath));
}

void TestHotSpotFile::loneEscapeBytesSaveBackUnchanged() {
    const QString fixture = QString::fromStdString(FIXTURES + "lone-escape-bytes.hsp");
    const QByteArray original = ReadBytes(fixture);
    HotSpotDocument doc;
    QCOMPARE(ReadHotSpotFile(doc, Std(fixture)), 0);
    std::string expected;
    // Eleven pairs of U+F781 and a blank, then ten blanks: 32 characters in all.
    for (int i = 0; i < 11; ++i)
        expected += "\xEF\x9E\x81 ";  // U+F781 and a blank
    expected += std::string(10, ' ');
    QCOMPARE(QByteArray::fromStdString(doc.HotSpots.at(0).Name),
             QByteArray::fromStdString(expected));
    QCOMPARE(CharCount(doc.HotSpots[0].Name), std::size_t(NAME_CHARS));
    // The name is what the dialogs keep, so a change that leaves it alone saves it whole.
    QCOMPARE(QByteArray::fromStdString(FixedField(doc.HotSpots[0].Name, NAME_CHARS)),
             QByteArray::fromStdString(expected));
    const QString path = tempPath("saved.hsp");
    QVERIFY(SaveHotSpotFile(doc, Std(path), 50, 50).errors.empty());
    // The saved file equals the fixture byte for byte.
    QCOMPARE(ReadBytes(path), original);
}

void TestHotSpotFile::earlierEscapedNamesStillRead() {
    const QString fixture = QString::fromStdString(FIXTURES + "escaped-names.hsp");
    HotSpotDocument doc;
    // The fixture holds three names stored as escapes; each reads as its own character, padded
    // like any other name.
    QCOMPARE(ReadHotSpotFile(doc, Std(fixture)), 0);
    QCOMPARE(doc.NumHotSpots(), 3);
    QCOMPARE(QByteArray::fromStdString(doc.HotSpots[0].Name),
             QByteArray::fromStdString(FixedField("Ω", NAME_CHARS)));
    QCOMPARE(QByteArray::fromStdString(doc.HotSpots[1].Name),
             QByteArray::fromStdString(FixedField("\xC2\x81 control", NAME_CHARS)));
    QCOMPARE(QByteArray::fromStdString(doc.HotSpots[2].Name),
             QByteArray::fromStdString(FixedField("日本", NAME_CHARS)));
    const QString path = tempPath("saved.hsp");
    QVERIFY(SaveHotSpotFile(doc, Std(path), 50, 50).errors.empty());
    // Saving writes back exactly the fixture's bytes.
    QCOMPARE(ReadBytes(path), ReadBytes(fixture));
}

void TestHotSpotFile::saveErrorMessages_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("message");
    // Only 53, 68 and 76 have a text; every other number gets the generic form.
    QTest::newRow("53") << 53 << QByteArray("ERROR 53: File does not exist.");
    QTest::newRow("68") << 68 << QByteArray("ERROR 68: Drive not available.");
    QTest::newRow("76") << 76 << QByteArray("ERROR 76: Path does not exist.");
    QTest::newRow("6") << 6 << QByteArray("ERROR 6 occurred.");
    QTest::newRow("61") << 61 << QByteArray("ERROR 61 occurred.");
    QTest::newRow("75") << 75 << QByteArray("ERROR 75 occurred.");
}

void TestHotSpotFile::saveErrorMessages() {
    QFETCH(int, error);
    QFETCH(QByteArray, message);
    QCOMPARE(QByteArray::fromStdString(SaveErrorMessage(error)), message);
}

void TestHotSpotFile::fileErrorNumbers_data() {
    QTest::addColumn<int>("errnoValue");
    QTest::addColumn<QString>("path");  // %1 is the test's own folder
    QTest::addColumn<int>("error");
    // ENOENT depends on the folder: file not found when the folder exists or no folder is given,
    // path not found when a folder part is missing or is a file.
    QTest::newRow("ENOENT in an existing folder") << ENOENT << "%1/x.hsp" << ERR_FILE_NOT_FOUND;
    QTest::newRow("ENOENT without a folder part") << ENOENT << "x.hsp" << ERR_FILE_NOT_FOUND;
    QTest::newRow("ENOENT at the root") << ENOENT << "/x.hsp" << ERR_FILE_NOT_FOUND;
    QTest::newRow("ENOENT in a missing folder") << ENOENT << "%1/no/x.hsp" << ERR_PATH_NOT_FOUND;
    QTest::newRow("ENOENT under a file") << ENOENT << "%1/file.txt/x.hsp" << ERR_PATH_NOT_FOUND;
    QTest::newRow("ENOTDIR") << ENOTDIR << "%1/x" << ERR_PATH_NOT_FOUND;
    QTest::newRow("ELOOP") << ELOOP << "%1/x" << ERR_PATH_NOT_FOUND;
    QTest::newRow("ENXIO") << ENXIO << "%1/x" << ERR_DEVICE_UNAVAILABLE;
    QTest::newRow("ENODEV") << ENODEV << "%1/x" << ERR_DEVICE_UNAVAILABLE;
    QTest::newRow("ENOMEDIUM") << ENOMEDIUM << "%1/x" << ERR_DEVICE_UNAVAILABLE;
    QTest::newRow("EACCES") << EACCES << "%1/x" << ERR_PERMISSION_DENIED;
    QTest::newRow("EPERM") << EPERM << "%1/x" << ERR_PERMISSION_DENIED;
    QTest::newRow("EROFS") << EROFS << "%1/x" << ERR_PATH_ACCESS;
    QTest::newRow("EISDIR") << EISDIR << "%1/x" << ERR_PATH_ACCESS;
    QTest::newRow("ENOSPC") << ENOSPC << "%1/x" << ERR_DISK_FULL;
    QTest::newRow("EDQUOT") << EDQUOT << "%1/x" << ERR_DISK_FULL;
    QTest::newRow("EFBIG") << EFBIG << "%1/x" << ERR_DISK_FULL;
    QTest::newRow("EIO") << EIO << "%1/x" << ERR_IO;
    QTest::newRow("EMFILE") << EMFILE << "%1/x" << ERR_TOO_MANY_FILES;
    QTest::newRow("ENFILE") << ENFILE << "%1/x" << ERR_TOO_MANY_FILES;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "%1/x" << ERR_BAD_FILE_NAME;
    QTest::newRow("ENOMEM") << ENOMEM << "%1/x" << ERR_OUT_OF_MEMORY;
    QTest::newRow("EBUSY") << EBUSY << "%1/x" << ERR_PATH_ACCESS;
}

void TestHotSpotFile::fileErrorNumbers() {
    QFETCH(int, errnoValue);
    QFETCH(QString, path);
    QFETCH(int, error);
    // file.txt exists so that the under-a-file case has a regular file as its parent.
    QVERIFY(WriteBytes(tempPath("file.txt"), "text"));
    const QString full = path.contains("%1") ? path.arg(dir_->path()) : path;
    QCOMPARE(FileErrorNumber(errnoValue, Std(full)), error);
}

void TestHotSpotFile::damagedFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("entries");  // complete entries read before the failure
    QTest::addColumn<int>("areaWidth");

    // Before each read the document holds a stale entry and an area width of 999.
    QTest::newRow("empty file") << "empty.hsp" << ERR_PAST_END << 0 << 999;
    // Header fields read before the cut are kept, so the width changes from 999 even though the
    // read fails.
    QTest::newRow("header cut inside the path")
        << "truncated-header.hsp" << ERR_PAST_END << 0 << 88;
    QTest::newRow("record missing") << "missing-record.hsp" << ERR_PAST_END << 0 << 50;
    // Complete records read before the failing one stay in the table.
    QTest::newRow("second record cut") << "truncated-record.hsp" << ERR_PAST_END << 1 << 50;
    QTest::newRow("points cut") << "truncated-points.hsp" << ERR_PAST_END << 0 << 50;
    QTest::newRow("negative count") << "negative-count.hsp" << ERR_INDEX_OUT_OF_RANGE << 0 << 50;
    QTest::newRow("most negative count")
        << "most-negative-count.hsp" << ERR_INDEX_OUT_OF_RANGE << 0 << 50;
    QTest::newRow("record of 200 points") << "points-200.hsp" << ERR_INDEX_OUT_OF_RANGE << 1 << 50;
    QTest::newRow("record of 102 points") << "points-102.hsp" << ERR_INDEX_OUT_OF_RANGE << 0 << 50;
    QTest::newRow("negative point count")
        << "negative-points.hsp" << ERR_INDEX_OUT_OF_RANGE << 0 << 50;
    // A count larger than the file holds reads records until the bytes run out, keeping the one
    // that was complete.
    QTest::newRow("count 32767 in a tiny file") << "huge-count.hsp" << ERR_PAST_END << 1 << 50;
    QTest::newRow("foreign signature") << "foreign-signature.hsp" << 0 << 1 << 50;
    // Bytes after the last counted record are no error.
    QTest::newRow("bytes after the last record") << "tail-after-records.hsp" << 0 << 1 << 50;
}

void TestHotSpotFile::damagedFiles() {
    QFETCH(QString, file);
    QFETCH(int, error);
    QFETCH(int, entries);
    QFETCH(int, areaWidth);
    HotSpotDocument doc;
    doc.HotSpots.push_back(Spot("stale", {{1, 1}}));
    doc.AreaWidth = 999;
    // 0 means the read succeeded.
    QCOMPARE(ReadHotSpotFile(doc, FIXTURES + Std(file)), error);
    QCOMPARE(doc.NumHotSpots(), entries);
    QCOMPARE(doc.AreaWidth, areaWidth);
    if (entries > 0)
        CompareSpots(doc.HotSpots[0], ExampleDoc().HotSpots[0]);
}

void TestHotSpotFile::everyTruncationOfTheExampleFails() {
    const QByteArray example = ExampleBytes();
    const QString path = tempPath("cut.hsp");
    // Every length short of 327, zero included, fails as past the end and leaves no entries.
    for (int length = 0; length < example.size(); ++length) {
        QVERIFY(WriteBytes(path, example.left(length)));
        HotSpotDocument doc;
        QCOMPARE(ReadHotSpotFile(doc, Std(path)), ERR_PAST_END);
        QCOMPARE(doc.NumHotSpots(), 0);
    }
}

void TestHotSpotFile::readReplacesTheDocument() {
    HotSpotDocument doc;
    doc.HotSpots = {Spot("x", {}), Spot("y", {}), Spot("z", {})};
    doc.HeaderReserved = 4;
    doc.AreaHeight = 1;
    doc.AreaWidth = 2;
    doc.ImagePath = "/old.png";
    doc.Modified = false;
    const QString path = tempPath("example.hsp");
    QByteArray bytes = ExampleBytes();
    // Byte 9 is the reserved word's low byte, after the 7-byte signature and the 2-byte count.
    bytes[9] = '\x07';  // reserved word
    QVERIFY(WriteBytes(path, bytes));
    QCOMPARE(ReadHotSpotFile(doc, Std(path)), 0);
    CompareTables(doc, ExampleDoc());
    QCOMPARE(doc.HeaderReserved, int16_t(7));
    QCOMPARE(doc.AreaHeight, 50);
    QCOMPARE(doc.AreaWidth, 50);
    QCOMPARE(QByteArray::fromStdString(doc.ImagePath), QByteArray(256, ' '));
    QVERIFY(!doc.Modified);
}

void TestHotSpotFile::readOpenErrors_data() {
    QTest::addColumn<QString>("path");  // %1 is the test's own folder
    QTest::addColumn<int>("error");
    QTest::newRow("missing file") << "%1/none.hsp" << ERR_FILE_NOT_FOUND;
    QTest::newRow("missing folder") << "%1/none/doc.hsp" << ERR_PATH_NOT_FOUND;
    QTest::newRow("parent is a regular file") << "%1/file.txt/doc.hsp" << ERR_PATH_NOT_FOUND;
    QTest::newRow("folder") << "%1" << ERR_PATH_ACCESS;
    // Opening a FIFO for reading does not wait for a writer; it is refused like a folder or a
    // device.
    QTest::newRow("FIFO does not block") << "%1/fifo" << ERR_PATH_ACCESS;
    QTest::newRow("device") << "/dev/zero" << ERR_PATH_ACCESS;
}

void TestHotSpotFile::readOpenErrors() {
    QFETCH(QString, path);
    QFETCH(int, error);
    QVERIFY(WriteBytes(tempPath("file.txt"), "text"));
    QCOMPARE(::mkfifo(Std(tempPath("fifo")).c_str(), 0600), 0);
    HotSpotDocument doc = ExampleDoc();
    doc.AreaWidth = 123;
    const QString full = path.contains("%1") ? path.arg(dir_->path()) : path;
    QCOMPARE(ReadHotSpotFile(doc, Std(full)), error);
    // Nothing could be read, so nothing changed.
    CompareTables(doc, ExampleDoc());
    QCOMPARE(doc.AreaWidth, 123);
}

void TestHotSpotFile::hugeFileReadsItsRecords() {
    // 20 MB: more than the largest file a count can describe; the bytes past the records
    // are never used, so the file reads like any other.
    const QString path = tempPath("huge.hsp");
    QVERIFY(WriteBytes(path, ExampleBytes()));
    // Extends the file with zero bytes up to 20 MB after the example's 327 bytes.
    QCOMPARE(::truncate(Std(path).c_str(), 20 * 1024 * 1024), 0);
    HotSpotDocument doc;
    QCOMPARE(ReadHotSpotFile(doc, Std(path)), 0);
    CompareTables(doc, ExampleDoc());
}

void TestHotSpotFile::fileExists_data() {
    QTest::addColumn<QString>("path");  // %1 is the test's own folder
    QTest::addColumn<bool>("exists");
    QTest::newRow("regular file") << "%1/file.txt" << true;
    QTest::newRow("empty regular file") << "%1/empty" << true;
    QTest::newRow("link to a regular file") << "%1/link" << true;
    QTest::newRow("missing file") << "%1/none" << false;
    QTest::newRow("dangling link") << "%1/dangling" << false;
    // FileExists is true only for regular files, reached directly or through a link; the folder,
    // FIFO, device, missing file and empty path all give false.
    QTest::newRow("folder") << "%1" << false;
    QTest::newRow("FIFO does not block") << "%1/fifo" << false;
    QTest::newRow("device") << "/dev/null" << false;
    QTest::newRow("empty path") << "" << false;
}

void TestHotSpotFile::fileExists() {
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QVERIFY(WriteBytes(tempPath("file.txt"), "text"));
    QVERIFY(WriteBytes(tempPath("empty"), ""));
    QCOMPARE(::symlink(Std(tempPath("file.txt")).c_str(), Std(tempPath("link")).c_str()), 0);
    // The link points at "gone", which is never created, so the link dangles.
    QCOMPARE(::symlink(Std(tempPath("gone")).c_str(), Std(tempPath("dangling")).c_str()), 0);
    QCOMPARE(::mkfifo(Std(tempPath("fifo")).c_str(), 0600), 0);
    const QString full = path.contains("%1") ? path.arg(dir_->path()) : path;
    QCOMPARE(FileExists(Std(full)), exists);
}

QTEST_APPLESS_MAIN(TestHotSpotFile)
#include "tst_hotspotfile.moc"
