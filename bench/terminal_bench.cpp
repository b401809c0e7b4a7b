// Key to screen on the real terminal layer: the time from a key's bytes arriving at the
// terminal to the refreshed screen having been written out, on a pseudo-terminal. Each key is
// read through the keyboard (curses input, decoding), drawn into the text screen as the entry
// line would, and copied to the terminal. Reported as median and 99th percentile.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "operating/hotkeys.h"
#include "operating/key_table.h"
#include "operating/top_layer.h"
#include "platform/fake/fake_platform.h"
#include "platform/linux/clock.h"
#include "platform/linux/keyboard.h"
#include "platform/linux/memory.h"
#include "platform/linux/silent.h"
#include "platform/linux/terminal.h"
#include "platform/text_screen.h"
#include "pty_terminal.h"
#include "scoring/analysis.h"
#include "scoring/worked.h"
#include "ui/entry.h"
#include "ui/program.h"

namespace {

namespace lp = kelp::platform::linux_platform;
using Clock = std::chrono::steady_clock;
using kelp::bench::PtyTerminal;
using kelp::bench::Report;
using kelp::bench::Written;
using kelp::bench::WrittenSoFar;

// One typed key: read, drawn into the call field, refreshed.
void BM_KeyToScreen(benchmark::State& state, const std::string& key) {
    PtyTerminal pty;
    if (!pty.started) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    pty.terminal.Refresh();
    std::vector<double> samples;
    std::string field;
    for (auto _ : state) {
        const auto start = Clock::now();
        pty.Type(key.data(), key.size());
        std::uint8_t byte = pty.keyboard.ReadKey();
        if (byte == 0) byte = pty.keyboard.ReadKey();
        field.push_back(static_cast<char>('A' + byte % 26));
        if (field.size() > 10) field.clear();
        pty.screen.Window(20, 21, 30, 21);
        pty.screen.ClrScr();
        pty.screen.Write(field);
        pty.terminal.Refresh();
        const auto end = Clock::now();
        const double us = std::chrono::duration<double, std::micro>(end - start).count();
        samples.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    Report(state, samples);
}

// One typed letter through the whole program: read by the key wait of the main screen,
// inserted into the call field, the partial-check list redrawn over a table of 5000 known
// calls, and the screen refreshed.
void BM_KeyToScreenWithProgram(benchmark::State& state) {
    PtyTerminal pty;
    if (!pty.started) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    kelp::bench::ProgramOnPty program(pty);
    kelp::Program& p = program.p;
    for (int i = 0; i < 5000; ++i) {
        char call[11];
        std::snprintf(call, sizeof call, "U%c%d%c%c%c", 'A' + i % 9, i / 9 % 10, 'A' + i / 90 % 26,
                      'A' + i / 7 % 26, 'A' + i % 26);
        kelp::rules::WorkedRecord r;
        r.fill(' ');
        std::copy(call, call + std::char_traits<char>::length(call), r.begin());
        r[17] = '*';
        p.scoring.WorkedTable.push_back(r);
    }
    std::sort(p.scoring.WorkedTable.begin(), p.scoring.WorkedTable.end());
    program.Ready();
    const char letters[] = "UA3";
    std::vector<double> samples;
    int n = 0;
    long writes = 0, bytes = 0;
    for (auto _ : state) {
        kelp::bench::ClearFullCallField(pty, p);
        const char key = letters[n++ % 3];
        const Written before = WrittenSoFar();
        const auto start = Clock::now();
        kelp::bench::PressKey(pty, p, key);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        const Written after = WrittenSoFar();
        writes += after.calls - before.calls - 1;  // the key typed into the terminal
        bytes += after.bytes - before.bytes - 1;
        samples.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    Report(state, samples);
    // What one key sends to the terminal.
    state.counters["writes_per_key"] = static_cast<double>(writes) / n;
    state.counters["bytes_per_key"] = static_cast<double>(bytes) / n;
}

// The worst frame: every cell of the screen changed.
void BM_FullScreenRefresh(benchmark::State& state) {
    PtyTerminal pty;
    if (!pty.started) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::vector<double> samples;
    int round = 0;
    for (auto _ : state) {
        ++round;
        pty.screen.Window(1, 1, 80, 25);
        pty.screen.TextBackground(round % 8);
        pty.screen.TextColor((round + 7) % 16);
        pty.screen.ClrScr();
        for (int row = 0; row < 25; ++row)
            pty.screen.Write(std::string(row == 24 ? 79 : 80, static_cast<char>(176 + round % 48)));
        const auto start = Clock::now();
        pty.terminal.Refresh();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        samples.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    Report(state, samples);
}

BENCHMARK_CAPTURE(BM_KeyToScreen, letter, std::string("a"))
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToScreen, alt_letter, std::string("\x1bw"))
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToScreen, f_key, std::string("\x1bOP"))
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToScreenWithProgram)
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullScreenRefresh)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
