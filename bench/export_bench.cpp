// `kelp export cabrillo` on a log of 10,000 QSOs: in the process, against one read of the same
// file; and as a whole process, against a process that reads the file once (cat).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export_files.h"
#include "long_log.h"
#include "platform/fake/fake_platform.h"
#include "platform/posix_files.h"
#include "run_process.h"

namespace {

using kelp::platform::fake::FakePlatform;

// Measures the Cabrillo export of one long log twice, as a library call and as a whole process,
// and reports each mean time as a multiple of a plain read of the same file. Both benchmarks first
// write the log into a fake platform's folder and take the best time of their baseline, so setup
// stays out of the measured loop. This count is only reported; it must match the default length of
// LongLog(), which sets the real size.
constexpr int kQsos = 10000;
constexpr const char* kLog = "UA1ABC.log";

using kelp::bench::LongLog;
using kelp::bench::RunSeconds;

// Seconds to read the file once, the best of a number of reads.
double ReadSeconds(kelp::platform::Files& files) {
    // The minimum drops reads slowed by a cold cache or by other processes; 1e9 seconds is merely
    // a start value that the first read replaces.
    std::string contents;
    double best = 1e9;
    for (int i = 0; i < 50; ++i) {
        const auto start = std::chrono::steady_clock::now();
        files.ReadAll(kLog, contents);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

void BM_ExportCabrillo(benchmark::State& state) {
    FakePlatform fake;
    fake.WriteFile(kLog, LongLog());
    const double read = ReadSeconds(*fake.files);
    kelp::exports::ExportRequest request;
    request.logName = kLog;
    request.kinds = {kelp::exports::ExportKind::kCabrillo};
    request.version = "bench";
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = kelp::exports::WriteExports(*fake.files, request);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        total += took.count();
        if (!outcome.problem.empty()) state.SkipWithError(outcome.problem.c_str());
    }
    state.counters["qsos"] = kQsos;
    // Mean export over best read: 10 exports taking 0.05 s in total against a read of 0.0005 s
    // give 0.005 / 0.0005 = 10.
    state.counters["x_read_once"] = total / static_cast<double>(state.iterations()) / read;
}
BENCHMARK(BM_ExportCabrillo)->Unit(benchmark::kMillisecond);

void BM_ExportCabrilloProcess(benchmark::State& state) {
    FakePlatform fake;
    fake.WriteFile(kLog, LongLog());
    double cat = 1e9;
    // The baseline includes starting a process, as the export's time does, so the ratio compares
    // like with like.
    for (int i = 0; i < 20; ++i) cat = std::min(cat, RunSeconds(fake.Folder(), {"cat", kLog}));
    double total = 0;
    for (auto _ : state) {
        const double took = RunSeconds(fake.Folder(), {KELP_BINARY, "export", "cabrillo", kLog});
        if (took < 0) state.SkipWithError("kelp export cabrillo failed");
        total += took;
    }
    state.counters["qsos"] = kQsos;
    state.counters["cat_ms"] = cat * 1000;
    state.counters["x_cat_once"] = total / static_cast<double>(state.iterations()) / cat;
}
// The work happens in a child process, so iterations are chosen by wall time; this process's own
// CPU time would miss it.
BENCHMARK(BM_ExportCabrilloProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
