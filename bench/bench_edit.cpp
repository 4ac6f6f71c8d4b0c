// The Edit mode through the real main window on a 6000x4000 picture: a selecting click over
// 1000 hotspots of 100 points (against the bare hit test in the same run), and a vertex drag
// of a 100-point hotspot, move event to painted frame (against a move that changes nothing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/AnsiText.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "editing/ViewTransform.h"
#include "shell/EditMode.h"
#include "shell/PictureWindow.h"

using namespace hse;

namespace {

constexpr int Width = 6000, Height = 4000;

// The editor on the picture with that many hotspots, in Edit mode, scrolled to the top left.
struct Editor : bench::BenchEditor {
    explicit Editor(int hotSpots) : BenchEditor(Width, Height) {
        // 40 x 25 overlapping rounds over the whole area.
        for (int i = 0; i < hotSpots; ++i)
            window->document().addHotSpot(
                bench::RoundHotSpot(i + 1, 80 + (i % 40) * 148, 90 + (i / 40) * 158, 110));
        window->workspace()->horizontalScrollBar()->setValue(0);
        window->workspace()->verticalScrollBar()->setValue(0);
        window->StartEdit();
        QCoreApplication::processEvents();
    }
};

void BM_HitTestOnly(benchmark::State& state) {
    std::vector<HotSpotType> spots;
    for (int i = 0; i < 1000; ++i)
        spots.push_back(bench::RoundHotSpot(i + 1, 80 + (i % 40) * 148, 90 + (i / 40) * 158, 110));
    int i = 0;
    for (auto _ : state) {
        const int x = (i++ % 2) ? 600 : 3000;
        benchmark::DoNotOptimize(HotSpotsAtPixel(spots, x, 1000, NeverWinning::Excluded));
    }
}
BENCHMARK(BM_HitTestOnly)->Unit(benchmark::kMicrosecond);

void BM_EditSelectClick(benchmark::State& state) {
    Editor e(1000);
    EditMode& mode = *e.window->editMode();
    int i = 0;
    for (auto _ : state) {
        // Two places in turn, so each click picks by the rule instead of cycling.
        const QPointF at((i++ % 2) ? 600 : 3000, 1000);
        e.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        e.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        benchmark::DoNotOptimize(mode.selected());
    }
    state.counters["hotspots"] = e.window->document().count();
}
BENCHMARK(BM_EditSelectClick)->Unit(benchmark::kMicrosecond);

// Move event to painted frame: the move, then the repaint Qt does of what it marked. At 8x the
// view is scrolled to the vertex, and each move covers the same picture distance as at 1x.
void BM_EditVertexDrag(benchmark::State& state) {
    Editor e(1);
    const bool drag = state.range(0) != 0;
    const int zoom = int(state.range(1));
    if (zoom != 1) {
        e.window->pictureWindow()->zoomTo(Zoom{zoom, 1});
        e.box->setOffset(QPoint(190 * zoom - e.box->width() / 2, 90 * zoom - e.box->height() / 2));
    }
    QCoreApplication::processEvents();
    const ViewTransform& view = e.box->view();
    const HotSpotType& h = e.window->document().hotSpot(0);
    const QPointF vertex = view.pixelToWidget(QPoint(h.Points[0].X, h.Points[0].Y)).center();
    const QPointF inside = view.pixelToWidget(QPoint(80, 90)).center();
    // Select it, then take hold of vertex 0.
    e.send(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    e.send(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    if (drag)
        e.send(QEvent::MouseButtonPress, vertex, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (drag && e.window->editMode()->selectedVertex() != 0)
        state.SkipWithError("the vertex was not taken hold of");
    int i = 0;
    for (auto _ : state) {
        const QPointF at = vertex + QPointF(5 + i % 20, 3 + i % 11) * zoom;
        ++i;
        e.send(QEvent::MouseMove, at, Qt::NoButton, drag ? Qt::LeftButton : Qt::NoButton);
        QCoreApplication::processEvents();
    }
    if (drag)
        e.send(QEvent::MouseButtonRelease, vertex, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    state.SetLabel(std::to_string(zoom) + "x");
}
BENCHMARK(BM_EditVertexDrag)
    ->ArgNames({"drag", "zoom"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 8})
    ->Args({1, 8})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    hse::bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    return hse::bench::RunBenchmarks(argc, argv);
}
