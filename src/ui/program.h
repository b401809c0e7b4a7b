#pragma once
// The program's state: the named records of every subsystem, gathered in one Program object
// that also holds the platform. Procedures are free functions taking Program& first.
#include <array>
#include <cstdint>
#include <string>

#include "link/options.h"
#include "platform/bounded_text.h"
#include "platform/platform.h"
#include "ui/broadcast_state.h"
#include "ui/cluster_state.h"
#include "ui/console_state.h"
#include "ui/keyer_state.h"
#include "ui/log_state.h"
#include "ui/rig_state.h"
#include "ui/scoring_state.h"
#include "ui/serial_state.h"
#include "ui/setup_state.h"
#include "ui/station_state.h"
#include "ui/top_layer.h"

namespace kelp::ui {

// "Ends the program": unwinds to main, which restores the terminal, prints the report (if any)
// to stderr and exits with the code. Nothing else throws across modules.
struct ProgramExit {
    int code = 0;
    std::string report;
};

struct Program;
using KeyHandler = void (*)(Program&);

struct Program {
    explicit Program(platform::Platform platform) : platform(platform) {}

    platform::Platform platform;
    link::Options options;  // Options.ini, read at start-up

    ContestSetup setup;
    ConsoleState console;
    EntryLine entry;
    TimeState time;
    RigState rig;
    std::array<KeyHandler, 256> keyHandlers{};

    ScoringState scoring;
    LogState log;
    KeyerState keyer;
    SetupState setupScreens;
    ClusterState cluster;
    BroadcastState broadcasts;
    StationState station;  // the multi-operator station
    SerialState serials;   // the station's shared serials ([station] serials = station)

    // The top layer's services for the loops below it; none until the top layer attaches.
    const TopLayer* top = nullptr;
    const TopLayer& Top() const { return top != nullptr ? *top : NoTopLayer(); }

    // Short names for the services.
    platform::TextScreen& screen() { return platform.screen; }
    platform::Keyboard& keyboard() { return platform.keyboard; }
    platform::Clock& clock() { return platform.clock; }
    platform::Files& files() { return platform.files; }
};

}  // namespace kelp::ui

namespace kelp {
using ui::Program;
using ui::ProgramExit;
}  // namespace kelp
