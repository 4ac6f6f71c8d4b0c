#pragma once

// What every benchmark program shares: the clocks its figures are taken with, a temporary
// folder, the median of a run of timings, and the run itself with an optional summary of the
// figures against their budgets. Plain C++ and Google Benchmark, so programs without Qt use
// it too.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hse::bench {

using Clock = std::chrono::steady_clock;

// Wall-clock time from start until now.
double SecondsSince(Clock::time_point start);
double MillisecondsSince(Clock::time_point start);

// This thread's processor time, so a rate counts one core's work however busy the machine is.
double ThreadSeconds();

// The middle of the values (the upper one of the two middles of an even count).
double Median(std::vector<double> values);

// A folder of its own under the system's temporary folder (TMPDIR, else /tmp), removed with
// everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The console report, and each run's figures kept so that a summary can set them against
// their budgets once every benchmark has run.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Printed after all runs.
    virtual void printSummary() const = 0;

protected:
    // The processor time of one iteration of the named run in milliseconds, or -1 when the run
    // did not take place.
    double cpuMs(const std::string& run) const;
    // A counter of the named run, or -1 when there is none.
    double counter(const std::string& run, const std::string& name) const;

private:
    std::map<std::string, double> cpuMs_;
    std::map<std::string, std::map<std::string, double>> counters_;
};

// Parses the command line, runs prepare (work every benchmark needs done first), then the
// benchmarks the command line selects, reported to the console or through summary, whose
// summary follows. Returns the program's exit status.
int RunBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {},
                  FigureReporter* summary = nullptr);
inline int RunBenchmarks(int argc, char** argv, FigureReporter& summary) {
    return RunBenchmarks(argc, argv, {}, &summary);
}

}  // namespace hse::bench
