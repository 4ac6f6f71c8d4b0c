// One pointer step of a drag with the Rectangle, Ellipse and Freehand tools through the real
// main window, on a 6000x4000 (24 MP) picture with 300 hotspots drawn under it and near enough
// to be snapped to: the move event (the snap search, the shape, its invert drawing) and the
// repaint Qt then does. Beside them, in the same run, a pointer move in Create mode with a
// rubber band of the same span (the step a user already knows), and the ellipse's polygon
// alone, the most of the ellipse's step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QScrollBar>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/Shapes.h"
#include "editing/Document.h"

using namespace hse;

namespace {

constexpr int PictureWidth = 6000;
constexpr int PictureHeight = 4000;
// The drag runs from (3100, 2700) to about (4500, 3500): a box of 1400 x 800 pixels.
constexpr int StartX = 3100, StartY = 2700, EndX = 4500, EndY = 3500;

struct Editor : bench::BenchEditor {
    Editor() : BenchEditor(PictureWidth, PictureHeight) {
        window->document().addHotSpots(
            bench::RandomRings(300, MAX_POINTS, 7, PictureWidth, PictureHeight, 600),
            QStringLiteral("Rings"));
        window->workspace()->horizontalScrollBar()->setValue(3000);
        window->workspace()->verticalScrollBar()->setValue(2600);
        QCoreApplication::processEvents();
    }
    void drag(double x, double y) {
        send(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton);
    }
};

std::unique_ptr<Editor> editor;

Editor& TheEditor() {
    if (!editor)
        editor = std::make_unique<Editor>();
    return *editor;
}

// The far corner of the box, a few pixels on at each step so every step changes the shape.
QPointF Corner(int step) {
    const int wobble = step % 16;
    return {double(EndX + wobble), double(EndY + wobble)};
}

void DragStep(benchmark::State& state, Mode tool) {
    Editor& e = TheEditor();
    e.window->setMode(tool);
    e.move(QPointF(StartX, StartY));
    e.send(QEvent::MouseButtonPress, QPointF(StartX, StartY), Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        if (tool == Mode::Freehand) {
            // Round a 400-pixel circle, two pixels a step: the lasso grows all the time.
            const double t = 0.005 * i++;
            e.drag(3800 + 400 * std::cos(t), 3100 + 400 * std::sin(t));
        } else {
            const QPointF at = Corner(i++);
            e.drag(at.x(), at.y());
        }
        QCoreApplication::processEvents();
    }
    // Leaving the tool ends the drag without the properties dialog.
    e.window->setMode(Mode::None);
    QCoreApplication::processEvents();
}

void BM_CreateRubberBand(benchmark::State& state) {
    Editor& e = TheEditor();
    // With the argument 1, View > Show Hotspots draws every hotspot under the band, as the
    // shape tools always do.
    QAction* show = e.window->action(Action::ShowHotSpots);
    show->setChecked(state.range(0) == 1);
    e.window->StartCreate();
    e.move(QPointF(StartX, StartY));
    e.send(QEvent::MouseButtonPress, QPointF(StartX, StartY), Qt::LeftButton, Qt::LeftButton);
    e.send(QEvent::MouseButtonRelease, QPointF(StartX, StartY), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        e.move(Corner(i++));
        QCoreApplication::processEvents();
    }
    e.window->CancelCommand();
    show->setChecked(false);
    QCoreApplication::processEvents();
}
void BM_RectangleDrag(benchmark::State& state) {
    DragStep(state, Mode::Rectangle);
}
void BM_EllipseDrag(benchmark::State& state) {
    DragStep(state, Mode::Ellipse);
}
void BM_FreehandDrag(benchmark::State& state) {
    DragStep(state, Mode::Freehand);
}
void BM_EllipsePolygonAlone(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        const QPointF at = Corner(i++);
        benchmark::DoNotOptimize(EllipsePolygon(StartX, StartY, at.x(), at.y()));
    }
}
BENCHMARK(BM_CreateRubberBand)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectangleDrag)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EllipseDrag)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreehandDrag)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EllipsePolygonAlone)->Unit(benchmark::kMicrosecond);

// The console report, then each tool's step against the rubber band's.
class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        const double plain = cpuMs("BM_CreateRubberBand/0");
        const double band = cpuMs("BM_CreateRubberBand/1");
        std::printf("\nA pointer step of a drag over a 24 MP picture with 300 hotspots:\n");
        std::printf("  Create's rubber band    %8.3f ms CPU (hotspots not shown)\n", plain);
        std::printf("  the same, hotspots shown%8.3f ms CPU\n", band);
        for (const char* run :
             {"BM_RectangleDrag", "BM_EllipseDrag", "BM_FreehandDrag", "BM_EllipsePolygonAlone"}) {
            const double ms = cpuMs(run);
            if (ms < 0)
                continue;
            std::printf("  %-23s %8.3f ms CPU", run + 3, ms);
            if (band > 0)
                std::printf(", %6.2f x the rubber band's", ms / band);
            std::printf("\n");
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    Summary summary;
    const int status = bench::RunBenchmarks(argc, argv, summary);
    editor.reset();
    return status;
}
