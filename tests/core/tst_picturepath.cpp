// Where a picture named by a file is read from, and how an exported file names it, over a small
// tree of real folders: site/page, pics/pic.png, doc/pic.png (a second picture of the same
// name) and doc/sub/deep.png; the current folder is `work`, which holds cwd.png.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include "core/PicturePath.h"

using namespace hse;

// Builds a real folder tree once for all rows, because the functions under test look at the file
// system and the current folder.
class TestPicturePath : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void location_data();
    void location();
    void pathFrom_data();
    void pathFrom();

private:
    // "@" at the start of a path stands for the root of the tree.
    std::string expand(const QString& path) const;

    // Holds the tree; QTemporaryDir removes it with its contents when the fixture is destroyed.
    QTemporaryDir root_;
    // The current folder before the tests, put back by cleanupTestCase so that other code does not
    // inherit `work`.
    QString previousFolder_;
};

void TestPicturePath::initTestCase() {
    QVERIFY(root_.isValid());
    QDir dir(root_.path());
    // "my pics" contains a blank for the row that checks blanks in names.
    for (const char* folder : {"site/page", "pics", "doc/sub", "work", "my pics"})
        QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
    // Opening each file for writing creates it empty; only its existence matters to the lookups.
    for (const char* file :
         {"pics/pic.png", "doc/pic.png", "doc/sub/deep.png", "work/cwd.png", "my pics/a b.png"}) {
        QFile f(dir.filePath(QString::fromLatin1(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The current folder is saved before it changes; from here on, relative names such as cwd.png
    // resolve against `work`.
    previousFolder_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("work"))));
}

void TestPicturePath::cleanupTestCase() {
    QDir::setCurrent(previousFolder_);
}

// Only a leading "@" is replaced, and an empty path stays empty. Expected values go through the
// same expansion, so rows compare against real absolute paths.
std::string TestPicturePath::expand(const QString& path) const {
    QString p = path;
    if (p.startsWith(QLatin1Char('@')))
        p = root_.path() + p.mid(1);
    return p.toStdString();
}

// The rows fix the lookup order. An absolute path is kept. A relative path found beside the naming
// folder is joined to it without resolving "..". Otherwise the path is returned as given, whether
// it exists in the current folder or nowhere.
void TestPicturePath::location_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("namingFolder");
    QTest::addColumn<QString>("read");
    QTest::newRow("beside the naming file") << "pic.png"
                                            << "@/doc"
                                            << "@/doc/pic.png";
    QTest::newRow("in a folder below it") << "sub/deep.png"
                                          << "@/doc"
                                          << "@/doc/sub/deep.png";
    QTest::newRow("up and across") << "../pics/pic.png"
                                   << "@/doc"
                                   << "@/doc/../pics/pic.png";
    // cwd.png is not in doc but exists in work, so the relative name is returned as given, to be
    // read from the current folder.
    QTest::newRow("not beside: the current folder") << "cwd.png"
                                                    << "@/doc"
                                                    << "cwd.png";
    QTest::newRow("nowhere: as given") << "gone.png"
                                       << "@/doc"
                                       << "gone.png";
    // With no naming folder, the path is returned as given even though pic.png is not in work.
    QTest::newRow("no naming folder") << "pic.png" << QString() << "pic.png";
    QTest::newRow("absolute stays") << "@/pics/pic.png"
                                    << "@/doc"
                                    << "@/pics/pic.png";
    QTest::newRow("blank area") << QString() << "@/doc" << QString();
}

void TestPicturePath::location() {
    QFETCH(QString, path);
    QFETCH(QString, namingFolder);
    QFETCH(QString, read);
    QCOMPARE(PictureLocation(expand(path), expand(namingFolder)), expand(read));
}

// The written path is relative to the export folder and normalized: "./" is removed and a trailing
// slash on the folder is ignored. The picture is first located as location_data describes.
void TestPicturePath::pathFrom_data() {
    QTest::addColumn<QString>("folder");  // where the exported file goes
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("namingFolder");
    QTest::addColumn<QString>("written");
    QTest::newRow("absolute, same folder") << "@/pics"
                                           << "@/pics/pic.png"
                                           << "@/doc"
                                           << "pic.png";
    QTest::newRow("absolute, up two") << "@/site/page"
                                      << "@/pics/pic.png" << QString() << "../../pics/pic.png";
    QTest::newRow("relative to its file, exported elsewhere") << "@/site"
                                                              << "pic.png"
                                                              << "@/doc"
                                                              << "../doc/pic.png";
    QTest::newRow("relative with dots") << "@/doc/sub"
                                        << "../../pics/./pic.png"
                                        << "@/doc/sub"
                                        << "../../pics/pic.png";
    // cwd.png is found only in the current folder, so from site it is written as ../work/cwd.png.
    QTest::newRow("found from the current folder") << "@/site"
                                                   << "cwd.png"
                                                   << "@/doc"
                                                   << "../work/cwd.png";
    QTest::newRow("blanks in names") << "@/site"
                                     << "@/my pics/a b.png" << QString() << "../my pics/a b.png";
    QTest::newRow("folder named with a trailing slash")
        << "@/pics/"
        << "@/pics/pic.png" << QString() << "pic.png";
    // A path the editor cannot follow (one made on another machine) is passed on unchanged.
    QTest::newRow("missing picture") << "@/site"
                                     << "gone.png"
                                     << "@/doc"
                                     << "gone.png";
    // A backslash path that does not exist here is passed on unchanged rather than rewritten.
    QTest::newRow("another system's path") << "@/site"
                                           << "C:\\pics\\pic.bmp"
                                           << "@/doc"
                                           << "C:\\pics\\pic.bmp";
    QTest::newRow("blank area") << "@/site" << QString() << "@/doc" << QString();
}

void TestPicturePath::pathFrom() {
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QFETCH(QString, namingFolder);
    QFETCH(QString, written);
    QCOMPARE(PicturePathFrom(expand(folder), expand(path), expand(namingFolder)), expand(written));
}

// Provides a main that runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestPicturePath)
#include "tst_picturepath.moc"
