// The station's merged log at 10,000 QSOs: what one turn of the main loop costs when one event
// arrives at the end of the stream (the common case, scored on its own), and when the whole
// merged log is scored again (an edit, a delete, an event ahead of this position's waiting
// QSOs). Each event is applied to the fold and the worked table brought up to it, as the loop
// does between two keys.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "link/station_event.h"
#include "long_log.h"
#include "operating/top_layer.h"
#include "platform/fake/fake_platform.h"
#include "rules/station_fold.h"
#include "scoring/analysis.h"
#include "scoring/station_score.h"
#include "ui/program.h"

namespace {

using namespace kelp;

constexpr int kQsos = 10000;

// A record on one of the six bands, laid out as logging leaves it.
std::string RecordOf(int i) {
    static constexpr const char* kBands[] = {"1.8", "3.5", "7  ", "14 ", "21 ", "28 "};
    std::string call = bench::StationCall(i);
    call.resize(10, ' ');
    return std::string("FEB.02") + kBands[i % 6] + " CW 12:00 " + call + " 2001  " +
           static_cast<char>('1' + i % 7) + "005  12 10 50 MA";
}

platform::StationEvent EventOf(int i, std::uint64_t sequence) {
    link::QsoEvent e;
    e.station = "UA3DX";
    e.position = 2;
    e.number = static_cast<std::uint64_t>(i) + 1;
    e.qsoId = std::string(6, '0') + std::to_string(100000 + i);
    e.record = RecordOf(i);
    return {sequence, link::QsoEventId(2, e.number), link::EncodeQsoEvent(e)};
}

struct Bench {
    Bench() : program(fake.View()) {
        operating::AttachTopLayer(program);
        scoring::BuildOblastTables(program);
        auto& st = program.station;
        st.Active = true;
        st.Position = 1;
        st.Fold.station = "UA3DX";
        for (int i = 0; i < kQsos; ++i) Apply(i);
        scoring::ScoreStation(program);
    }
    void Apply(int i) {
        std::string reason;
        const auto sequence = static_cast<std::uint64_t>(i) + 1;
        rules::ApplyStationEvent(program.station.Fold, EventOf(i, sequence), reason);
    }
    platform::fake::FakePlatform fake;
    Program program;
};

void BM_OneEventAtTheEnd(benchmark::State& state) {
    Bench b;
    int next = kQsos;
    for (auto _ : state) {
        b.Apply(next++);
        scoring::ScoreStation(b.program);
    }
    state.counters["full_rescores"] = static_cast<double>(b.program.station.FullRescores);
}
BENCHMARK(BM_OneEventAtTheEnd)->Unit(benchmark::kMicrosecond);

void BM_WholeMergedLogAgain(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        scoring::ScoreWholeLogNext(b.program);
        scoring::ScoreStation(b.program);
    }
}
BENCHMARK(BM_WholeMergedLogAgain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
