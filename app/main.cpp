#include <cstdio>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QSettings>
#include <QStringList>
#include <QTimer>

#include "platform/AppPaths.h"
#include "platform/HelpViewer.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessageBoxes.h"
#include "platform/Regions.h"
#include "platform/ShownProbe.h"
#include "shell/CommandLine.h"
#include "shell/EditorRecovery.h"
#include "shell/EditorStyle.h"
#include "shell/MainWindow.h"
#include "shell/PictureIcon.h"

namespace {

int ExitWith(const hse::CommandLine& line) {
    std::fputs(line.output.toLocal8Bit().constData(), line.exitStatus == 0 ? stdout : stderr);
    return line.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setOrganizationName(QStringLiteral("hotspot-editor"));
    QCoreApplication::setApplicationName(QStringLiteral("hotspot-editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HSE_VERSION));

    // --help and --version answer before the GUI application exists, so they work without a
    // display (over SSH, in scripts). Anything else is read again once Qt has taken its own
    // options (-platform, -display, ...) out of the arguments.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const hse::CommandLine early = hse::ParseCommandLine(arguments);
        early.action == hse::CommandLine::Action::Exit && early.exitStatus == 0)
        return ExitWith(early);

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("net.hotspoteditor.HotspotEditor"));

    const hse::CommandLine line = hse::ParseCommandLine(QCoreApplication::arguments());
    if (line.action == hse::CommandLine::Action::Exit)
        return ExitWith(line);

    QApplication::setStyle(new hse::EditorStyle);
    QSettings settings;
    const QString title = QStringLiteral("Quorvel Hotspot Editor");
    hse::QtMessageBoxes boxes(title);
    hse::QtFileDialogs files(&settings);
    hse::HelpViewer help(hse::dataFilePath(QStringLiteral("QVHSE400.HLP")));
    hse::PolygonRegions regions;

    hse::MainWindow window(hse::Services{boxes, files, help, regions});
    window.useSettings(&settings);
    window.restorePlacement();
    hse::ShownProbe::watch(&window);
    // Unsaved work goes to a recovery file; files left by editors that ended without saving
    // are offered once the window is up.
    hse::EditorRecovery recovery(window, hse::RecoveryKeeper::Options::standard());
    window.show();
    // The icon's pictures are read once the window is up, so they do not hold up its first paint.
    QMetaObject::invokeMethod(
        &app, [] { QGuiApplication::setWindowIcon(hse::ApplicationIcon()); }, Qt::QueuedConnection);
    QTimer::singleShot(0, &recovery, &hse::EditorRecovery::offerAtStartUp);
    if (!line.file.isEmpty()) {
        // Once the window is up, so its messages have a parent: the same steps as the menus.
        const QString file = line.file;
        QMetaObject::invokeMethod(
            &window, [&window, file] { window.openFile(file); }, Qt::QueuedConnection);
    }
    const int status = app.exec();
    recovery.finished();
    window.rememberPlacement();
    return status;
}
