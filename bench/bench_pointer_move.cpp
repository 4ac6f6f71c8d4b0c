// A pointer move in Create mode through the real main window: the move event on the picture
// box (erase and draw the rubber band) and the repaint Qt then does of the dirty area, on an
// 8000x8000 picture scrolled to the band. Beside it, a repaint of the whole visible picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "shell/PictureWindow.h"

using namespace hse;

namespace {

constexpr int PictureSide = 8000;

// The editor on an 8000x8000 area with a picture on it.
struct Editor : bench::BenchEditor {
    Editor() : BenchEditor(PictureSide, PictureSide) {
        // Scroll so the band's region is what the window shows.
        window->workspace()->horizontalScrollBar()->setValue(3000);
        window->workspace()->verticalScrollBar()->setValue(2600);
        QCoreApplication::processEvents();
    }

    void move(int x, int y) { BenchEditor::move(QPointF(x, y)); }
    // The move there and the press: a polygon's first point.
    void click(int x, int y) {
        move(x, y);
        send(QEvent::MouseButtonPress, QPointF(x, y), Qt::LeftButton, Qt::LeftButton);
    }
};

// One editor for all the benchmarks, made by the first; main closes it while the application
// still exists (a window left for the program's exit would outlive it).
std::unique_ptr<Editor> editor;

Editor& TheEditor() {
    if (!editor)
        editor = std::make_unique<Editor>();
    return *editor;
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
    hse::bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    const int status = hse::bench::RunBenchmarks(argc, argv);
    editor.reset();
    return status;
}
