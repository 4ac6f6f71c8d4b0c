// The reference for the start-up benchmark: a bare Qt 6 main window with a menu bar, started
// and shown the way the editor is, and reporting through the same hook when it is on screen.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "platform/ShownProbe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Reference"));
    for (const char* title : {"&File", "&Edit", "&View", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("&Open..."));
        menu->addAction(QStringLiteral("&Save"));
        menu->addSeparator();
        menu->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    hse::ShownProbe::watch(&window);
    window.showMaximized();
    return app.exec();
}
