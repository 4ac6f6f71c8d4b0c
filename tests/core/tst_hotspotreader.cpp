/*
 * Checks how hotspot files damaged in known ways are rejected. Each fixture's bytes are loaded
 * whole and parsed from memory with a ReadFailure, which must report the error code, the byte
 * offset of the field where parsing stopped, that field's name and the problem in words. The path
 * reader must return the same code and leave the same table. A second test cuts a sound file
 * inside its first record and checks which fixed field is named.
 */
#include <QTest>

#include <string>

#include "core/FileErrors.h"
#include "core/HotSpotFile.h"

using namespace hse;

namespace {

const std::string FIXTURES = HSE_FIXTURES_DIR "/hsp/";

}  // namespace

// Reading a file's bytes from memory, and where and why a damaged file stops the read.
class TestHotSpotReader : public QObject {
    Q_OBJECT

private slots:
    void failure_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("error");
        QTest::addColumn<qulonglong>("offset");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("problem");
        const QString pastEnd = "the file ends inside this field";
        QTest::newRow("empty") << "empty.hsp" << ERR_PAST_END << 0ull << "signature" << pastEnd;
        QTest::newRow("header cut in the image path")
            << "truncated-header.hsp" << ERR_PAST_END << 15ull << "image path" << pastEnd;
        QTest::newRow("negative count")
            << "negative-count.hsp" << ERR_INDEX_OUT_OF_RANGE << 7ull << "count"
            << "the count is -1, below 0";
        // Offset 271 is where the first record begins; the next row puts record 2 at 327, so
        // record 1 in that fixture takes 56 bytes.
        QTest::newRow("no record after the header")
            << "missing-record.hsp" << ERR_PAST_END << 271ull << "Name of record 1" << pastEnd;
        QTest::newRow("second record missing")
            << "truncated-record.hsp" << ERR_PAST_END << 327ull << "Name of record 2" << pastEnd;
        // 309 is 271 plus 38, the place of the point count within a record.
        QTest::newRow("102 points")
            << "points-102.hsp" << ERR_INDEX_OUT_OF_RANGE << 309ull << "NumPoints of record 1"
            << "the point count is 102, outside 0..101";
        // 319 is 48 bytes into the record at 271, which is 8 bytes past the fixed fields ending at
        // 40.
        QTest::newRow("cut inside the points")
            << "truncated-points.hsp" << ERR_PAST_END << 319ull << "point 3 of record 1" << pastEnd;
        // Success leaves error 0 and offset 0, with empty field and problem texts.
        QTest::newRow("sound") << "tail-after-records.hsp" << 0 << 0ull << ""
                               << "";
    }
    void failure() {
        QFETCH(QString, file);
        QFETCH(int, error);
        QFETCH(qulonglong, offset);
        QFETCH(QString, field);
        QFETCH(QString, problem);
        std::string bytes;
        // Loading bytes must succeed even for damaged fixtures, because judging the content is
        // left to ParseHotSpotFile.
        QCOMPARE(ReadHotSpotFileBytes(FIXTURES + file.toStdString(), bytes), 0);
        HotSpotDocument fromMemory, fromPath;
        ReadFailure failure;
        QCOMPARE(ParseHotSpotFile(fromMemory, bytes, &failure), error);
        QCOMPARE(failure.error, error);
        QCOMPARE(qulonglong(failure.offset), offset);
        QCOMPARE(QString::fromStdString(failure.field), field);
        QCOMPARE(QString::fromStdString(failure.problem), problem);
        // The path reader gives the same outcome and the same table.
        QCOMPARE(ReadHotSpotFile(fromPath, FIXTURES + file.toStdString()), error);
        // Both readers must leave the same records even when the read fails.
        QVERIFY(fromPath.HotSpots == fromMemory.HotSpots);
        QCOMPARE(fromPath.AreaWidth, fromMemory.AreaWidth);
    }

    // A record cut inside its fixed fields names the first field it lacks.
    void cutInsideFixedFields_data() {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("fieldStart");  // in the record
        QTest::newRow("in the name") << 10 << "Name of record 1" << 0;
        QTest::newRow("in the ID") << 33 << "ID of record 1" << 32;
        // A cut exactly at a field's start names that field at its own offset; a cut inside a
        // field reports the offset where the field starts, as 33 reports 32 for the ID.
        QTest::newRow("before the priority") << 34 << "Priority of record 1" << 34;
        QTest::newRow("in enabled") << 37 << "Enabled of record 1" << 36;
        QTest::newRow("in the point count") << 39 << "NumPoints of record 1" << 38;
    }
    void cutInsideFixedFields() {
        QFETCH(int, keep);
        QFETCH(QString, field);
        QFETCH(int, fieldStart);
        std::string bytes;
        QCOMPARE(ReadHotSpotFileBytes(FIXTURES + "tail-after-records.hsp", bytes), 0);
        // 271 is the first record's start in this fixture, so keep counts the bytes of record 1
        // left after the cut.
        bytes.resize(271 + std::size_t(keep));
        HotSpotDocument doc;
        ReadFailure failure;
        QCOMPARE(ParseHotSpotFile(doc, bytes, &failure), ERR_PAST_END);
        QCOMPARE(QString::fromStdString(failure.field), field);
        QCOMPARE(failure.offset, 271 + std::size_t(fieldStart));
    }
};

QTEST_GUILESS_MAIN(TestHotSpotReader)
#include "tst_hotspotreader.moc"
