// A pointer move in Create mode through the real main window: the move event on the picture
// box (erase and draw the rubber band) and the repaint Qt then does of the dirty area, on an
// 8000x8000 picture scrolled to the band. Beside it, a repaint of the whole visible picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "platform/Regions.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedHelpEngine.h"
#include "platform/ScriptedMessageBoxes.h"
#include "shell/MainWindow.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/SizeDialog.h"

using namespace hse;

namespace {

constexpr int PictureSide = 8000;

struct Editor {
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs files;
    ScriptedHelpEngine help;
    PolygonRegions regions;
    std::unique_ptr<MainWindow> window;
    PictureBox* box = nullptr;

    Editor() {
        window = std::make_unique<MainWindow>(Services{boxes, files, help, regions});
        window->resize(1600, 1100);
        window->show();
        // An 8000x8000 area (Yes to the size question) with a picture on it.
        boxes.answers << MsgResult::No << MsgResult::Yes;
        window->LoadImageCommand();
        SizeDialog* size = window->sizeDialog();
        size->heightEdit()->setText(QString::number(PictureSide));
        size->widthEdit()->setText(QString::number(PictureSide));
        size->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        box = window->pictureWindow()->pictureBox();
        QImage picture(PictureSide, PictureSide, QImage::Format_RGB32);
        for (int y = 0; y < PictureSide; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < PictureSide; ++x)
                line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        box->setPicture(picture);
        // Scroll so the band's region is what the window shows.
        window->workspace()->horizontalScrollBar()->setValue(3000);
        window->workspace()->verticalScrollBar()->setValue(2600);
        QCoreApplication::processEvents();
    }

    void move(int x, int y) {
        const QPointF p(x, y);
        QMouseEvent event(QEvent::MouseMove, p, box->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    }
    void click(int x, int y) {
        move(x, y);
        const QPointF p(x, y);
        QMouseEvent press(QEvent::MouseButtonPress, p, box->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    }
};

Editor& TheEditor() {
    static Editor editor;
    return editor;
}

void BM_PointerMoveInCreate(benchmark::State& state) {
    Editor& e = TheEditor();
    e.window->StartCreate();
    e.click(3100, 2700);
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // The far end of a 2000-pixel band, a few pixels further on each move.
        const int wobble = (i++ % 16);
        e.move(5100, 2700 + int(state.range(0)) + wobble);
        // The queued repaint runs and Qt paints the dirty area into the window's backing store.
        QCoreApplication::processEvents();
    }
    e.window->CancelCommand();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PointerMoveInCreate)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same through the zoomed view at 8x: the band is one screen pixel wide and crosses most of
// the box, which shows a 1/8 of the workspace's worth of picture.
void BM_PointerMoveInCreateAt8x(benchmark::State& state) {
    Editor& e = TheEditor();
    PictureWindow* window = e.window->pictureWindow();
    window->zoomTo(Zoom{8, 1});
    e.box->setOffset(QPoint(3100 * 8 - 100, 2700 * 8 - 100));
    QCoreApplication::processEvents();
    e.window->StartCreate();
    e.click(100, 100);
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        const int wobble = (i++ % 16);
        e.move(100 + e.box->width() * 3 / 4, 100 + int(state.range(0)) + wobble);
        QCoreApplication::processEvents();
    }
    state.counters["box_px"] = double(e.box->width()) * e.box->height();
    e.window->CancelCommand();
    window->zoomTo(Zoom{1, 1});
    e.window->workspace()->horizontalScrollBar()->setValue(3000);
    e.window->workspace()->verticalScrollBar()->setValue(2600);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PointerMoveInCreateAt8x)->Arg(0)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_RepaintVisiblePicture(benchmark::State& state) {
    Editor& e = TheEditor();
    const QRect visible = e.box->visibleRegion().boundingRect();
    state.counters["visible_px"] = double(visible.width()) * visible.height();
    for (auto _ : state)
        e.box->repaint(visible);
}
BENCHMARK(BM_RepaintVisiblePicture)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
