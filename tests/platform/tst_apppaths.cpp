#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWidget>

#include "platform/AppPaths.h"
#include "platform/HelpViewer.h"

// Where the program looks for the files it ships with. The install check copies this program
// into the bin folder of an installed tree and runs it there, so shippedFilesAreFound proves
// the installed layout as well as the build tree's.
class TestAppPaths : public QObject {
    Q_OBJECT
private slots:
    void dataFolderSitsBesideBin_data();
    void dataFolderSitsBesideBin();
    void shippedFilesAreFound_data();
    void shippedFilesAreFound();
    void helpOpensFromTheDataFolder();
};

void TestAppPaths::dataFolderSitsBesideBin_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("data");
    QTest::newRow("installed in /usr") << "/usr/bin"
                                       << "/usr/share/hotspot-editor";
    QTest::newRow("installed in /usr/local") << "/usr/local/bin"
                                             << "/usr/local/share/hotspot-editor";
    QTest::newRow("unpacked into a temporary root") << "/tmp/root/usr/bin"
                                                    << "/tmp/root/usr/share/hotspot-editor";
    QTest::newRow("build tree") << "/home/me/src/build/bin"
                                << "/home/me/src/build/share/hotspot-editor";
    QTest::newRow("folder with a trailing slash") << "/opt/hse/bin/"
                                                  << "/opt/hse/share/hotspot-editor";
}

void TestAppPaths::dataFolderSitsBesideBin() {
    QFETCH(QString, program);
    QFETCH(QString, data);
    QCOMPARE(hse::dataFolderFor(program), data);
}

void TestAppPaths::shippedFilesAreFound_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("help file") << "QVHSE400.HLP";
    QTest::newRow("font map") << "type.mgk";
}

void TestAppPaths::shippedFilesAreFound() {
    QFETCH(QString, name);
    const QString path = hse::dataFilePath(name);
    QCOMPARE(QFileInfo(path).absolutePath(),
             hse::dataFolderFor(QCoreApplication::applicationDirPath()));
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path + QStringLiteral(" is missing")));
    QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path + QStringLiteral(" is empty")));
}

// The help engine main() builds shows the real contents page, not a message about the file.
void TestAppPaths::helpOpensFromTheDataFolder() {
    hse::HelpViewer help(hse::dataFilePath(QStringLiteral("QVHSE400.HLP")));
    help.contents();
    QVERIFY(help.window() != nullptr);
    auto* browser = help.window()->findChild<QTextBrowser*>(QStringLiteral("txtTopic"));
    QVERIFY(browser != nullptr);
    QCOMPARE(browser->document()->firstBlock().text(), QStringLiteral("Quorvel Hotspot Editor"));
    help.quit();
}

QTEST_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
