// Decoding a 24-megapixel photo: the editor's decoder (and the imaging control on top of it)
// against libjpeg-turbo decoding the same file straight into one buffer. Budgets: the editor
// takes at most 1.3 times libjpeg-turbo's time, and its peak memory for one decode is at most
// 1.5 times the decoded picture's bytes. Both figures are reported as counters.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "imaging/ImageDecoder.h"
#include "imaging/PictureBuffer.h"
#include "platform/QVImage.h"

namespace {

constexpr int WIDTH = 6000;
constexpr int HEIGHT = 4000;
constexpr int QUALITY = 90;
constexpr double PICTURE_BYTES = double(WIDTH) * HEIGHT * 4;

// A photo-like picture: smooth light and colour gradients, some larger structure, and noise,
// so that the JPEG has the density of a real photo rather than of flat areas.
void writePhoto(const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        std::abort();
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = WIDTH;
    cinfo.image_height = HEIGHT;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, QUALITY, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    std::vector<unsigned char> row(std::size_t(WIDTH) * 3);
    std::uint32_t noise = 0x12345678u;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise & 31) - 16;
            const int wave = ((x / 97 + y / 61) % 7) * 9;
            const int r = 40 + x * 150 / WIDTH + wave + grain;
            const int g = 60 + y * 120 / HEIGHT + ((x ^ y) & 15) + grain;
            const int b = 200 - (x + y) * 140 / (WIDTH + HEIGHT) + wave / 2 + grain;
            unsigned char* p = &row[std::size_t(x) * 3];
            p[0] = static_cast<unsigned char>(std::clamp(r, 0, 255));
            p[1] = static_cast<unsigned char>(std::clamp(g, 0, 255));
            p[2] = static_cast<unsigned char>(std::clamp(b, 0, 255));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
}

// The test photo, written once into a temporary folder.
const QString& photoPath() {
    static const hse::bench::TempFolder dir;
    static const QString path = [] {
        const std::string p = dir.file("photo-24mp.jpg");
        writePhoto(p);
        return QFile::decodeName(p.c_str());
    }();
    return path;
}

// libjpeg-turbo decoding the whole file into one buffer of BGRX pixels that allocate(bytes)
// returns.
template <typename Allocate>
unsigned char* decodeWithLibjpeg(const std::string& path, Allocate allocate) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        std::abort();
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * 4;
    auto* pixels = static_cast<unsigned char*>(allocate(stride * cinfo.output_height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[8];
        const unsigned int count = std::min(8u, cinfo.output_height - cinfo.output_scanline);
        for (unsigned int i = 0; i < count; ++i)
            rows[i] = pixels + stride * (cinfo.output_scanline + i);
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    return pixels;
}

// Peak resident memory: the kernel's high-water mark, reset before the work measured.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length + 1);
    }
    return -1;
}

bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// Bytes by which the peak rose while work() ran and what it returned was still held.
template <typename Work>
double peakBytes(Work work) {
    if (!resetPeak())
        return -1;
    const long before = statusKb("VmHWM:");
    auto held = work();
    const long after = statusKb("VmHWM:");
    benchmark::DoNotOptimize(held);
    return double(after - before) * 1024.0;
}

double libjpegSeconds = 0;  // mean time of one libjpeg-turbo decode, for the ratio

void reportAgainstLibjpeg(benchmark::State& state, double seconds, double peak) {
    const double mean = seconds / double(state.iterations());
    if (libjpegSeconds > 0)
        state.counters["time_vs_libjpeg"] = mean / libjpegSeconds;
    state.counters["peak_bytes"] = peak;
    state.counters["peak_vs_picture"] = peak / PICTURE_BYTES;
}

void BM_LibjpegTurboIntoBuffer(benchmark::State& state) {
    const std::string path = QFile::encodeName(photoPath()).toStdString();
    const double peak = peakBytes([&] {
        return std::unique_ptr<unsigned char, decltype(&std::free)>(
            decodeWithLibjpeg(path, &std::malloc), &std::free);
    });
    double seconds = 0;
    for (auto _ : state) {
        const auto start = hse::bench::Clock::now();
        unsigned char* pixels = decodeWithLibjpeg(path, &std::malloc);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
        seconds += hse::bench::SecondsSince(start);
    }
    libjpegSeconds = seconds / double(state.iterations());
    state.counters["peak_bytes"] = peak;
    state.counters["peak_vs_picture"] = peak / PICTURE_BYTES;
}

// For reference, not budgeted: the same decode into the kind of memory the editor's decoder
// uses, which shows how much of either time is the decoding itself.
void BM_LibjpegTurboIntoHugePages(benchmark::State& state) {
    const std::string path = QFile::encodeName(photoPath()).toStdString();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = hse::bench::Clock::now();
        QImage picture;
        decodeWithLibjpeg(path, [&](std::size_t) {
            picture = hse::AllocatePicture(QSize(WIDTH, HEIGHT), QImage::Format_RGB32);
            return picture.bits();
        });
        benchmark::DoNotOptimize(picture.constBits());
        picture = QImage();
        seconds += hse::bench::SecondsSince(start);
    }
    reportAgainstLibjpeg(state, seconds, 0);
    state.counters.erase("peak_bytes");
    state.counters.erase("peak_vs_picture");
}

void BM_DecodeImageFile(benchmark::State& state) {
    const QString path = photoPath();
    const double peak = peakBytes([&] { return hse::DecodeImageFile(path).image; });
    double seconds = 0;
    for (auto _ : state) {
        const auto start = hse::bench::Clock::now();
        hse::DecodeResult result = hse::DecodeImageFile(path);
        if (!result.ok())
            state.SkipWithError(qPrintable(result.error));
        benchmark::DoNotOptimize(result.image.constBits());
        result = {};
        seconds += hse::bench::SecondsSince(start);
    }
    reportAgainstLibjpeg(state, seconds, peak);
}

void BM_QVImageSetPath(benchmark::State& state) {
    const QString path = photoPath();
    hse::QVImage control;
    const double peak = peakBytes([&] {
        control.setPath(path);
        return control.picture();
    });
    control.setPicture(QImage());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = hse::bench::Clock::now();
        if (!control.setPath(path))
            state.SkipWithError(qPrintable(control.lastError()));
        control.setPicture(QImage());
        seconds += hse::bench::SecondsSince(start);
    }
    reportAgainstLibjpeg(state, seconds, peak);
}

// libjpeg-turbo runs first: the others report their time against its.
BENCHMARK(BM_LibjpegTurboIntoBuffer)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LibjpegTurboIntoHugePages)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DecodeImageFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_QVImageSetPath)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    hse::bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    return hse::bench::RunBenchmarks(argc, argv, photoPath);
}
