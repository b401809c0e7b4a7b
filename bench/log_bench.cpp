// Rewriting a log of 10,000 QSOs (rescoring every record in order, the ".old" link, the atomic
// replace, the progress counter), against the time to write the same bytes once with one sync.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "log/log_file.h"
#include "log/rewrite.h"
#include "platform/fake/fake_platform.h"
#include "rules/qso_line.h"
#include "scoring/analysis.h"
#include "ui/program.h"
#include "ui/screen.h"

namespace {

using kelp::Program;
using kelp::platform::fake::FakePlatform;

constexpr int kQsos = 10000;

// A QSO list as a long contest leaves it: 10,000 records over 24 hours and six bands, many
// different Russian calls, some foreign ones and some dupes.
void FillList(Program& p) {
    const std::array<kelp::BoundedText<2>, 4> points{" -", "  ", "  ", "  "};
    p.log.QsoList.clear();
    p.log.QsoList.reserve(kQsos);
    for (int i = 0; i < kQsos; ++i) {
        char call[11], hour[3], minute[3], sent[6], received[6];
        if (i % 10 == 9) {
            std::snprintf(call, sizeof call, "DL%d%c%c", i % 10, 'A' + i % 26, 'A' + i / 26 % 26);
        } else {
            std::snprintf(call, sizeof call, "U%c%d%c%c%c", 'A' + i % 9, i / 9 % 10,
                          'A' + i / 90 % 26, 'A' + i / 2340 % 26, 'A' + i % 26);
        }
        std::snprintf(hour, sizeof hour, "%02d", i * 24 / kQsos);
        std::snprintf(minute, sizeof minute, "%02d", i % 60);
        std::snprintf(sent, sizeof sent, "%d", 2000 + i % 1000);
        std::snprintf(received, sizeof received, "%d", 1000 * (1 + i % 7) + i % 1000);
        std::string call10(call), sent5(sent), received5(received);
        call10.resize(10, ' ');
        sent5.resize(5, ' ');
        received5.resize(5, ' ');
        kelp::rules::QsoFields f;
        f.date = "FEB.02";
        f.band = 1 + i % 6;
        f.mode = "CW";
        f.hour = hour;
        f.minute = minute;
        f.call = call10;
        f.sent = sent5;
        f.received = received5;
        f.points = &points;
        p.log.QsoList.push_back(kelp::rules::BuildQsoRecord(f));
    }
}

void Prepare(FakePlatform& fake, Program& p) {
    kelp::scoring::BuildOblastTables(p);
    p.setup.OwnCall = "UA1ABC";
    FillList(p);
    fake.WriteFile(kelp::log::LogFileName(p), kelp::log::LogTextFromList(p));
}

void Rewrite(Program& p) {
    kelp::ui::ScreenBox(p, 3, 14, 53, 20, 1, 7);
    kelp::log::RewriteLog(p);
}

// Seconds to write the rewritten log's bytes once, atomically with one sync; best of several.
double WriteOnceSeconds(Program& p) {
    std::string bytes;
    p.files().ReadAll(kelp::log::LogFileName(p), bytes);
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        p.files().ReplaceAtomic("once.log", bytes);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

void BM_RewriteLog(benchmark::State& state) {
    FakePlatform fake;
    Program p(fake.View());
    Prepare(fake, p);
    Rewrite(p);
    const double once = WriteOnceSeconds(p);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Rewrite(p);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        total += took.count();
    }
    state.counters["qsos"] = kQsos;
    state.counters["write_once_ms"] = once * 1000.0;
    // How many single synced writes of the same bytes one rewrite costs.
    state.counters["x_write_once"] = total / static_cast<double>(state.iterations()) / once;
}
BENCHMARK(BM_RewriteLog)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesOnce(benchmark::State& state) {
    FakePlatform fake;
    Program p(fake.View());
    Prepare(fake, p);
    Rewrite(p);
    std::string bytes;
    p.files().ReadAll(kelp::log::LogFileName(p), bytes);
    for (auto _ : state) p.files().ReplaceAtomic("once.log", bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteSameBytesOnce)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
