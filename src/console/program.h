#pragma once
// The program's state: the named records of every subsystem, gathered in one Program object
// that also holds the platform. Procedures are free functions taking Program& first.
#include <array>
#include <cstdint>
#include <string>

#include "console/console_state.h"
#include "console/rig_state.h"
#include "keyer/keyer_state.h"
#include "log/log_state.h"
#include "platform/bounded_text.h"
#include "platform/options.h"
#include "platform/platform.h"
#include "scoring/scoring_state.h"
#include "setup/setup_state.h"

namespace kelp::console {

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
    platform::Options options;  // Options.ini, read at start-up

    ContestSetup setup;
    ConsoleState console;
    EntryLine entry;
    TimeState time;
    RigState rig;
    std::array<KeyHandler, 256> keyHandlers{};

    scoring::ScoringState scoring;
    log::LogState log;
    keyer::KeyerState keyer;
    setup::SetupState setupScreens;

    // Short names for the services.
    platform::TextScreen& screen() { return platform.screen; }
    platform::Keyboard& keyboard() { return platform.keyboard; }
    platform::Clock& clock() { return platform.clock; }
    platform::Files& files() { return platform.files; }
};

}  // namespace kelp::console

namespace kelp {
using console::Program;
using console::ProgramExit;
}  // namespace kelp
