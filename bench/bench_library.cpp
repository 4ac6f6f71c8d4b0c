// The hotspot library for applications and scripts, on a file of 1000 hotspots of 100 points
// (plus the closing copy) over an 8000 by 8000 picture:
// - hit tests through the spatial index against the rule applied to every hotspot in turn,
//   in the same run (budget: 2,000,000 answers a second, and 100 times the linear rule);
// - `hsp info` as a whole process against `cat` of the same file (budget: 3 times);
// - `hsp hit FILE X Y` for one point, the same way (budget: 2 times);
// - export in each exchange format, the web page, Tiled, COCO and labelme included (budget:
//   20 ms each) and import (budget: 30 ms each, one reader on one thread).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <hsp/hsp.hpp>

#include "BenchSupport.h"
#include "core/HotSpotFile.h"
#include "core/HotSpotValues.h"
#include "formats/ExchangeFormat.h"

extern char** environ;

namespace {

constexpr int AreaSide = 8000;

// 1000 rings of 100 points at random radii around random centres, priorities 0..20.
const std::vector<hsp::Hotspot>& Spots() {
    static const std::vector<hsp::Hotspot> spots = [] {
        std::mt19937 random(2024);
        std::uniform_int_distribution<int> centre(400, AreaSide - 400), size(100, 400),
            priority(0, 20);
        std::vector<hsp::Hotspot> spots;
        for (int n = 0; n < 1000; ++n) {
            hsp::Hotspot h;
            h.name = "hotspot " + std::to_string(n);
            h.id = n;
            h.priority = priority(random);
            const int cx = centre(random), cy = centre(random), r = size(random);
            std::uniform_int_distribution<int> radius(r / 3, r);
            for (int i = 0; i < 100; ++i) {
                const double a = i * 2 * M_PI / 100;
                const int d = radius(random);
                h.points.push_back({cx + int(std::lround(d * std::cos(a))),
                                    cy + int(std::lround(d * std::sin(a)))});
            }
            h.points.push_back(h.points.front());
            spots.push_back(h);
        }
        return spots;
    }();
    return spots;
}

// The file as applications read it, through the library.
const hsp::Document& File() {
    static const hsp::Document doc = [] {
        hsp::Document d;
        hsp::Document::create(AreaSide, AreaSide, "/pictures/big.png", Spots(), hsp::Order::ByName,
                              d);
        return d;
    }();
    return doc;
}

// The same file as the formats read and write it: core's table.
const hse::HotSpotDocument& Table() {
    static const hse::HotSpotDocument table = [] {
        hse::HotSpotDocument t;
        hse::BuildHotSpotDocument(AreaSide, AreaSide, "/pictures/big.png", Spots(),
                                  hsp::Order::ByName, t);
        return t;
    }();
    return table;
}

std::string FilePath() {
    static const hse::bench::TempFolder folder;
    static const std::string path = [] {
        const std::string p = folder.file("big.hsp");
        File().save(p);
        return p;
    }();
    return path;
}

std::vector<std::pair<int, int>> Clicks() {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> at(0, AreaSide - 1);
    std::vector<std::pair<int, int>> clicks(4096);
    for (auto& c : clicks)
        c = {at(random), at(random)};
    return clicks;
}

// Answers a second (of processor time) through the index and through the linear rule,
// measured in turn in each iteration so both see the same machine.
void BM_HitIndexVsLinear(benchmark::State& state) {
    const hsp::Document& doc = File();
    const auto clicks = Clicks();
    doc.hit(0, 0);  // builds the index
    double indexTime = 0, linearTime = 0;
    long indexAnswers = 0, linearAnswers = 0, agree = 0;
    std::size_t k = 0;
    for (auto _ : state) {
        const double t0 = hse::bench::ThreadSeconds();
        int sum = 0;
        for (int i = 0; i < 20000; ++i) {
            const auto& [x, y] = clicks[(k + std::size_t(i)) % clicks.size()];
            sum += doc.hit(x, y);
        }
        const double t1 = hse::bench::ThreadSeconds();
        for (int i = 0; i < 100; ++i) {
            const auto& [x, y] = clicks[(k + std::size_t(i)) % clicks.size()];
            sum += doc.hitLinear(x, y);
        }
        const double t2 = hse::bench::ThreadSeconds();
        for (int i = 0; i < 100; ++i) {
            const auto& [x, y] = clicks[(k + std::size_t(i)) % clicks.size()];
            agree += doc.hitLinear(x, y) == doc.hit(x, y);
        }
        benchmark::DoNotOptimize(sum);
        indexTime += t1 - t0;
        linearTime += t2 - t1;
        indexAnswers += 20000;
        linearAnswers += 100;
        k += 20000;
    }
    const double indexRate = indexAnswers / indexTime, linearRate = linearAnswers / linearTime;
    state.counters["index_per_s"] = indexRate;
    state.counters["linear_per_s"] = linearRate;
    state.counters["index_over_linear"] = indexRate / linearRate;
    state.counters["agree"] = double(agree) / double(linearAnswers);
}
BENCHMARK(BM_HitIndexVsLinear)->Unit(benchmark::kMillisecond)->MinTime(2);

// Opening the file and building its index, as an application does once.
void BM_OpenAndIndex(benchmark::State& state) {
    const std::string path = FilePath();
    for (auto _ : state) {
        hsp::Document doc;
        hsp::Document::open(path, doc);
        benchmark::DoNotOptimize(doc.hit(1, 1));
    }
}
BENCHMARK(BM_OpenAndIndex)->Unit(benchmark::kMillisecond);

// Runs a program with its output to /dev/null and returns its wall-clock time; aborts unless
// it exits with 0.
double RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = hse::bench::Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = hse::bench::SecondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return seconds;
}

// `hsp info FILE` and `cat FILE` as whole processes, alternately.
void BM_InfoVsCat(benchmark::State& state) {
    const std::string path = FilePath();
    double info = 0, cat = 0;
    for (auto _ : state) {
        info += RunProcess({HSP_TOOL, "info", path});
        cat += RunProcess({"/bin/cat", path});
    }
    state.counters["info_ms"] = 1000 * info / double(state.iterations());
    state.counters["cat_ms"] = 1000 * cat / double(state.iterations());
    state.counters["info_over_cat"] = info / cat;
}
BENCHMARK(BM_InfoVsCat)->Unit(benchmark::kMillisecond)->Iterations(200);

// `hsp hit FILE X Y` at a pixel that a hotspot holds (so that it exits with 0) and `cat FILE`
// as whole processes, alternately. One point is answered by the rule over every hotspot, with
// no index built.
void BM_HitPointVsCat(benchmark::State& state) {
    const std::string path = FilePath();
    std::string x, y;
    for (const auto& [cx, cy] : Clicks())
        if (File().hit(cx, cy) >= 0) {
            x = std::to_string(cx);
            y = std::to_string(cy);
            break;
        }
    double hit = 0, cat = 0;
    for (auto _ : state) {
        hit += RunProcess({HSP_TOOL, "hit", path, x, y});
        cat += RunProcess({"/bin/cat", path});
    }
    state.counters["hit_ms"] = 1000 * hit / double(state.iterations());
    state.counters["cat_ms"] = 1000 * cat / double(state.iterations());
    state.counters["hit_over_cat"] = hit / cat;
}
BENCHMARK(BM_HitPointVsCat)->Unit(benchmark::kMillisecond)->Iterations(200);

// Reading the .hsp file and writing it out in a format.
void BM_Export(benchmark::State& state, hse::ExchangeFormat format) {
    const std::string path = FilePath();
    std::size_t bytes = 0;
    for (auto _ : state) {
        hse::HotSpotDocument doc;
        hse::ReadHotSpotFile(doc, path);
        const std::string text = hse::WriteExchangeFormat(format, doc);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["text_bytes"] = double(bytes);
}
BENCHMARK_CAPTURE(BM_Export, html, hse::ExchangeFormat::Html)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, json, hse::ExchangeFormat::Json)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, svg, hse::ExchangeFormat::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, page, hse::ExchangeFormat::Page)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, tiled, hse::ExchangeFormat::Tiled)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, coco, hse::ExchangeFormat::Coco)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, labelme, hse::ExchangeFormat::Labelme)->Unit(benchmark::kMillisecond);

// The same hotspots as labelme writes them: one polygon shape each, without the closing copy.
std::string LabelmeText(const hsp::Document& doc) {
    std::string out = "{\"version\": \"5.2.1\", \"flags\": {}, \"shapes\": [";
    bool first = true;
    for (const hsp::Hotspot& h : doc.hotspots()) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "{\"label\": \"" + h.name + "\", \"points\": [";
        for (std::size_t i = 0; i + 1 < h.points.size(); ++i)
            out += (i ? ", [" : "[") + std::to_string(h.points[i].x) + ".0, " +
                   std::to_string(h.points[i].y) + ".0]";
        out += "], \"group_id\": null, \"shape_type\": \"polygon\", \"flags\": {}}";
    }
    out +=
        "], \"imagePath\": \"big.png\", \"imageData\": null, \"imageHeight\": 8000, "
        "\"imageWidth\": 8000}\n";
    return out;
}

// Reading a format's text into a document and making the .hsp file's bytes: the mirror of
// BM_Export, which starts from the file's bytes and ends with the text in memory.
void BM_Import(benchmark::State& state, hse::ExchangeFormat format) {
    const std::string text = format == hse::ExchangeFormat::Labelme
                                 ? LabelmeText(File())
                                 : hse::WriteExchangeFormat(format, Table());
    std::string bytes;
    for (auto _ : state) {
        hse::HotSpotDocument doc;
        const hsp::Status s = hse::ReadExchangeFormat(format, text, doc);
        std::vector<int> errors;
        if (s.ok())
            bytes = hse::HotSpotFileBytes(doc, errors);
        if (!s.ok() || doc.NumHotSpots() != 1000 || !errors.empty()) {
            state.SkipWithError(s.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["text_bytes"] = double(text.size());
}
BENCHMARK_CAPTURE(BM_Import, html, hse::ExchangeFormat::Html)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, json, hse::ExchangeFormat::Json)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, labelme, hse::ExchangeFormat::Labelme)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, tiled, hse::ExchangeFormat::Tiled)->Unit(benchmark::kMillisecond);

// A labelme file as our export writes it, with each shape's own member, read back.
void BM_ImportExportedLabelme(benchmark::State& state) {
    const std::string text = hse::WriteExchangeFormat(hse::ExchangeFormat::Labelme, Table());
    std::string bytes;
    for (auto _ : state) {
        hse::HotSpotDocument doc;
        const hsp::Status s = hse::ReadExchangeFormat(hse::ExchangeFormat::Labelme, text, doc);
        std::vector<int> errors;
        if (s.ok())
            bytes = hse::HotSpotFileBytes(doc, errors);
        if (!s.ok() || doc.NumHotSpots() != 1000 || !errors.empty()) {
            state.SkipWithError(s.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["text_bytes"] = double(text.size());
}
BENCHMARK(BM_ImportExportedLabelme)->Unit(benchmark::kMillisecond);

// What `hsp import -o` adds to an import: the durable save (written, flushed, renamed).
void BM_Save(benchmark::State& state) {
    const std::string out = FilePath() + ".saved.hsp";
    for (auto _ : state)
        if (!File().save(out).ok()) {
            state.SkipWithError("the save failed");
            break;
        }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return hse::bench::RunBenchmarks(argc, argv);
}
