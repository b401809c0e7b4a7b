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
#include "run_process.h"

namespace {

using kelp::bench::RunSeconds;

constexpr int kQsos = 100000;
constexpr const char* kLog = "UA1ABC.log";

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
