// The real file dialogs start, for each kind of file, in the folder of the last file chosen for
// that kind, also in a later run with its settings read afresh.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/QtFileDialogs.h"

using hse::QtFileDialogs;

namespace {

const QString kHsp = QStringLiteral("Hotspot files *.HSP|*.HSP");
const QString kImages = QStringLiteral("BMP|*.BMP|DIB|*.DIB|GIF|*.GIF");

// Answers the next file dialog: notes the folder it starts in, then chooses `file` in it, or
// cancels when `file` is empty.
void AnswerNextDialog(const QString& file, QString* startedIn) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, file, startedIn] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        *startedIn = dialog->directory().absolutePath();
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(file);
        // Through QDialog, where accept() is public; the file dialog checks the choice.
        static_cast<QDialog*>(dialog)->accept();
    });
    timer->start();
}

}  // namespace

class TestQtFileDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startsInLastFolderOfItsKind_data();
    void startsInLastFolderOfItsKind();
    void reportsTheTypeChosen_data();
    void reportsTheTypeChosen();

private:
    QTemporaryDir settingsDir_;
};

void TestQtFileDialogs::initTestCase() {
    QCoreApplication::setOrganizationName(QStringLiteral("hse-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("file-dialogs"));
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
}

// Each earlier step is a run of its own: "open HSP a" chooses a file for opening in folder a
// with the hotspot filter; "cancel HSP" cancels the dialog. The last step of each row opens a
// file of a different kind elsewhere (c), so the dialog's own memory of the last folder points
// away from the one expected.
void TestQtFileDialogs::startsInLastFolderOfItsKind_data() {
    QTest::addColumn<QStringList>("earlier");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("startsIn");  // empty: anywhere but a folder named earlier
    QTest::newRow("open remembers") << QStringList{"open HSP a", "open BMP c"} << "HSP"
                                    << "a";
    QTest::newRow("save remembers") << QStringList{"save HSP b", "open BMP c"} << "HSP"
                                    << "b";
    QTest::newRow("latest choice wins")
        << QStringList{"open HSP a", "save HSP b", "open BMP c"} << "HSP"
        << "b";
    QTest::newRow("each kind its own")
        << QStringList{"open BMP b", "open HSP a", "open HSP c"} << "BMP"
        << "b";
    QTest::newRow("cancel keeps the folder")
        << QStringList{"open HSP a", "open BMP c", "cancel HSP"} << "HSP"
        << "a";
    QTest::newRow("folder removed since")
        << QStringList{"open HSP gone", "open BMP c"} << "HSP" << QString();
}

void TestQtFileDialogs::startsInLastFolderOfItsKind() {
    QFETCH(QStringList, earlier);
    QFETCH(QString, kind);
    QFETCH(QString, startsIn);
    {
        QSettings settings;
        settings.clear();
    }
    QTemporaryDir root;
    for (const char* name : {"a", "b", "c", "gone"}) {
        QVERIFY(QDir(root.path()).mkdir(QString::fromLatin1(name)));
        for (const char* file : {"x.HSP", "x.BMP"}) {
            QFile f(root.filePath(QString::fromLatin1(name) + QLatin1Char('/') +
                                  QString::fromLatin1(file)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    for (const QString& step : earlier) {
        const QStringList words = step.split(QLatin1Char(' '));
        const QString filter = words[1] == QLatin1String("HSP") ? kHsp : kImages;
        const QString file = words[0] == QLatin1String("cancel")
                                 ? QString()
                                 : root.filePath(words[2] + QStringLiteral("/x.") + words[1]);
        QSettings settings;
        QtFileDialogs dialogs(&settings);
        QString startedIn;
        AnswerNextDialog(file, &startedIn);
        const std::optional<QString> chosen = words[0] == QLatin1String("save")
                                                  ? dialogs.save(QString(), filter)
                                                  : dialogs.open(QString(), filter);
        QCOMPARE(chosen.has_value(), !file.isEmpty());
    }
    QVERIFY(QDir(root.filePath(QStringLiteral("gone"))).removeRecursively());

    QSettings settings;
    QtFileDialogs dialogs(&settings);
    QString startedIn;
    AnswerNextDialog(QString(), &startedIn);
    QVERIFY(!dialogs.open(QString(), kind == QLatin1String("HSP") ? kHsp : kImages));
    if (!startsIn.isEmpty()) {
        QCOMPARE(startedIn, QDir(root.filePath(startsIn)).absolutePath());
    } else {
        QVERIFY(!startedIn.isEmpty());
        for (const char* name : {"a", "b", "gone"})
            QVERIFY2(startedIn != QDir(root.filePath(QString::fromLatin1(name))).absolutePath(),
                     qPrintable(startedIn));
    }
}

// The type the user leaves selected comes back with the file, for open and save dialogs alike;
// two entries with the same pattern are told apart.
void TestQtFileDialogs::reportsTheTypeChosen_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("select");  // the entry selected in the dialog; empty: none
    QTest::addColumn<QString>("type");
    QTest::newRow("save, left at the first") << true << QString() << "HTML image map";
    QTest::newRow("save, the second") << true << "JSON (*.JSON)"
                                      << "JSON";
    QTest::newRow("save, the last") << true << "SVG (*.SVG)"
                                    << "SVG";
    QTest::newRow("open, same pattern as the one before") << false << "labelme (*.JSON)"
                                                          << "labelme";
    QTest::newRow("open, left at the first") << false << QString() << "HTML image map";
}

void TestQtFileDialogs::reportsTheTypeChosen() {
    QFETCH(bool, save);
    QFETCH(QString, select);
    QFETCH(QString, type);
    const QString filter =
        save ? QStringLiteral("HTML image map|*.HTML;*.HTM|JSON|*.JSON|SVG|*.SVG")
             : QStringLiteral("HTML image map|*.HTML;*.HTM|JSON|*.JSON|labelme|*.JSON");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("map.json"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, select, file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (!select.isEmpty())
            dialog->selectNameFilter(select);
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept();
    });
    timer->start();
    QtFileDialogs dialogs;
    const std::optional<hse::FileChoice> chosen = save
                                                      ? dialogs.saveChoosingType(QString(), filter)
                                                      : dialogs.openChoosingType(QString(), filter);
    QVERIFY(chosen);
    QCOMPARE(chosen->path, file);
    QCOMPARE(chosen->type, type);
}

QTEST_MAIN(TestQtFileDialogs)
#include "tst_qtfiledialogs.moc"
