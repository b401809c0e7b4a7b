// Start-up with a long log: the backup, the replay of every QSO line and the rebuilt log, against
// the time to read the same file once; and the peak memory of the process while doing it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "log/log_file.h"
#include "log/open_log.h"
#include "long_log.h"
#include "platform/fake/fake_platform.h"
#include "scoring/analysis.h"
#include "ui/program.h"

namespace {

using kelp::Program;
using kelp::platform::fake::FakePlatform;

constexpr int kQsos = 10000;

using kelp::bench::LongLog;

// Puts the log of the earlier run back in place (not part of the start-up being measured).
void PlaceLog(FakePlatform& fake, const std::string& log) {
    Program p(fake.View());
    p.setup.OwnCall = "UA1ABC";
    fake.WriteFile(kelp::log::LogFileName(p), log);
}

void StartUp(FakePlatform& fake) {
    Program p(fake.View());
    kelp::scoring::BuildOblastTables(p);
    p.setup.OwnCall = "UA1ABC";
    kelp::log::LookUpLog(p);
    kelp::log::OpenLogForSession(p);
    benchmark::DoNotOptimize(p.log.QsoList.data());
}

// One start-up alone: the peak resident size of the process before and after it.
void BM_StartUpPeakMemory(benchmark::State& state) {
    const std::string log = LongLog();
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        FakePlatform fake;
        PlaceLog(fake, log);
        StartUp(fake);
    }
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    state.counters["peak_rss_kib"] = static_cast<double>(after.ru_maxrss);
    state.counters["peak_growth_kib"] = static_cast<double>(after.ru_maxrss - before.ru_maxrss);
    state.counters["log_kib"] = static_cast<double>(log.size()) / 1024.0;
}
BENCHMARK(BM_StartUpPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadLogOnce(benchmark::State& state) {
    FakePlatform fake;
    Program p(fake.View());
    p.setup.OwnCall = "UA1ABC";
    const std::string name = kelp::log::LogFileName(p);
    fake.WriteFile(name, LongLog());
    std::string contents;
    for (auto _ : state) {
        p.files().ReadAll(name, contents);
        benchmark::DoNotOptimize(contents.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contents.size()));
}
BENCHMARK(BM_ReadLogOnce)->Unit(benchmark::kMillisecond);

// Seconds to read the file once, the best of a number of reads.
double ReadSeconds(FakePlatform& fake, const std::string& log) {
    fake.WriteFile("read.log", log);
    std::string contents;
    double best = 1e9;
    for (int i = 0; i < 50; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fake.files->ReadAll("read.log", contents);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

void BM_StartUpWithLongLog(benchmark::State& state) {
    const std::string log = LongLog();
    FakePlatform fake;
    const double read = ReadSeconds(fake, log);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlaceLog(fake, log);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        StartUp(fake);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        total += took.count();
    }
    state.counters["qsos"] = kQsos;
    // How many single reads of the same file one start-up costs.
    state.counters["x_read_once"] = total / static_cast<double>(state.iterations()) / read;
}
BENCHMARK(BM_StartUpWithLongLog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
