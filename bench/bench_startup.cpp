// Start-up to the visible main window, as a user meets it: the editor and a bare Qt 6 window
// with a menu bar (startup_reference) are started as processes, alternately, five times each,
// and each is timed from the spawn to its "shown" line (HSE_QUIT_WHEN_SHOWN, see
// platform/ShownProbe.h). Reported: the medians and their ratio, on the offscreen platform and,
// when Xvfb is installed, on a virtual X server with a window manager (openbox, when present),
// each on an idle machine and with one core kept busy by a spinning child process.
// Budget: the editor at most 1.1 times the reference.
// With HSE_BASELINE_EDITOR naming another build of the editor (an earlier version, say), that
// program is started in turn with the other two and the run also reports the editor against
// it (vs_baseline), so a change's cost at start-up is measured in one run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"

extern char** environ;

namespace {

using hse::bench::Clock;
using hse::bench::Median;
constexpr int kRuns = 5;
constexpr double kBudget = 1.1;

// Starts argv with extra environment entries; its standard output goes to *out when given
// (else to /dev/null), its error output to /dev/null. Returns the child's id, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            int* out = nullptr) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& mine) {
            return entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
        });
        if (!replaced)
            envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp, args;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = argv;
    for (std::string& s : argStrings)
        args.push_back(s.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (out != nullptr) {
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return -1;
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (out != nullptr) {
        close(pipeFds[1]);
        *out = pipeFds[0];
    }
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Milliseconds from the spawn of program to its "shown" line, or nothing when it failed.
std::optional<double> timeToShown(const char* program, const std::vector<std::string>& env) {
    std::vector<std::string> fullEnv = env;
    fullEnv.emplace_back("HSE_QUIT_WHEN_SHOWN=1");
    int out = -1;
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({program}, fullEnv, &out);
    if (pid < 0)
        return std::nullopt;
    std::string seen;
    std::optional<double> ms;
    while (seen.find("shown\n") == std::string::npos) {
        pollfd fd{out, POLLIN, 0};
        if (poll(&fd, 1, 60000) <= 0)
            break;
        char buf[256];
        const ssize_t n = read(out, buf, sizeof buf);
        if (n <= 0)
            break;
        seen.append(buf, size_t(n));
    }
    if (seen.find("shown\n") != std::string::npos)
        ms = hse::bench::MillisecondsSince(start);
    close(out);
    int status = 0;
    if (!ms)
        kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return ms;
}

// A virtual X server with a window manager, for the run on a real X server.
struct VirtualDisplay {
    pid_t server = -1;
    pid_t manager = -1;
    std::string display;

    bool start() {
        int out = -1;
        // -displayfd 1 writes the number of the display it picked to its standard output.
        server =
            spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                  {}, &out);
        if (server < 0)
            return false;
        std::string number;
        pollfd fd{out, POLLIN, 0};
        char buf[32];
        while (number.find('\n') == std::string::npos && poll(&fd, 1, 10000) > 0) {
            const ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, size_t(n));
        }
        close(out);
        if (number.find('\n') == std::string::npos)
            return false;
        display = ":" + number.substr(0, number.find('\n'));
        if (onPath("openbox")) {
            manager = spawn({"openbox"}, {"DISPLAY=" + display});
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        return true;
    }
    ~VirtualDisplay() {
        stop(manager);
        stop(server);
    }
};

VirtualDisplay* virtualDisplay() {
    static VirtualDisplay* display = [] {
        auto* d = new VirtualDisplay;
        if (!onPath("Xvfb") || !d->start()) {
            delete d;
            return static_cast<VirtualDisplay*>(nullptr);
        }
        return d;
    }();
    return display;
}

enum class Platform { Offscreen, VirtualX };
enum class Load { Idle, OneCoreBusy };

void BM_StartupToShownWindow(benchmark::State& state, Platform platform, Load load) {
    std::vector<std::string> env;
    if (platform == Platform::Offscreen) {
        env = {"QT_QPA_PLATFORM=offscreen"};
    } else {
        VirtualDisplay* display = virtualDisplay();
        if (display == nullptr) {
            state.SkipWithError("Xvfb is not installed or did not start");
            return;
        }
        env = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display->display};
    }
    pid_t spinner = -1;
    if (load == Load::OneCoreBusy) {
        spinner = fork();
        if (spinner == 0) {
            // The busy core: a loop the compiler cannot remove.
            volatile unsigned long spins = 0;
            for (;;)
                spins = spins + 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const char* baseline = std::getenv("HSE_BASELINE_EDITOR");
    if (baseline != nullptr && *baseline == '\0')
        baseline = nullptr;
    // One start of each first, untimed, so each finds its libraries in the page cache.
    timeToShown(HSE_EDITOR_PATH, env);
    timeToShown(HSE_REFERENCE_PATH, env);
    if (baseline)
        timeToShown(baseline, env);

    for (auto _ : state) {
        std::vector<double> editor, reference, earlier;
        for (int run = 0; run < kRuns; ++run) {
            const std::optional<double> r = timeToShown(HSE_REFERENCE_PATH, env);
            const std::optional<double> e = timeToShown(HSE_EDITOR_PATH, env);
            const std::optional<double> b =
                baseline ? timeToShown(baseline, env) : std::optional<double>(0.0);
            if (!r || !e || !b) {
                stop(spinner);
                state.SkipWithError("a program did not report its window");
                return;
            }
            reference.push_back(*r);
            editor.push_back(*e);
            earlier.push_back(*b);
        }
        const double e = Median(editor), r = Median(reference);
        state.SetIterationTime(e / 1000.0);
        state.counters["editor_ms"] = e;
        state.counters["reference_ms"] = r;
        state.counters["ratio"] = e / r;
        state.counters["budget"] = kBudget;
        if (baseline) {
            state.counters["baseline_ms"] = Median(earlier);
            state.counters["vs_baseline"] = e / Median(earlier);
        }
    }
    if (spinner > 0) {
        kill(spinner, SIGKILL);
        waitpid(spinner, nullptr, 0);
    }
}

void registerAll() {
    struct Case {
        const char* name;
        Platform platform;
        Load load;
    };
    for (const Case& c : {Case{"offscreen/idle", Platform::Offscreen, Load::Idle},
                          Case{"offscreen/one_core_busy", Platform::Offscreen, Load::OneCoreBusy},
                          Case{"xvfb/idle", Platform::VirtualX, Load::Idle},
                          Case{"xvfb/one_core_busy", Platform::VirtualX, Load::OneCoreBusy}}) {
        benchmark::RegisterBenchmark((std::string("BM_StartupToShownWindow/") + c.name).c_str(),
                                     BM_StartupToShownWindow, c.platform, c.load)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int status = hse::bench::RunBenchmarks(argc, argv, registerAll);
    delete virtualDisplay();
    return status;
}
