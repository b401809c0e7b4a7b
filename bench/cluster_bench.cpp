// Keys typed while the DX cluster floods the program: the whole program's key-to-screen time
// on a pseudo-terminal (the key wait with its ticks, the call field, the partial-check list,
// the band map shown and redrawn as spots arrive, the refresh) with a node on loopback sending
// skimmer spots at the network's peak rate and more, against the same run without a feed; and
// the memory it took. A key every 50 ms for a minute in each run. A third run has no feed of its
// own but a station whose other position shares its spots at the same rate (the test engine in
// the program's thread: what the key path pays for taking shared spots, the network aside).
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "operating/cluster_follow.h"
#include "operating/hotkeys.h"
#include "operating/key_table.h"
#include "operating/top_layer.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_station.h"
#include "platform/linux/clock.h"
#include "platform/linux/cluster_socket.h"
#include "platform/linux/memory.h"
#include "platform/linux/silent.h"
#include "pty_terminal.h"
#include "scoring/analysis.h"
#include "scoring/worked.h"
#include "ui/program.h"

namespace {

namespace lp = kelp::platform::linux_platform;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 1200;           // one every 50 ms: a minute
constexpr int kSpotsPerSecond = 200;  // twice the skimmer network's peak

// A skimmer spot on 14 MHz, a distinct call for each of a few thousand `i`.
std::string SkimmerSpot(long i) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "DX de SKIM%ld-#:  %5ld.%ld  R%ldAA%c         CW    16 dB  31 WPM  CQ      1307Z",
                  i % 7, 14000 + i % 350, i % 10, i % 10, static_cast<char>('A' + i / 10 % 26));
    return line;
}

// A node on loopback: asks for the call, then sends skimmer spots on 14 MHz at a steady rate
// (distinct calls, so the band map is always full and old spots are dropped).
struct FloodNode {
    FloodNode() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 1);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = std::thread([this] { Serve(); });
    }
    ~FloodNode() {
        stop = true;
        shutdown(listener, SHUT_RDWR);
        worker.join();
        close(listener);
    }
    void Serve() {
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) return;
        const char prompt[] = "Welcome\r\nlogin: ";
        send(client, prompt, sizeof prompt - 1, MSG_NOSIGNAL);
        char buffer[256];
        [[maybe_unused]] const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        const auto start = Clock::now();
        for (long i = 0; !stop; ++i) {
            std::this_thread::sleep_until(start +
                                          std::chrono::microseconds(i * 1000000 / kSpotsPerSecond));
            const std::string line = SkimmerSpot(i) + "\a\r\n";
            if (send(client, line.data(), line.size(), MSG_NOSIGNAL) < 0) break;
            ++sent;
        }
        close(client);
    }
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread worker;
};

void BM_KeysWhileSpotsArrive(benchmark::State& state) {
    const bool feed = state.range(0) == 1;
    const bool shared = state.range(0) == 2;
    kelp::platform::fake::VirtualClock stationClock;
    kelp::platform::fake::FakeStationEngine engine;
    kelp::platform::fake::FakeStation station(stationClock, engine);
    long sharedSpots = 0;
    const auto sharedStart = Clock::now();
    kelp::bench::PtyTerminal pty;
    if (!pty.started) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    lp::ClusterSocket cluster;
    std::unique_ptr<FloodNode> node;
    kelp::bench::ProgramOnPty program(pty);
    kelp::Program& p = program.p;
    p.setup.OwnCall = "UA3DX";
    if (feed) {
        node = std::make_unique<FloodNode>();
        p.platform.cluster = &cluster;
        p.options.cluster.host = "127.0.0.1";
        p.options.cluster.port = node->port;
        kelp::operating::StartCluster(p);
        p.cluster.BandMapShown = true;
        std::this_thread::sleep_for(std::chrono::seconds(2));  // the band map fills
    }
    if (shared) {
        station.Start({{"nats://127.0.0.1:4222"}, 2, engine.token, engine.name});
        p.platform.station = &station;
        p.station.Active = true;
        p.station.Position = 2;
        kelp::operating::StartCluster(p);
        p.cluster.BandMapShown = true;
    }
    program.Ready();
    const long startKib = kelp::bench::ResidentKib();
    const char letters[] = "UA3";
    std::vector<double> samples;
    int n = 0;
    auto next = Clock::now();
    for (auto _ : state) {
        kelp::bench::ClearFullCallField(pty, p);
        // Between keys the program waits as at the key wait: it ticks, and the terminal is
        // refreshed before each wait.
        next += std::chrono::milliseconds(50);
        while (Clock::now() < next) {
            // The other position's spots, due by now, arrive at the link.
            const long due =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sharedStart)
                    .count() *
                kSpotsPerSecond / 1000000;
            for (; shared && sharedSpots < due; ++sharedSpots)
                engine.ShareRaw("1 spot " + SkimmerSpot(sharedSpots));
            kelp::operating::ClusterTick(p);
            pty.terminal.Refresh();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const char key = letters[n++ % 3];
        const auto start = Clock::now();
        kelp::bench::PressKey(pty, p, key);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        samples.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    kelp::bench::Report(state, samples);
    state.counters["rss_growth_kib"] = static_cast<double>(kelp::bench::ResidentKib() - startKib);
    state.counters["band_map_spots"] = static_cast<double>(p.cluster.Spots.size());
    if (shared) state.counters["spots_shared"] = static_cast<double>(sharedSpots);
    if (node) {
        state.counters["spots_sent"] = static_cast<double>(node->sent.load());
        state.counters["cluster_online"] = p.cluster.Online ? 1 : 0;
    }
}

BENCHMARK(BM_KeysWhileSpotsArrive)
    ->ArgName("feed")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(kKeys)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
