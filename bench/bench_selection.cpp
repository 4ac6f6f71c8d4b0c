// Several hotspots at once in Edit mode, through the real main window on a 6000 x 4000
// picture (24 MP): a selection of 100 hotspots of 100 points dragged by one pointer step,
// from the move event to the painted frame, at 1x and 1/4x; and a selection rectangle drawn
// over 1000 hotspots, a step at a time. Each against a pointer move that changes nothing,
// measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/AnsiText.h"
#include "editing/Document.h"
#include "editing/ViewTransform.h"
#include "shell/EditMode.h"
#include "shell/PictureWindow.h"

using namespace hse;

namespace {

constexpr int Width = 6000, Height = 4000;

// The editor with `count` rounds on a grid of 40 columns, cells of 150 x 160 pixels with
// room between the rounds, in Edit mode at `zoom`, scrolled to the top left.
struct Editor : bench::BenchEditor {
    Editor(int count, Zoom zoom) : BenchEditor(Width, Height) {
        Document& doc = window->document();
        std::vector<HotSpotType> spots;
        for (int i = 0; i < count; ++i)
            spots.push_back(
                bench::RoundHotSpot(i + 1, 75 + (i % 40) * 150, 80 + (i / 40) * 160, 60));
        HotSpotDocument data = doc.data();
        data.HotSpots = std::move(spots);
        doc.replaceContent(std::move(data));
        window->StartEdit();
        if (zoom != Zoom{1, 1})
            window->pictureWindow()->zoomTo(zoom);
        window->workspace()->horizontalScrollBar()->setValue(0);
        window->workspace()->verticalScrollBar()->setValue(0);
        box->setOffset(QPoint(0, 0));
        QCoreApplication::processEvents();
    }
};

// Drag: every hotspot selected and held by the first; each iteration moves the pointer one
// screen pixel (at 1/4x, a picture step of 4) and lets Qt paint what the move marked.
enum class Paint { Yes, No };

void MoveSelection(benchmark::State& state, bool drag, Paint paint = Paint::Yes) {
    const Zoom zoom = state.range(0) == 1 ? Zoom{1, 1} : Zoom{1, 4};
    Editor e(100, zoom);
    Document& doc = e.window->document();
    HotSpotKeys all;
    for (int i = 0; i < doc.count(); ++i)
        all.insert(doc.keyAt(i));
    doc.setSelection(all);
    QCoreApplication::processEvents();
    const ViewTransform& view = e.box->view();
    const QPointF inside = view.pixelToWidget(QPoint(75, 80)).center();
    if (drag)
        e.send(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // Back and forth over 20 screen pixels, so the selection stays in the area.
        const int step = i % 40 < 20 ? i % 40 : 40 - i % 40;
        ++i;
        e.send(QEvent::MouseMove, inside + QPointF(1 + step, 1 + step / 2), Qt::NoButton,
               drag ? Qt::LeftButton : Qt::NoButton);
        if (paint == Paint::Yes)
            QCoreApplication::processEvents();
    }
    if (drag)
        e.send(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    if (drag && doc.undoStack()->undoText() != QStringLiteral("Move 100 Hotspots"))
        state.SkipWithError("the selection did not move as one step");
    state.SetLabel(zoom == Zoom{1, 1} ? "1x" : "1/4x");
}

void BM_MoveSelection(benchmark::State& state) {
    MoveSelection(state, true);
}
void BM_MoveNothing(benchmark::State& state) {
    MoveSelection(state, false);
}
// The move alone, up to the repaint it asks for: the document's step and its listeners.
void BM_MoveSelectionUnpainted(benchmark::State& state) {
    MoveSelection(state, true, Paint::No);
}
BENCHMARK(BM_MoveSelection)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveSelectionUnpainted)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveNothing)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// A selection rectangle from the empty corner of the picture over 1000 hotspots at 1/4x,
// where the view shows most of them: each iteration moves its far corner one screen pixel.
void SelectionRectangle(benchmark::State& state, bool band) {
    Editor e(1000, Zoom{1, 4});
    QCoreApplication::processEvents();
    const ViewTransform& view = e.box->view();
    const QPointF corner = view.pixelToWidget(QPoint(2, 2)).center();
    if (band)
        e.send(QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        const int step = i % 400 < 200 ? i % 400 : 400 - i % 400;
        ++i;
        e.send(QEvent::MouseMove, corner + QPointF(200 + 2 * step, 150 + step), Qt::NoButton,
               band ? Qt::LeftButton : Qt::NoButton);
        QCoreApplication::processEvents();
    }
    if (band && e.window->editMode()->band().isNull())
        state.SkipWithError("no selection rectangle was drawn");
    if (band)
        e.send(QEvent::MouseButtonRelease, corner, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    state.counters["selected"] = double(e.window->document().selection().size());
}

void BM_SelectionRectangle(benchmark::State& state) {
    SelectionRectangle(state, true);
}
void BM_PointerOver1000(benchmark::State& state) {
    SelectionRectangle(state, false);
}
BENCHMARK(BM_SelectionRectangle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerOver1000)->Unit(benchmark::kMicrosecond);

class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        std::printf("\n");
        for (const char* arg : {"1", "4"}) {
            const double move = cpuMs(std::string("BM_MoveSelection/") + arg);
            const double none = cpuMs(std::string("BM_MoveNothing/") + arg);
            if (move < 0)
                continue;
            std::printf(
                "move 100 x 100 points, %s: %.3f ms CPU (budget 1 ms) %s, %.1f x a move "
                "that changes nothing (%.3f ms)\n",
                arg[0] == '1' ? "1x  " : "1/4x", move, move <= 1 ? "ok" : "OVER BUDGET",
                none > 0 ? move / none : 0.0, none);
        }
        const double unpainted = cpuMs("BM_MoveSelectionUnpainted/1");
        if (unpainted >= 0)
            std::printf("  of which the step and its listeners, before painting: %.3f ms\n",
                        unpainted);
        const double band = cpuMs("BM_SelectionRectangle");
        const double plain = cpuMs("BM_PointerOver1000");
        if (band >= 0)
            std::printf(
                "selection rectangle over 1000: %.3f ms CPU a step (budget 1 ms) %s, "
                "%.1f x a plain move (%.3f ms)\n",
                band, band <= 1 ? "ok" : "OVER BUDGET", plain > 0 ? band / plain : 0.0, plain);
    }
};

}  // namespace

int main(int argc, char** argv) {
    hse::bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    Summary summary;
    return hse::bench::RunBenchmarks(argc, argv, summary);
}
