// The multi-operator station on the real engine: the Debian nats-server started on free loopback
// ports (one server, or a cluster of three), the positions' links the program's own NatsStation,
// each on its worker thread.
//
// BM_KeysWhileStationLogs: the program's key-to-screen time on a pseudo-terminal (the key wait
// with its ticks, the call field, the partial-check list, the refresh), a key every 50 ms for a
// minute: without a [station] section; as position 1 of a station whose position 2 (another
// program in this process, on its own thread) logs a QSO every 500 ms, so that its events arrive
// and are scored between and during the keys; and as position 1 of the same station quiet.
//
// BM_DupePropagation: position 2 logs a few hundred QSOs, each a new call on 14 MHz; the clock
// starts just before position 2's logging writes the QSO to its log (the QSO's event goes out
// from there, as the program publishes it) and stops when position 1's main loop, turning as
// the program's does (its ticks, then the 40 ms key wait), finds the call a dupe on 14 MHz in
// its worked table. A bare link at position 3, read every millisecond, gives the engine's share
// of the time: from the same start until the event is in that link's hands.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/station_event.h"
#include "pty_terminal.h"
#include "rules/qso_line.h"
#include "rules/worked.h"
#include "station_positions.h"

namespace {

using namespace kelp;
using namespace kelp::bench;  // NOLINT: the station's positions

constexpr int kKeys = 1200;  // one every 50 ms: a minute
constexpr auto kQsoEvery = milliseconds(500);
constexpr int kDupeQsos = 400;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double LoadAverage() {
    double load = 0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    return load;
}

std::string Padded(std::string text) {
    text.resize(10, ' ');
    return text;
}

double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// station: 0 none, 1 a station whose other position logs, 2 the same station quiet (the other
// position there, logging nothing).
void BM_KeysWhileStationLogs(benchmark::State& state) {
    const bool station = state.range(0) >= 1;
    const bool logging = state.range(0) == 1;
    const double loadBefore = LoadAverage();
    PtyTerminal pty;
    if (!pty.started) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::unique_ptr<Engine> engine;
    lp::NatsStation link;
    std::unique_ptr<OtherPosition> other;
    ProgramOnPty program(pty);
    Program& p = program.p;
    BeginContest(p, program.scratch);
    if (station) {
        engine = std::make_unique<Engine>(1);
        if (!engine->ready) {
            state.SkipWithError("the station's engine did not start");
            return;
        }
        JoinStation(p, link, *engine, 1);
        other = std::make_unique<OtherPosition>(*engine, 2);
        if (!Settle(other->p, p)) {
            state.SkipWithError("the positions did not reach the engine");
            return;
        }
    }
    std::atomic<int> refused{0};
    std::atomic<bool> done{false};
    std::unique_ptr<Worker> logger;
    if (logging) {
        logger = std::make_unique<Worker>([&](const std::atomic<bool>& stop) {
            LogQsos(
                *other, stop, 0, kKeys, kQsoEvery, [](const std::string&) {}, refused, done);
        });
    }
    program.Ready();
    const long startKib = ResidentKib();
    const char letters[] = "UA3";
    std::vector<double> samples, withEvents, ticks, handle, dupeInfo, refresh;
    int n = 0;
    auto next = Clock::now();
    for (auto _ : state) {
        ClearFullCallField(pty, p);
        // Between keys the loop turns as at the key wait: its ticks, the refresh, the wait.
        next += milliseconds(50);
        while (Clock::now() < next) {
            const auto tick = Clock::now();
            Turn(p);
            ticks.push_back(std::chrono::duration<double, std::micro>(Clock::now() - tick).count());
            pty.terminal.Refresh();
            std::this_thread::sleep_until(std::min(next, Clock::now() + milliseconds(kKeyWaitMs)));
        }
        const std::size_t held = p.station.Fold.qsos.size();
        const char key = letters[n++ % 3];
        // As PressKey, its three parts timed on their own.
        const auto start = Clock::now();
        pty.Type(&key, 1);
        operating::HandleKey(p);
        const auto handled = Clock::now();
        if (p.console.EntryChanged) scoring::ShowDupeInfo(p);
        const auto shown = Clock::now();
        pty.terminal.Refresh();
        const auto end = Clock::now();
        const auto micro = [](Clock::duration d) {
            return std::chrono::duration<double, std::micro>(d).count();
        };
        handle.push_back(micro(handled - start));
        dupeInfo.push_back(micro(shown - handled));
        refresh.push_back(micro(end - shown));
        const double us = micro(end - start);
        samples.push_back(us);
        if (p.station.Fold.qsos.size() > held) withEvents.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    logger.reset();
    double sum = 0;
    for (const double s : samples) sum += s;
    state.counters["mean_us"] = samples.empty() ? 0 : sum / static_cast<double>(samples.size());
    kelp::bench::Report(state, samples);
    state.counters["rss_growth_kib"] = static_cast<double>(ResidentKib() - startKib);
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
    state.counters["handle_median_us"] = Median(handle);
    state.counters["dupe_info_median_us"] = Median(dupeInfo);
    state.counters["refresh_median_us"] = Median(refresh);
    // The ticks alone, between the keys: what the station's share of a key costs.
    std::sort(ticks.begin(), ticks.end());
    state.counters["tick_median_us"] = ticks[ticks.size() / 2];
    state.counters["tick_p99_us"] = ticks[ticks.size() * 99 / 100];
    state.counters["tick_max_us"] = ticks.back();
    if (station) {
        std::sort(withEvents.begin(), withEvents.end());
        state.counters["events_taken"] = static_cast<double>(p.station.Fold.qsos.size());
        state.counters["keys_taking_events"] = static_cast<double>(withEvents.size());
        if (!withEvents.empty()) {
            state.counters["taking_median_us"] = withEvents[withEvents.size() / 2];
            state.counters["taking_max_us"] = withEvents.back();
        }
        state.counters["refused"] = refused.load();
    }
}

BENCHMARK(BM_KeysWhileStationLogs)
    ->ArgName("station")
    ->Arg(0)
    ->Arg(2)
    ->Arg(1)
    ->Iterations(kKeys)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Times in milliseconds from the QSO's start, each call once.
struct Stopwatch {
    void Start(const std::string& call) {
        std::lock_guard lock(mutex);
        started[call] = Clock::now();
    }
    // The calls started and not yet stopped for which `reached(call)` holds are stopped now.
    template <typename F>
    void StopWhere(F&& reached) {
        const auto now = Clock::now();
        std::lock_guard lock(mutex);
        for (auto it = started.begin(); it != started.end();) {
            if (reached(it->first)) {
                samples.push_back(Ms(now - it->second));
                it = started.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::size_t Waiting() {
        std::lock_guard lock(mutex);
        return started.size();
    }
    void Report(benchmark::State& state, const std::string& prefix) {
        std::lock_guard lock(mutex);
        std::sort(samples.begin(), samples.end());
        state.counters[prefix + "count"] = static_cast<double>(samples.size());
        state.counters[prefix + "never"] = static_cast<double>(started.size());
        if (samples.empty()) return;
        double sum = 0;
        for (const double s : samples) sum += s;
        state.counters[prefix + "p50_ms"] = samples[samples.size() / 2];
        state.counters[prefix + "p99_ms"] = samples[samples.size() * 99 / 100];
        state.counters[prefix + "max_ms"] = samples.back();
        state.counters[prefix + "mean_ms"] = sum / static_cast<double>(samples.size());
    }
    std::mutex mutex;
    std::map<std::string, Clock::time_point> started;
    std::vector<double> samples;
};

void BM_DupePropagation(benchmark::State& state) {
    const int servers = static_cast<int>(state.range(0));
    const double loadBefore = LoadAverage();
    PtyTerminal pty;
    if (!pty.started) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    Engine engine(servers);
    if (!engine.ready) {
        state.SkipWithError("the station's engine did not start");
        return;
    }
    lp::NatsStation link, bare;
    ProgramOnPty program(pty);
    Program& p = program.p;
    BeginContest(p, program.scratch);
    JoinStation(p, link, engine, 1);
    OtherPosition other(engine, 2);
    bare.Start({engine.servers, 3, engine.token, "UA3DX"});
    if (!Settle(other.p, p)) {
        state.SkipWithError("the positions did not reach the engine");
        return;
    }
    program.Ready();
    Stopwatch toDupe, toLink;
    std::atomic<int> refused{0};
    std::atomic<bool> done{false};
    std::vector<double> handedMs;
    for (auto _ : state) {
        // The bare link's reading: each event's call, as it arrives.
        Worker reader([&](const std::atomic<bool>& stop) {
            while (!stop) {
                for (const auto& event : bare.TakeArrived()) {
                    std::string reason;
                    const auto e = link::DecodeQsoEvent(event.payload, "UA3DX", reason);
                    if (!e) continue;
                    std::string call(rules::FieldsOfRecord(e->record).call);
                    call.erase(call.find_last_not_of(' ') + 1);
                    toLink.StopWhere([&](const std::string& c) { return c == call; });
                }
                std::this_thread::sleep_for(milliseconds(1));
            }
        });
        Worker logger([&](const std::atomic<bool>& stop) {
            LogQsos(
                other, stop, 0, kDupeQsos, milliseconds(120),
                [&](const std::string& call) {
                    toLink.Start(call);
                    toDupe.Start(call);
                },
                refused, done, &handedMs);
        });
        // Position 1's loop: its ticks, the check of the worked table, the key wait. Ten seconds
        // after the last QSO the calls still not dupes are counted as never.
        auto until = Clock::time_point::max();
        while (Clock::now() < until && (!done || toDupe.Waiting() > 0 || toLink.Waiting() > 0)) {
            Turn(p);
            toDupe.StopWhere([&](const std::string& call) {
                return rules::IsDupeOnBand(p.scoring, Padded(call), kBand);
            });
            p.keyboard().WaitForKey(kKeyWaitMs);
            if (done && until == Clock::time_point::max())
                until = Clock::now() + std::chrono::seconds(10);
        }
    }
    toDupe.Report(state, "");
    toLink.Report(state, "link_");
    // The logging at position 2 until its event was in the link's queue (the log's append and
    // sync): part of both times above.
    std::sort(handedMs.begin(), handedMs.end());
    if (!handedMs.empty()) {
        state.counters["append_p50_ms"] = handedMs[handedMs.size() / 2];
        state.counters["append_p99_ms"] = handedMs[handedMs.size() * 99 / 100];
        state.counters["append_max_ms"] = handedMs.back();
    }
    state.counters["refused"] = refused.load();
    state.counters["servers"] = servers;
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
}

BENCHMARK(BM_DupePropagation)
    ->ArgName("servers")
    ->Arg(1)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
