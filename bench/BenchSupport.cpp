/*
 * Timing, statistics and reporting helpers shared by the benchmarks. Wall-clock figures use the
 * steady clock, and processor time comes from the per-thread POSIX clock. FigureReporter prints
 * the usual console report and also stores each run's CPU time and counters under its name.
 * RunBenchmarks then asks the reporter for its summary after every benchmark has run.
 */
#include "BenchSupport.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace hse::bench {

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds are joined into one figure: 2 s and 500000000 ns give 2.5.
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    // nth_element puts the element that belongs at index size/2 in that place; for {4, 1, 3, 2}
    // that is 3, the upper middle.
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the XXXXXX in place, which is why the
    // pattern is a writable string.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/hse-bench-XXXXXX";
    if (char* made = ::mkdtemp(pattern.data()))
        path_ = made;
}

TempFolder::~TempFolder() {
    if (!path_.empty()) {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregate rows such as means, and runs that failed, are left out; a later run of the
        // same name overwrites an earlier one.
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        const std::string name = run.benchmark_name();
        // CPU time comes in the run's unit; dividing by that unit's multiplier gives seconds, so
        // 1500 in microseconds is 1500 / 1e6 * 1000 = 1.5 ms.
        cpuMs_[name] =
            run.GetAdjustedCPUTime() * 1000 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [counterName, value] : run.counters)
            counters_[name][counterName] = value.value;
    }
}

double FigureReporter::cpuMs(const std::string& run) const {
    const auto it = cpuMs_.find(run);
    return it == cpuMs_.end() ? -1 : it->second;
}

double FigureReporter::counter(const std::string& run, const std::string& name) const {
    const auto it = counters_.find(run);
    if (it == counters_.end())
        return -1;
    const auto found = it->second.find(name);
    return found == it->second.end() ? -1 : found->second;
}

int RunBenchmarks(int argc, char** argv, const std::function<void()>& prepare,
                  FigureReporter* summary) {
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows; anything left over ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (prepare)
        prepare();
    if (summary) {
        benchmark::RunSpecifiedBenchmarks(summary);
        // The summary comes after all benchmarks, so it can compare runs with one another.
        summary->printSummary();
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace hse::bench
