// A pointer move in Create mode through the real main window: the move event on the picture
// box (erase and draw the rubber band) and the repaint Qt then does of the dirty area, on a
// 6000x4000 (24 MP) picture scrolled to the band. Beside it, a repaint of the whole visible
// picture.
//
// With --xvfb the program starts an X server of its own (Xvfb on a free display) and runs on
// it through Qt's xcb platform, so each move is also flushed to the server as on a user's
// desktop; each move then reports the server's processor time beside the program's, read
// from the server's /proc/PID/stat.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include <qguiapplication_platform.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScrollBar>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "shell/PictureWindow.h"

using namespace hse;

namespace {

constexpr int PictureWidth = 6000;
constexpr int PictureHeight = 4000;

// An X server of our own: Xvfb on the first free display, which it reports through a pipe.
class XServer {
public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                      "1920x1200x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            pid_ = 0;
            return false;
        }
        std::string display;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        close(fds[0]);
        if (display.empty()) {
            stop();
            return false;
        }
        display_ = ":" + display;
        return true;
    }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }
    ~XServer() { stop(); }

    bool running() const { return pid_ > 0; }
    const std::string& display() const { return display_; }

    // The server's processor time so far (user and system), in seconds.
    double cpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        std::getline(in, line);
        // The fields after the command name, which is in parentheses and may hold blanks.
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            return 0;
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        unsigned long long user = 0, system = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                user = std::stoull(field);
            else if (i == 15)
                system = std::stoull(field);
        }
        return double(user + system) / double(sysconf(_SC_CLK_TCK));
    }

private:
    pid_t pid_ = 0;
    std::string display_;
};

XServer xserver;

// The server's processor time over a benchmark's iterations, per iteration in microseconds.
class XServerClock {
public:
    XServerClock() : start_(xserver.running() ? xserver.cpuSeconds() : 0) {}
    void report(benchmark::State& state) const {
        if (!xserver.running() || state.iterations() == 0)
            return;
        const double server = (xserver.cpuSeconds() - start_) * 1e6 / double(state.iterations());
        state.counters["xserver_us"] = server;
    }

private:
    double start_;
};

// The editor on a 6000x4000 area with a picture on it.
struct Editor : bench::BenchEditor {
    Editor() : BenchEditor(PictureWidth, PictureHeight) {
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
    const XServerClock server;
    int i = 0;
    for (auto _ : state) {
        // The far end of a 2000-pixel band, a few pixels further on each move.
        const int wobble = (i++ % 16);
        e.move(5100, 2700 + int(state.range(0)) + wobble);
        // The queued repaint runs and Qt paints the dirty area into the window's backing store.
        QCoreApplication::processEvents();
    }
    server.report(state);
    e.window->CancelCommand();
    QCoreApplication::processEvents();
}
// The process's time, as Qt's xcb platform reads the server's events on a thread of its own.
BENCHMARK(BM_PointerMoveInCreate)
    ->Arg(0)
    ->Arg(1000)
    ->MeasureProcessCPUTime()
    ->MinTime(3)
    ->Unit(benchmark::kMicrosecond);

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
    const XServerClock server;
    int i = 0;
    for (auto _ : state) {
        const int wobble = (i++ % 16);
        e.move(100 + e.box->width() * 3 / 4, 100 + int(state.range(0)) + wobble);
        QCoreApplication::processEvents();
    }
    server.report(state);
    state.counters["box_px"] = double(e.box->width()) * e.box->height();
    e.window->CancelCommand();
    window->zoomTo(Zoom{1, 1});
    e.window->workspace()->horizontalScrollBar()->setValue(3000);
    e.window->workspace()->verticalScrollBar()->setValue(2600);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PointerMoveInCreateAt8x)
    ->Arg(0)
    ->Arg(400)
    ->MeasureProcessCPUTime()
    ->MinTime(3)
    ->Unit(benchmark::kMicrosecond);

// A move of the real pointer, as a user's hand makes it: the X server warps the pointer and
// sends the motion to the program, which draws the band, repaints and flushes to the server.
// The band runs from a point near the left of the visible picture to one near its right, the
// argument's per mille of the visible height lower. Needs --xvfb.
void BM_PointerMoveThroughServer(benchmark::State& state) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!xserver.running() || !x11) {
        state.SkipWithError("needs --xvfb");
        return;
    }
    Editor& e = TheEditor();
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QRect visible = e.box->visibleRegion().boundingRect();
    const QPoint start = visible.topLeft() + QPoint(visible.width() / 10, visible.height() / 10);
    const QPoint end(visible.left() + visible.width() * 9 / 10,
                     start.y() + int(visible.height() * state.range(0) / 1000 * 8 / 10));
    int moves = 0;
    const auto counter = QObject::connect(e.box, &PictureBox::pointerMoved, [&] { ++moves; });
    // Puts the pointer on a point of the box and waits for the program to take the motion and
    // paint what it drew.
    const auto pointTo = [&](QPoint at) {
        const QPoint global = e.box->mapToGlobal(at);
        const int before = moves;
        xcb_warp_pointer(connection, XCB_NONE, root, 0, 0, 0, 0, std::int16_t(global.x()),
                         std::int16_t(global.y()));
        xcb_flush(connection);
        QElapsedTimer waited;
        waited.start();
        while (moves == before && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return moves != before;
    };
    e.window->StartCreate();
    pointTo(start);
    e.send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    e.send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    const XServerClock server;
    int i = 0;
    for (auto _ : state) {
        if (!pointTo(end + QPoint(0, 1 + i++ % 16))) {
            state.SkipWithError("the motion did not arrive");
            break;
        }
    }
    server.report(state);
    QObject::disconnect(counter);
    e.window->CancelCommand();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PointerMoveThroughServer)
    ->Arg(0)
    ->Arg(1000)
    ->MeasureProcessCPUTime()
    ->MinTime(3)
    ->Unit(benchmark::kMicrosecond);

void BM_RepaintVisiblePicture(benchmark::State& state) {
    Editor& e = TheEditor();
    const QRect visible = e.box->visibleRegion().boundingRect();
    state.counters["visible_px"] = double(visible.width()) * visible.height();
    for (auto _ : state)
        e.box->repaint(visible);
}
BENCHMARK(BM_RepaintVisiblePicture)->Unit(benchmark::kMicrosecond);

// The console report, then the moves' figures: the program's and the server's time together.
class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        std::printf("\n");
        for (const char* run : {"BM_PointerMoveThroughServer/0/min_time:3.000/process_time",
                                "BM_PointerMoveThroughServer/1000/min_time:3.000/process_time",
                                "BM_PointerMoveInCreate/0/min_time:3.000/process_time",
                                "BM_PointerMoveInCreate/1000/min_time:3.000/process_time",
                                "BM_PointerMoveInCreateAt8x/0/min_time:3.000/process_time",
                                "BM_PointerMoveInCreateAt8x/400/min_time:3.000/process_time"}) {
            const double program = cpuMs(run);
            if (program < 0)
                continue;
            const double server = counter(run, "xserver_us");
            std::printf("%-58s program %.3f ms", run, program);
            if (server >= 0)
                std::printf(", X server %.3f ms, together %.3f ms", server / 1000,
                            program + server / 1000);
            std::printf("\n");
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // --xvfb: run on an X server of our own instead of Qt's offscreen platform.
    std::vector<char*> args;
    bool ownServer = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--xvfb") == 0)
            ownServer = true;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    args.push_back(nullptr);
    if (ownServer) {
        if (!xserver.start()) {
            std::fprintf(stderr, "could not start Xvfb\n");
            return 1;
        }
        qputenv("DISPLAY", QByteArray::fromStdString(xserver.display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    hse::bench::UseOffscreenPlatformUnlessChosen();
    int status = 0;
    {
        QApplication app(count, args.data());
        Summary summary;
        status = hse::bench::RunBenchmarks(count, args.data(), summary);
        editor.reset();
    }
    xserver.stop();
    return status;
}
