// The partial-check list on every key typed in the call field: the whole worked table is
// scanned and the pane redrawn. Measured per key, with 5000 records (the stations data's limit)
// and with 50,000 (a very long log on top of them); reported as median and p99 per key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "operating/key_table.h"
#include "operating/top_layer.h"
#include "platform/fake/fake_platform.h"
#include "scoring/worked.h"
#include "ui/entry.h"
#include "ui/program.h"

namespace {

using namespace kelp;

// Plausible calls from a fixed pseudo-random sequence: prefix, area digit, 1 to 3 letters.
std::string MakeCall(std::uint32_t& seed) {
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    static constexpr std::string_view kPrefixes[] = {"UA", "RA", "RK", "RN", "RU", "RW",
                                                     "RZ", "UI", "R",  "UB", "DL", "OK"};
    std::string call(kPrefixes[next(std::size(kPrefixes))]);
    call += static_cast<char>('0' + next(10));
    const std::uint32_t letters = 1 + next(3);
    for (std::uint32_t i = 0; i < letters; ++i) call += static_cast<char>('A' + next(26));
    return call;
}

void FillTable(Program& p, std::size_t records) {
    std::uint32_t seed = 12345;
    auto& table = p.scoring.WorkedTable;
    table.clear();
    for (std::size_t i = 0; i < records; ++i) {
        const std::string call = MakeCall(seed);
        rules::WorkedRecord r;
        r.fill(' ');
        std::copy(call.begin(), call.end(), r.begin());
        if (i % 3 == 0) r[10 + 3] = '1';  // every third worked on 14 MHz
        if (i % 3 == 0) r[16] = '+';
        if (i % 3 != 0) r[17] = '*';
        table.push_back(r);
    }
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return std::string_view(a.data(), a.size()) < std::string_view(b.data(), b.size());
    });
}

// One key of a call being typed and rubbed out again: the key handler, then the redraw the
// main loop does when the call field changed.
void TypeOneKey(Program& p, std::size_t step) {
    static constexpr std::string_view kCall = "UA3DX";
    const std::size_t phase = step % (2 * kCall.size());
    const std::uint8_t code = phase < kCall.size() ? static_cast<std::uint8_t>(kCall[phase]) : 8;
    ui::RunKeyHandler(p, code);
    if (p.console.EntryChanged) scoring::ShowDupeInfo(p);
}

void BM_PartialCheckPerKey(benchmark::State& state) {
    platform::fake::FakePlatform fake;
    Program p(fake.View());
    operating::FillKeyHandlerTable(p);
    operating::AttachTopLayer(p);
    p.setup.Band = 4;
    FillTable(p, static_cast<std::size_t>(state.range(0)));

    std::vector<double> samples;
    samples.reserve(1 << 16);
    std::size_t step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TypeOneKey(p, step++);
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        benchmark::ClobberMemory();
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&samples](double q) {
        return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["records"] = static_cast<double>(p.scoring.WorkedTable.size());
}

BENCHMARK(BM_PartialCheckPerKey)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
