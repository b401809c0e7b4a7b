#pragma once
// The positions of a multi-operator station for the benchmarks: the engine (the Debian
// nats-server on free loopback ports), a contest begun, a position joined with the program's own
// link (NatsStation, its worker thread), and another position that logs QSOs on a thread of its
// own while the program under measure turns.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "log/log_changes.h"
#include "log/log_file.h"
#include "log/logging.h"
#include "log/rewrite.h"
#include "long_log.h"
#include "operating/log_followers.h"
#include "operating/station_follow.h"
#include "operating/top_layer.h"
#include "platform/fake/fake_platform.h"
#include "platform/linux/clock.h"
#include "platform/linux/memory.h"
#include "platform/linux/nats_station.h"
#include "platform/linux/silent.h"
#include "scoring/analysis.h"
#include "scoring/entry_check.h"
#include "scoring/station_serials.h"
#include "station_servers.h"
#include "ui/program.h"
#include "ui/screen.h"

namespace kelp::bench {

namespace lp = platform::linux_platform;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

inline constexpr int kBand = 4;  // 14 MHz
// The main loop's key wait between two rounds of its ticks (HandleKey).
inline constexpr int kKeyWaitMs = 40;

// The station's engine: the e2e tests' servers (station_ctl.sh), `servers` of them.
struct Engine : station_test::StationServers {
    explicit Engine(int servers) : StationServers(STATION_CTL, KELP_BINARY, "station-bench") {
        ready = Installed() && Start(servers);
    }
    bool ready = false;
};

// A contest begun at 12:00 on 14 MHz CW, its log written with its header.
inline void BeginContest(Program& p, platform::fake::FakePlatform& folder) {
    p.setup.OwnCall = "UA3DX";
    p.setup.Mode = ui::kModeCw;
    p.setup.Band = kBand;
    p.setup.OwnZone = 2;
    p.setup.OwnZoneText = "2";
    p.setup.SentSerial = 1;
    scoring::StepSerial(p, 0);
    p.time.DateText = "FEB.02";
    p.time.YearText = "2002";
    p.time.HourText = "12";
    p.time.MinuteText = "00";
    folder.WriteFile("UA3DX.log", log::LogHeaderText(p));
    ui::ScreenBox(p, 3, 14, 53, 20, 1, 7);
    log::RewriteLog(p);
    p.console.CycleEnd = 0;
}

// The [station] section and the start-up's steps for it.
inline void JoinStation(Program& p, platform::Station& link, const Engine& engine, int position) {
    auto& o = p.options.station;
    o.enabled = true;
    o.position = position;
    o.servers = engine.servers;
    o.token = engine.token;
    p.platform.station = &link;
    operating::PrepareStation(p);
    log::GiveMissingIds(p);
    operating::StartStation(p);
}

// The main loop's ticks that concern the station (HandleKey's round before each key wait).
inline void Turn(Program& p) {
    operating::FollowLog(p);
    operating::StationTick(p);
    scoring::FollowStationSerials(p);
}

inline bool Up(Program& p) {
    return p.platform.station != nullptr &&
           p.platform.station->Status().link == platform::StationStatus::Link::Up;
}

// Another position: a whole program without a terminal (its screen in memory), on the real
// clock and its own folder, turned by its own thread.
struct OtherPosition {
    OtherPosition(const Engine& engine, int position)
        : p(platform::Platform{scratch.screen, scratch.keys, clock, speaker, port, *scratch.files,
                               memory}) {
        operating::AttachTopLayer(p);
        scoring::BuildOblastTables(p);
        BeginContest(p, scratch);
        JoinStation(p, link, engine, position);
    }
    // The next QSO's call and number typed: from here the loop's turns ask the station for its
    // number, as while the operator works the station.
    void Begin(const std::string& call) {
        p.entry.CallField = call;
        p.entry.NumberField = "3005";
    }
    // Logs the QSO typed as the Enter key does; false when the station gave it no number.
    // `before` is called just before the QSO goes to the log.
    template <typename F>
    bool Log(F&& before) {
        const bool numbered = scoring::StationSerialAvailable(p);
        if (numbered) {
            scoring::TakeSerialForLogging(p);
            p.console.LastSentExchange = p.setup.SentExchange.View();
            before();
            log::LogQso(p);
            // The next turn of the loop, at once: the change goes to the station.
            operating::FollowLog(p);
            scoring::StepSerial(p, +1);
        }
        scoring::EndSerialQso(p);
        p.entry.CallField.Clear();
        p.entry.NumberField.Clear();
        return numbered;
    }

    platform::fake::FakePlatform scratch;
    lp::LinuxClock clock;
    lp::SilentSpeaker speaker;
    lp::NoPort port;
    lp::LinuxMemory memory;
    lp::NatsStation link;
    Program p;
};

// Turns `a` and `b` (as their loops would) until both links are up and `a` holds numbers in
// reserve; false after 60 s.
inline bool Settle(Program& a, Program& b) {
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until) {
        Turn(a);
        Turn(b);
        if (Up(a) && Up(b) && !a.serials.Reserve.empty()) return true;
        std::this_thread::sleep_for(milliseconds(kKeyWaitMs));
    }
    return false;
}

// A thread that runs `body(stop)` and is stopped and joined on every way out.
struct Worker {
    template <typename F>
    explicit Worker(F&& body) : thread([this, body] { body(stop); }) {}
    ~Worker() {
        stop = true;
        thread.join();
    }
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Position 2's contest: a QSO every `every` (each a new call, from `first` on) for `count`
// QSOs, its loop turning in between. `started(call)` is called as each goes to the log; each
// logging's time until its event was handed to the link goes into `handedMs` (when given).
template <typename F>
inline void LogQsos(OtherPosition& position, const std::atomic<bool>& stop, int first, int count,
                    Clock::duration every, F&& started, std::atomic<int>& refused,
                    std::atomic<bool>& done, std::vector<double>* handedMs = nullptr) {
    auto next = Clock::now();
    for (int i = 0; i < count && !stop; ++i) {
        const std::string call = StationCall(first + i);
        position.Begin(call);
        // A few milliseconds more or less, so the QSOs fall anywhere in the other's loop.
        next += every + milliseconds((i * 7919) % 37) - milliseconds(18);
        while (!stop && Clock::now() < next) {
            Turn(position.p);
            std::this_thread::sleep_until(std::min(next, Clock::now() + milliseconds(kKeyWaitMs)));
        }
        Clock::time_point start;
        const bool logged = position.Log([&] {
            started(call);
            start = Clock::now();
        });
        if (!logged) ++refused;
        if (logged && handedMs != nullptr)
            handedMs->push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    done = true;
    while (!stop) {
        Turn(position.p);
        std::this_thread::sleep_for(milliseconds(kKeyWaitMs));
    }
}

}  // namespace kelp::bench
