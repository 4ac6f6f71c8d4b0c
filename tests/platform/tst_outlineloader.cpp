/*
 * Checks the outline engine loader three ways: the cached load found next to the program, and
 * loads from a given folder list that either lacks the module or holds a file that is not a
 * library. On failure the engine pointer is null and the error text tells the user what is
 * missing.
 */
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/OutlineLoader.h"

using namespace hse;

// The outline tools' library is loaded on first use; where it cannot be, the user is told
// what is missing rather than the editor failing to start.
class TestOutlineLoader : public QObject {
    Q_OBJECT
private slots:
    void loadsFromTheBuildTree();
    void missingModuleIsNamed();
    void unloadableModuleNamesTheReason();
};

void TestOutlineLoader::loadsFromTheBuildTree() {
    const OutlineEngineLoad& loaded = LoadOutlineEngine();
    QVERIFY2(loaded.engine != nullptr, qPrintable(loaded.error));
    // LoadOutlineEngine returns a reference, so a second call giving the same address shows the
    // first result is kept rather than rebuilt.
    QVERIFY(&LoadOutlineEngine() == &loaded);
}

void TestOutlineLoader::missingModuleIsNamed() {
    QTemporaryDir empty;
    const OutlineEngineLoad loaded = LoadOutlineEngineFrom({empty.path()});
    QVERIFY(loaded.engine == nullptr);
    QCOMPARE(loaded.error,
             QStringLiteral("The outline tools need the module libhse-outline.so, which was not "
                            "found beside the program (looked in %1).")
                 .arg(empty.path()));
}

void TestOutlineLoader::unloadableModuleNamesTheReason() {
    QTemporaryDir folder;
    QFile fake(folder.filePath(QStringLiteral("libhse-outline.so")));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    // Text under the module's name means the file is found but cannot load, reaching the second
    // error rather than the missing-module one.
    fake.write("not a library");
    fake.close();
    const OutlineEngineLoad loaded = LoadOutlineEngineFrom({folder.path()});
    QVERIFY(loaded.engine == nullptr);
    QVERIFY2(loaded.error.startsWith(QStringLiteral(
                 "The outline tools need OpenCV's image processing library, which could not be "
                 "loaded: ")),
             qPrintable(loaded.error));
    // The fixed prefix is 85 characters, so more than 90 means at least six characters of reason
    // follow the colon.
    QVERIFY(loaded.error.size() > 90);
}

QTEST_GUILESS_MAIN(TestOutlineLoader)
#include "tst_outlineloader.moc"
