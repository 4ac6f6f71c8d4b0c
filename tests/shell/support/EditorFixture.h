#pragma once

#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMouseEvent>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "editing/Document.h"
#include "platform/Regions.h"
#include "shell/MainWindow.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedHelpEngine.h"
#include "support/ScriptedMessageBoxes.h"

namespace hse::test {

// The real main window with scripted message boxes, file dialogs and help, shown offscreen,
// plus the few steps a user takes all the time.
class EditorFixture {
public:
    EditorFixture();
    ~EditorFixture();

    MainWindow& window() const { return *window_; }
    EditorState& state() const { return window_->state(); }
    Document& document() const { return window_->document(); }

    template <class T = QWidget>
    T* find(const char* name) const {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }
    QAction* action(const char* name) const { return find<QAction>(name); }
    QLabel* label(const char* name) const { return find<QLabel>(name); }
    QToolButton* button(const char* name) const { return find<QToolButton>(name); }
    // The main window's own OK and Cancel (dialogs have buttons of the same names).
    QPushButton* ok() const;
    QPushButton* cancel() const;
    PictureBox* box() const;

    // Load Image, No, and OK in the size dialog with these entries. Forgets the prompts.
    void blankArea(int width, int height);
    // Load Image with a picture: `picture` saved as the PNG file `path`, the question answered
    // Yes and the file dialog given the file. The load question stays in the prompts.
    void loadPicture(const QImage& picture, const QString& path);
    // Pointer moves to (x, y) over the picture box, as a real move event.
    void move(double x, double y);
    // A move to (x, y) and a click there, as a user's hand does.
    void click(double x, double y, Qt::MouseButton button = Qt::LeftButton);
    void key(Qt::Key key);
    // Clicks the polygon's points and closes it at the first one.
    void drawPolygon(const QList<QPoint>& points);
    // Create, the points, OK, and the properties dialog filled with name and priority.
    void createHotSpot(const QString& name, const QList<QPoint>& points,
                       const QString& priority = QStringLiteral("1"), bool enabled = true);

    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs files;
    ScriptedHelpEngine help;
    PolygonRegions regions;

private:
    std::unique_ptr<MainWindow> window_;
};

// Runs f on the next modal dialog as soon as it is shown (the caller then opens it).
void OnNextModal(std::function<void(QWidget*)> f);

// The box as it paints now, in a format whose pixels compare as they are.
QImage Painted(PictureBox* box);
// The widget pixels of the box that differ from an earlier picture of it (from Painted).
QList<QPoint> Changed(PictureBox* box, const QImage& before);

}  // namespace hse::test
