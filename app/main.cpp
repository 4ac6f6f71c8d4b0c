#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "platform/HelpViewer.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessageBoxes.h"
#include "platform/Regions.h"
#include "shell/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString title = QStringLiteral("Quorvel Hotspot Editor");

    hse::QtMessageBoxes boxes(title);
    hse::QtFileDialogs files;
    hse::HelpViewer help(QCoreApplication::applicationDirPath() + QStringLiteral("/QVHSE400.HLP"));
    hse::PolygonRegions regions;

    hse::MainWindow window(hse::Services{boxes, files, help, regions});
    // Without a window manager to maximise it, the window still fills the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
