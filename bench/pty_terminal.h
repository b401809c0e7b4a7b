#pragma once
// Shared by the key-to-screen benchmarks: the real terminal layer on a pseudo-terminal whose
// other end a thread reads and throws away, the writes this process made and its resident
// memory, and the median and 99th percentile of a run's samples.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
#include "scoring/analysis.h"
#include "scoring/worked.h"
#include "ui/program.h"

namespace kelp::bench {

namespace lp = kelp::platform::linux_platform;

// A terminal on a pseudo-terminal whose other end is read (and thrown away) by a thread.
struct PtyTerminal {
    PtyTerminal() {
        std::setlocale(LC_ALL, "C.UTF-8");
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return;
        out = fdopen(dup(slave), "w");
        in = fdopen(dup(slave), "r");
        reader = std::thread([this] { Drain(); });
        std::string error;
        started = terminal.Start(error, {out, in, "xterm-256color"});
        if (!started) std::fprintf(stderr, "terminal: %s\n", error.c_str());
    }
    ~PtyTerminal() {
        terminal.Restore();
        stop = true;
        reader.join();
        std::fclose(out);
        std::fclose(in);
        close(slave);
        close(master);
    }
    void Drain() {
        char buffer[4096];
        while (!stop) {
            pollfd fd{master, POLLIN, 0};
            if (poll(&fd, 1, 20) > 0 && read(master, buffer, sizeof buffer) > 0) written += 1;
        }
    }
    void Type(const char* bytes, std::size_t length) {
        [[maybe_unused]] auto n = write(master, bytes, length);
    }

    int master = -1, slave = -1;
    std::FILE* out = nullptr;
    std::FILE* in = nullptr;
    kelp::platform::TextScreen screen;
    lp::Terminal terminal{screen};
    lp::LinuxKeyboard keyboard{terminal};
    std::thread reader;
    std::atomic<bool> stop{false};
    std::atomic<long> written{0};
    bool started = false;
};

// The write calls and bytes written by this process so far (/proc/self/io).
struct Written {
    long calls = 0, bytes = 0;
};
inline Written WrittenSoFar() {
    Written w;
    std::FILE* io = std::fopen("/proc/self/io", "r");
    if (io == nullptr) return w;
    char line[128];
    while (std::fgets(line, sizeof line, io) != nullptr) {
        std::sscanf(line, "syscw: %ld", &w.calls);
        std::sscanf(line, "wchar: %ld", &w.bytes);
    }
    std::fclose(io);
    return w;
}

inline void Report(benchmark::State& state, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return;
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[samples.size() * 99 / 100];
    state.counters["max_us"] = samples.back();
}

// This process's resident memory (/proc/self/status).
inline long ResidentKib() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[128];
    long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) std::sscanf(line, "VmRSS: %ld", &kib);
    std::fclose(status);
    return kib;
}

// The whole program on the pseudo-terminal, its files in a temporary folder.
struct ProgramOnPty {
    explicit ProgramOnPty(PtyTerminal& pty)
        : p(platform::Platform{pty.screen, pty.keyboard, clock, speaker, port, *scratch.files,
                               memory}) {
        operating::FillKeyHandlerTable(p);
        operating::AttachTopLayer(p);
        scoring::BuildOblastTables(p);
    }
    // At the main screen's key wait; the first tick asks no question.
    void Ready() {
        p.time.LastHour = clock.Now().hour;
        p.console.CycleEnd = 0;
    }
    platform::fake::FakePlatform scratch;
    lp::LinuxClock clock;
    lp::SilentSpeaker speaker;
    lp::NoPort port;
    lp::LinuxMemory memory;
    Program p;
};

// One key typed into the terminal and taken by the main screen's key wait, the dupe
// information redrawn, the screen refreshed.
inline void PressKey(PtyTerminal& pty, Program& p, char key) {
    pty.Type(&key, 1);
    operating::HandleKey(p);
    if (p.console.EntryChanged) scoring::ShowDupeInfo(p);
    pty.terminal.Refresh();
}

// Ctrl+W (not measured) when the call field is nearly full, so typing can go on.
inline void ClearFullCallField(PtyTerminal& pty, Program& p) {
    if (p.entry.CallField.size() >= 8) PressKey(pty, p, 23);
}

}  // namespace kelp::bench
