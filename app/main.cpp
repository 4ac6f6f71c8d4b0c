#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/AppPaths.h"
#include "platform/HelpViewer.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessageBoxes.h"
#include "platform/Regions.h"
#include "platform/ShownProbe.h"
#include "shell/EditorRecovery.h"
#include "shell/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hotspot-editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HSE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("net.hotspoteditor.HotspotEditor"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws named hotspot polygons over a picture and saves them as a hotspot file."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    const QString title = QStringLiteral("Quorvel Hotspot Editor");
    hse::QtMessageBoxes boxes(title);
    hse::QtFileDialogs files;
    hse::HelpViewer help(hse::dataFilePath(QStringLiteral("QVHSE400.HLP")));
    hse::PolygonRegions regions;

    hse::MainWindow window(hse::Services{boxes, files, help, regions});
    // Without a window manager to maximise it, the window still fills the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    hse::ShownProbe::watch(&window);
    // Unsaved work goes to a recovery file; files left by editors that ended without saving
    // are offered once the window is up.
    hse::EditorRecovery recovery(window, hse::RecoveryKeeper::Options::standard());
    window.showMaximized();
    QTimer::singleShot(0, &recovery, &hse::EditorRecovery::offerAtStartUp);
    const int status = app.exec();
    recovery.finished();
    return status;
}
