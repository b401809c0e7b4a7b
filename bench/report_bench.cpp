// `kelp report` against `kelp export cabrillo` on the same log of 100,000 QSOs, each as a
// whole process: the report reads and scores the log as the export does, then counts and
// draws; the ratio of the two medians is the measure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "long_log.h"
#include "platform/fake/fake_platform.h"

extern char** environ;

namespace {

constexpr int kQsos = 100000;
constexpr const char* kLog = "UA1ABC.log";

// Runs a program in `folder` with its output to /dev/null; seconds from spawn to exit, or -1
// when it failed.
double RunSeconds(const std::string& folder, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    int status = 0;
    if (error == 0) ::waitpid(pid, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The two commands run in turn, so a change in the machine's load falls on both alike.
void BM_ReportAgainstCabrilloProcess(benchmark::State& state) {
    kelp::platform::fake::FakePlatform fake;
    fake.WriteFile(kLog, kelp::bench::LongLog(kQsos));
    std::vector<double> report, cabrillo;
    for (auto _ : state) {
        const double c = RunSeconds(fake.Folder(), {KELP_BINARY, "export", "cabrillo", kLog});
        const double r = RunSeconds(fake.Folder(), {KELP_BINARY, "report", kLog});
        if (c < 0 || r < 0) {
            state.SkipWithError("kelp export cabrillo or kelp report failed");
            return;
        }
        state.SetIterationTime(r);
        cabrillo.push_back(c);
        report.push_back(r);
    }
    state.counters["qsos"] = kQsos;
    state.counters["cabrillo_ms"] = Median(cabrillo) * 1000;
    state.counters["report_ms"] = Median(report) * 1000;
    state.counters["x_cabrillo"] = Median(report) / Median(cabrillo);
}
BENCHMARK(BM_ReportAgainstCabrilloProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
