// Saving and reading a large hotspot file: 1000 hotspots of 101 points each (about 450 KB).

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/HotSpotFile.h"
#include "core/HotSpotTable.h"

namespace {

constexpr int HOTSPOTS = 1000;

hse::HotSpotDocument LargeDocument() {
    hse::HotSpotDocument doc;
    doc.ImagePath = "/home/user/Pictures/floor plan.png";
    doc.HotSpots.reserve(HOTSPOTS);
    for (int i = 0; i < HOTSPOTS; ++i) {
        hse::HotSpotType h;
        h.Name = "Room " + std::to_string(10000 + i);
        h.Name.resize(hse::NAME_CHARS, ' ');
        h.ID = static_cast<int16_t>(i);
        h.Priority = static_cast<int16_t>(1 + i % 100);
        h.Enabled = 1;
        h.NumPoints = hse::MAX_POINTS + 1;
        for (int j = 0; j <= hse::MAX_POINTS; ++j)
            h.Points[static_cast<std::size_t>(j)] = {(i * 7 + j * 13) % 4000,
                                                     (i * 3 + j * 29) % 3000};
        doc.HotSpots.push_back(h);
    }
    return doc;
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/hse-bench-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data()))
            path_ = made;
    }
    ~TempFolder() {
        if (!path_.empty()) {
            std::remove(file().c_str());
            ::rmdir(path_.c_str());
        }
    }
    std::string file() const { return path_ + "/large.hsp"; }

private:
    std::string path_;
};

long long FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

void BM_SaveHotSpotFile(benchmark::State& state) {
    TempFolder folder;
    hse::HotSpotDocument doc = LargeDocument();
    for (auto _ : state) {
        const hse::SaveOutcome outcome = hse::SaveHotSpotFile(doc, folder.file(), 4000, 3000);
        if (!outcome.errors.empty()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FileSize(folder.file()));
}
BENCHMARK(BM_SaveHotSpotFile)->Unit(benchmark::kMillisecond);

void BM_ReadHotSpotFile(benchmark::State& state) {
    TempFolder folder;
    hse::HotSpotDocument source = LargeDocument();
    if (!hse::SaveHotSpotFile(source, folder.file(), 4000, 3000).errors.empty()) {
        state.SkipWithError("save failed");
        return;
    }
    hse::HotSpotDocument doc;
    for (auto _ : state) {
        if (hse::ReadHotSpotFile(doc, folder.file()) != 0) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(doc.HotSpots.data());
    }
    state.SetBytesProcessed(state.iterations() * FileSize(folder.file()));
}
BENCHMARK(BM_ReadHotSpotFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
