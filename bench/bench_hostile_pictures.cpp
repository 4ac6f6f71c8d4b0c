// Tiny picture files whose headers promise huge pictures, and the first picture that needs
// GraphicsMagick after start-up. Every decode runs in a child process of its own, started for
// it, so that each one's peak memory is its own and the first decode really is the first.
//
// Budgets: each hostile file is refused, or shown, within 2 s and with a peak at most 256 MiB
// above that of a small good picture decoded the same way in the same run (counter
// peak_over_reference_MiB); the first PCX, PICT or WMF picture in a fresh process takes at
// most 50 ms longer than the second one (counter first_minus_second_ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "imaging/ImageDecoder.h"

namespace {

using hse::bench::FixturePicture;

double secondsOf(const QString& path, bool* ok) {
    const auto start = hse::bench::Clock::now();
    const hse::DecodeResult result = hse::DecodeImageFile(path);
    const double seconds = hse::bench::SecondsSince(start);
    *ok = result.ok();
    return seconds;
}

// What a child process measured, and its peak resident memory.
struct ChildFigures {
    double first = 0;   // seconds of the first decode
    double second = 0;  // seconds of the second decode of the same file, if asked for
    bool shown = false;
    double peakMiB = 0;
    double cpuSeconds = 0;  // the whole child's, user and system
};

// Decodes path in a new child process, once or twice.
ChildFigures decodeInChild(const QString& path, int times) {
    int fds[2];
    if (::pipe(fds) != 0)
        std::abort();
    const pid_t child = ::fork();
    if (child < 0)
        std::abort();
    if (child == 0) {
        ::close(fds[0]);
        ChildFigures figures;
        figures.first = secondsOf(path, &figures.shown);
        if (times > 1)
            figures.second = secondsOf(path, &figures.shown);
        const bool written = ::write(fds[1], &figures, sizeof figures) == sizeof figures;
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    ChildFigures figures;
    const bool read = ::read(fds[0], &figures, sizeof figures) == sizeof figures;
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    figures.peakMiB = double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    figures.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return figures;
}

double referencePeakMiB = 0;

// The reference: a 16 x 12 PCX, which also loads GraphicsMagick, as a hostile file may.
void BM_ReferenceSmallPicture(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        const ChildFigures figures = decodeInChild(FixturePicture("rgb.pcx"), 1);
        state.SetIterationTime(figures.first);
        peak = std::max(peak, figures.peakMiB);
    }
    referencePeakMiB = peak;
    state.counters["peak_MiB"] = peak;
}

void hostile(benchmark::State& state, const char* name) {
    double peak = 0;
    double cpu = 0;
    bool shown = false;
    for (auto _ : state) {
        const ChildFigures figures = decodeInChild(FixturePicture(name), 1);
        state.SetIterationTime(figures.first);
        peak = std::max(peak, figures.peakMiB);
        cpu += figures.cpuSeconds;
        shown = figures.shown;
    }
    // The time is the wall-clock time of the decode; on a busy machine the processor time of
    // the whole child says more.
    state.counters["child_cpu_ms"] = cpu / double(state.iterations()) * 1000.0;
    state.counters["peak_MiB"] = peak;
    state.counters["peak_over_reference_MiB"] = peak - referencePeakMiB;
    state.counters["shown"] = shown ? 1 : 0;
}

void firstAgainstSecond(benchmark::State& state, const char* name) {
    double first = 0;
    double second = 0;
    for (auto _ : state) {
        const ChildFigures figures = decodeInChild(FixturePicture(name), 2);
        if (!figures.shown)
            state.SkipWithError("the picture was not decoded");
        state.SetIterationTime(figures.first);
        first += figures.first;
        second += figures.second;
    }
    const double n = double(state.iterations());
    state.counters["first_ms"] = first / n * 1000.0;
    state.counters["second_ms"] = second / n * 1000.0;
    state.counters["first_minus_second_ms"] = (first - second) / n * 1000.0;
}

BENCHMARK(BM_ReferenceSmallPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(hostile, gif_34_bytes, "screen_24832x8959.gif")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, gif_no_signature, "no_signature.gif")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, bmp_rle8_end_of_bitmap, "rle8_end_of_bitmap.bmp")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, bmp_24_bit_69_bytes, "short_rows_24.bmp")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, wmf_one_unit_per_inch, "one_unit_per_inch.wmf")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, wmf_16000_square, "square_16000.wmf")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, pict_564_bytes, "frame_22869x10240.pic")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, tga_18_bytes, "no_pixels.tga")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_CAPTURE(hostile, png_16000_square_113_bytes, "header_16000x16000.png")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, jpeg_16000_square_176_bytes, "header_16000x16000.jpg")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, tiff_16000_square, "header_16000x16000.tif")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// True pictures of far more pixels than their few bytes are taken to hold.
BENCHMARK_CAPTURE(hostile, tiff_fax_16000_square_2128_bytes, "fax_16000x16000.tif")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, png_one_bit_16000x4400_8636_bytes, "blank_16000x4400.png")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Found by fuzzing: each got past the checks and decoded to up to a gigabyte of pixels.
BENCHMARK_CAPTURE(hostile, bmp_header_of_2_bytes, "bmp-small-header-1.bmp")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, bmp_header_of_1610627328_bytes, "bmp-small-header-2.bmp")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, bmp_header_of_0_bytes, "bmp-small-header-3.bmp")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, bmp_45_bytes_1x32768, "bmp-1x32768.bmp")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, dib_13_bytes, "dib-short-1.dib")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, dib_13_bytes_another, "dib-short-2.dib")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, gif_screen_0_high, "gif-zero-screen-height.gif")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(hostile, jpeg_skipped_bytes_92_bytes, "jpeg-skipped-bytes.jpg")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_CAPTURE(firstAgainstSecond, pcx, "rgb.pcx")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(firstAgainstSecond, pict, "quickdraw.pic")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(firstAgainstSecond, wmf, "quadrants.wmf")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    hse::bench::UseOffscreenPlatformUnlessChosen();
    // As in the editor: the application exists, and nothing has needed GraphicsMagick yet.
    QApplication app(argc, argv);
    return hse::bench::RunBenchmarks(argc, argv);
}
