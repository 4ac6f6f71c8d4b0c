#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QMimeType>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The MIME type the editor installs for hotspot files, as a desktop sees it: the package is put
// into a mime folder of its own, compiled by update-mime-database as on an installed system,
// and Qt's MIME database (the one file managers built on Qt use) names files by it.
class TestMimeType : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void namesHotspotFiles_data();
    void namesHotspotFiles();
    void describesTheType();

private:
    QTemporaryDir root_;
    QString write(const QString& name, const QByteArray& bytes);
};

namespace {

const QString kType = QStringLiteral("application/x-hotspot-map");
const QString kPackage =
    QStringLiteral(HSE_FIXTURES_DIR "/../../packaging/net.hotspoteditor.HotspotEditor.mime.xml");

// The start of a hotspot file: its signature, then a count of no hotspots.
QByteArray hotspotBytes() {
    QByteArray bytes("IQVH001");
    bytes.append(QByteArray(271 - bytes.size(), '\0'));
    return bytes;
}

}  // namespace

void TestMimeType::initTestCase() {
    QVERIFY(root_.isValid());
    const QString mime = root_.filePath(QStringLiteral("data/mime"));
    QVERIFY(QDir().mkpath(mime + QStringLiteral("/packages")));
    QVERIFY(QFile::copy(kPackage, mime + QStringLiteral("/packages/hotspot-editor.xml")));
    // Only this folder is searched, by update-mime-database and by the database before it is
    // first used.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root_.filePath(QStringLiteral("data"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root_.filePath(QStringLiteral("home"))));
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    QVERIFY2(!update.isEmpty(), "update-mime-database (shared-mime-info) is not installed");
    QProcess process;
    process.start(update, {mime});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // update-mime-database reports every fault of a package on its error output.
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QVERIFY(QFile::exists(mime + QStringLiteral("/mime.cache")));

    QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("files"))));
}

QString TestMimeType::write(const QString& name, const QByteArray& bytes) {
    const QString path = root_.filePath(QStringLiteral("files/") + name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestMimeType::namesHotspotFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("hotspotFile");

    QTest::newRow("lower-case extension") << "map.hsp" << hotspotBytes() << true;
    QTest::newRow("upper-case extension, as the editor saves")
        << "MAP.HSP" << hotspotBytes() << true;
    QTest::newRow("mixed-case extension") << "Map.Hsp" << hotspotBytes() << true;
    QTest::newRow("empty file named .HSP") << "new.HSP" << QByteArray() << true;
    QTest::newRow("signature, no extension") << "hotspots" << hotspotBytes() << true;
    QTest::newRow("signature of another version") << "other" << QByteArray("IQVH002") << false;
    QTest::newRow("text, no extension") << "notes" << QByteArray("IQV is not enough\n") << false;
}

void TestMimeType::namesHotspotFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, hotspotFile);
    const QString path = write(name, bytes);
    QVERIFY(!path.isEmpty());
    const QMimeDatabase db;
    QCOMPARE(db.mimeTypeForFile(path).name() == kType, hotspotFile);
    if (!name.contains(QLatin1Char('.')))
        QCOMPARE(db.mimeTypeForData(bytes).name() == kType, hotspotFile);
}

void TestMimeType::describesTheType() {
    const QMimeType type = QMimeDatabase().mimeTypeForName(kType);
    QVERIFY(type.isValid());
    QCOMPARE(type.comment(), QStringLiteral("Hotspot file"));
    QCOMPARE(type.globPatterns(), QStringList{QStringLiteral("*.hsp")});
    QCOMPARE(type.preferredSuffix(), QStringLiteral("hsp"));
}

QTEST_GUILESS_MAIN(TestMimeType)
#include "tst_mimetype.moc"
