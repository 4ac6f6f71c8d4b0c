// A hotspot file with its picture, opened the two ways a user has: named on the command line
// (MainWindow::openFile, which the program calls once its window is up) and through the File
// menu's Open with the dialog answered. Each is timed from the command to the picture box's
// first paint with the picture, in a fresh main window each time, alternately, and reported as
// medians and their ratio. Budget: the command line no slower than the menu (ratio <= 1, within
// the noise of a few per cent).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "platform/Regions.h"
#include "shell/MainWindow.h"
#include "shell/PictureBox.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedHelpEngine.h"
#include "support/ScriptedMessageBoxes.h"

namespace {

using hse::bench::Clock;
using hse::bench::Median;
constexpr int kRuns = 9;

// Sets a flag when a picture box is painted.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<hse::PictureBox*>(watched))
            painted = true;
        return false;
    }
};

QByteArray HotSpotFileWithPicture(const QByteArray& picture) {
    QByteArray b("IQVH001");
    b += QByteArray::fromHex("0100000032003200");
    b += picture.leftJustified(256, ' ', true);
    b += 'A';
    b += QByteArray(31, ' ');
    b += QByteArray::fromHex("00000100010004000a000a0028000a00190028000a000a00");
    return b;
}

enum class Way { CommandLine, Menu };

double openOnce(Way way, const QString& path) {
    hse::ScriptedMessageBoxes boxes;
    hse::ScriptedFileDialogs files;
    hse::ScriptedHelpEngine help;
    hse::PolygonRegions regions;
    hse::MainWindow window(hse::Services{boxes, files, help, regions});
    window.resize(1200, 900);
    window.show();
    QApplication::processEvents();
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    const Clock::time_point start = Clock::now();
    if (way == Way::CommandLine) {
        window.openFile(path);
    } else {
        files.answers << path;
        window.findChild<QAction*>(QStringLiteral("mnuOpenFile"))->trigger();
    }
    while (!watch.painted || !window.pictureBox() || window.pictureBox()->picture().isNull())
        QApplication::processEvents();
    const double ms = hse::bench::MillisecondsSince(start);
    qApp->removeEventFilter(&watch);
    return ms;
}

void BM_OpenToPaintedPicture(benchmark::State& state) {
    const hse::bench::TempFolder dir;
    const QString path = QFile::decodeName(dir.file("photo.hsp").c_str());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the hotspot file");
        return;
    }
    file.write(HotSpotFileWithPicture(QFile::encodeName(hse::bench::FixturePicture("photo.jpg"))));
    file.close();
    openOnce(Way::CommandLine, path);  // untimed: caches warm for both
    for (auto _ : state) {
        std::vector<double> line, menu;
        for (int i = 0; i < kRuns; ++i) {
            line.push_back(openOnce(Way::CommandLine, path));
            menu.push_back(openOnce(Way::Menu, path));
        }
        const double l = Median(line), m = Median(menu);
        state.SetIterationTime(l / 1000.0);
        state.counters["command_line_ms"] = l;
        state.counters["menu_ms"] = m;
        state.counters["ratio"] = l / m;
        state.counters["budget"] = 1.0;
    }
}
BENCHMARK(BM_OpenToPaintedPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    hse::bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    return hse::bench::RunBenchmarks(argc, argv);
}
