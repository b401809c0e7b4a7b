// The look-ups of the partial check over 50,000 known calls (a MASTER.SCP) and 10,000 worked
// ones (a long log), per key: the calls containing the typed text (the first 34, as the pane
// shows them) and the calls one edit away from a complete call. The typed texts are the
// growing beginnings of calls of the file and of calls in no file. Reported as median and p99.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "rules/call_index.h"

namespace {

using kelp::rules::CallIndex;
using kelp::rules::GrowingCallIndex;

std::vector<std::string> Calls(std::size_t count, unsigned seed) {
    const char* prefixes[] = {"DL", "K",  "W",  "N",  "G",  "F",  "I",  "SP", "OK", "JA",
                              "VE", "UR", "YO", "LY", "UA", "RA", "RK", "ES", "OH", "SM"};
    std::set<std::string> calls;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffff; };
    while (calls.size() < count) {
        std::string call = prefixes[next() % 20];
        call += static_cast<char>('0' + next() % 10);
        const unsigned letters = 1 + next() % 3;
        for (unsigned k = 0; k < letters; ++k) call += static_cast<char>('A' + next() % 26);
        calls.insert(call);
    }
    return {calls.begin(), calls.end()};
}

// What the operator types, key by key: every beginning (two characters or more) of a mix of
// calls in the file and calls in none.
std::vector<std::string> TypedTexts(const std::vector<std::string>& known) {
    std::vector<std::string> texts;
    const std::vector<std::string> unknown = Calls(200, 99);
    for (std::size_t i = 0; i < 400; ++i) {
        const std::string& call = i % 2 == 0 ? known[i * 97 % known.size()] : unknown[i / 2];
        for (std::size_t n = 2; n <= call.size(); ++n) texts.push_back(call.substr(0, n));
    }
    return texts;
}

struct Fixture {
    Fixture() : scp(Calls(50000, 7)) {
        index = CallIndex(scp);
        worked.Rebuild(Calls(10000, 3));
        texts = TypedTexts(scp);
    }
    std::vector<std::string> scp;
    CallIndex index;
    GrowingCallIndex worked;
    std::vector<std::string> texts;
};

const Fixture& Data() {
    static const Fixture fixture;
    return fixture;
}

void Report(benchmark::State& state, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[samples.size() * 99 / 100];
    state.counters["known_calls"] = static_cast<double>(Data().scp.size());
}

// The list of one key: up to 34 calls from the worked calls, then from the known ones.
void BM_ContainingPerKey(benchmark::State& state) {
    const Fixture& f = Data();
    std::vector<double> samples;
    std::size_t step = 0, listed = 0;
    for (auto _ : state) {
        const std::string& text = f.texts[step++ % f.texts.size()];
        const auto start = std::chrono::steady_clock::now();
        std::size_t n = 0;
        f.worked.ForEachContaining(text, [&](std::string_view) { return ++n < 34; });
        if (n < 34) f.index.ForEachContaining(text, [&](std::uint32_t) { return ++n < 34; });
        const auto end = std::chrono::steady_clock::now();
        listed += n;
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    benchmark::DoNotOptimize(listed);
    Report(state, samples);
}
BENCHMARK(BM_ContainingPerKey)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The calls one edit away from the typed call, in both sets.
void BM_OneEditAwayPerKey(benchmark::State& state) {
    const Fixture& f = Data();
    std::vector<double> samples;
    std::size_t step = 0, found = 0;
    for (auto _ : state) {
        const std::string& text = f.texts[step++ % f.texts.size()];
        const auto start = std::chrono::steady_clock::now();
        found += f.worked.OneEditAway(text).size();
        found += f.index.OneEditAway(text).size();
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    benchmark::DoNotOptimize(found);
    Report(state, samples);
}
BENCHMARK(BM_OneEditAwayPerKey)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Reading a MASTER.SCP of 50,000 calls and indexing it, once at start-up.
void BM_ReadAndIndexScp(benchmark::State& state) {
    std::string text = "# Release 2026.08.14\n!!Order,1,1\n";
    for (const std::string& call : Data().scp) text += call + "\n";
    for (auto _ : state) {
        const CallIndex index(kelp::rules::ParseScp(text));
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(BM_ReadAndIndexScp)->Unit(benchmark::kMillisecond);

void BM_ReadScp(benchmark::State& state) {
    std::string text = "# Release 2026.08.14\n!!Order,1,1\n";
    for (const std::string& call : Data().scp) text += call + "\n";
    for (auto _ : state) benchmark::DoNotOptimize(kelp::rules::ParseScp(text).size());
}
BENCHMARK(BM_ReadScp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
