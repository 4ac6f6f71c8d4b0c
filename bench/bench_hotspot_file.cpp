// Saving and reading a large hotspot file, 1000 hotspots of 101 points each (about 450 KB),
// and writing the recovery file of that document. The atomic, flushed save is set against
// the in-place write that saves made before (open, write over, close), measured in the same
// run: vs_in_place is the ratio. Budgets: the flushed save under 50 ms; the recovery file
// 5 ms of the interface thread, which only copies the document (BM_RecoverySnapshotCopy) when
// the write runs on a thread of its own.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/FileSystem.h"
#include "core/HotSpotFile.h"
#include "core/HotSpotTable.h"
#include "core/RecoveryFile.h"

namespace {

using hse::bench::LargeDocument;

// The folder of one benchmark, with the names of its hotspot file and recovery file.
struct TempFolder : hse::bench::TempFolder {
    std::string file() const { return hse::bench::TempFolder::file("large.hsp"); }
    std::string recovery() const { return hse::bench::TempFolder::file("editor.recovery"); }
};

long long FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// The atomic save without its two flushes, to show what the flushes cost.
class UnflushedFiles : public hse::FileSystem {
public:
    int sync(int) override { return 0; }
    int syncFolder(const std::string&) override { return 0; }
};

// How saves wrote before: the same bytes written over the file from its first byte.
bool SaveInPlace(hse::HotSpotDocument& doc, const std::string& path) {
    doc.HeaderReserved = 0;
    doc.AreaWidth = 4000;
    doc.AreaHeight = 3000;
    std::vector<int> errors;
    const std::string bytes = hse::HotSpotFileBytes(doc, errors);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    return ::close(fd) == 0 && ok && errors.empty();
}

// The reference: the median of a run of in-place writes, in milliseconds.
double InPlaceMillis() {
    static const double millis = [] {
        TempFolder folder;
        hse::HotSpotDocument doc = LargeDocument();
        std::vector<double> times;
        for (int i = 0; i < 31; ++i) {
            const auto start = hse::bench::Clock::now();
            SaveInPlace(doc, folder.file());
            times.push_back(hse::bench::MillisecondsSince(start));
        }
        return hse::bench::Median(times);
    }();
    return millis;
}

void BM_SaveInPlace(benchmark::State& state) {
    TempFolder folder;
    hse::HotSpotDocument doc = LargeDocument();
    for (auto _ : state) {
        if (!SaveInPlace(doc, folder.file())) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FileSize(folder.file()));
}
BENCHMARK(BM_SaveInPlace)->Unit(benchmark::kMillisecond);

template <bool Flushed>
void SaveAtomically(benchmark::State& state) {
    TempFolder folder;
    hse::HotSpotDocument doc = LargeDocument();
    UnflushedFiles unflushed;
    hse::FileSystem& fs = Flushed ? hse::FileSystem::system() : unflushed;
    double total = 0;
    for (auto _ : state) {
        const auto start = hse::bench::Clock::now();
        const hse::SaveOutcome outcome = hse::SaveHotSpotFile(doc, folder.file(), 4000, 3000, fs);
        total += hse::bench::MillisecondsSince(start);
        if (!outcome.errors.empty()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FileSize(folder.file()));
    if (state.iterations() > 0) {
        state.counters["in_place_ms"] = InPlaceMillis();
        state.counters["vs_in_place"] = total / double(state.iterations()) / InPlaceMillis();
    }
}

// What Save does: the atomic, flushed replacement.
void BM_SaveHotSpotFile(benchmark::State& state) {
    SaveAtomically<true>(state);
}
BENCHMARK(BM_SaveHotSpotFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveAtomicUnflushed(benchmark::State& state) {
    SaveAtomically<false>(state);
}
BENCHMARK(BM_SaveAtomicUnflushed)->Unit(benchmark::kMillisecond)->UseRealTime();

hse::RecoverySnapshot LargeSnapshot() {
    hse::RecoverySnapshot snapshot;
    snapshot.Document = LargeDocument();
    snapshot.Document.Modified = true;
    snapshot.FilePath = "/home/user/Documents/floor plan.hsp";
    snapshot.SavedAt = std::chrono::system_clock::now();
    return snapshot;
}

// What the interface thread pays when the recovery file is written on another thread.
void BM_RecoverySnapshotCopy(benchmark::State& state) {
    const hse::RecoverySnapshot live = LargeSnapshot();
    for (auto _ : state) {
        hse::RecoverySnapshot copy = live;
        benchmark::DoNotOptimize(copy.Document.HotSpots.data());
    }
}
BENCHMARK(BM_RecoverySnapshotCopy)->Unit(benchmark::kMillisecond);

// The bytes alone: the work of the writing thread before the file system's share.
void BM_RecoveryFileBytes(benchmark::State& state) {
    const hse::RecoverySnapshot live = LargeSnapshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(hse::RecoveryFileBytes(live));
}
BENCHMARK(BM_RecoveryFileBytes)->Unit(benchmark::kMillisecond);

// The whole write (copy, bytes, atomic flushed replacement), as the writing thread does it.
void BM_WriteRecoveryFile(benchmark::State& state) {
    TempFolder folder;
    const hse::RecoverySnapshot live = LargeSnapshot();
    for (auto _ : state) {
        if (hse::WriteRecoveryFile(folder.recovery(), live) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FileSize(folder.recovery()));
}
BENCHMARK(BM_WriteRecoveryFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadRecoveryFile(benchmark::State& state) {
    TempFolder folder;
    if (hse::WriteRecoveryFile(folder.recovery(), LargeSnapshot()) != 0) {
        state.SkipWithError("write failed");
        return;
    }
    hse::RecoverySnapshot back;
    for (auto _ : state) {
        if (hse::ReadRecoveryFile(folder.recovery(), back) != 0) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(back.Document.HotSpots.data());
    }
}
BENCHMARK(BM_ReadRecoveryFile)->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv) {
    return hse::bench::RunBenchmarks(argc, argv);
}
