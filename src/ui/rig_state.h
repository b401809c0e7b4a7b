#pragma once
// What the program knows of the radio's CAT link: whether it runs, the read-out last taken
// into account, the last frequency used on each band and the mark drawn on the screen.
#include <array>
#include <cstdint>
#include <string>

namespace kelp::ui {

struct RigState {
    bool Active = false;  // the [rig] section started the link
    bool FollowBand = true, FollowMode = true;
    std::uint32_t Polls = 0;           // the read-out last taken into account
    std::uint32_t HoldUntilPolls = 0;  // after a band key: the read-out that shows the tuning
    bool Online = false;
    bool OutOfBand = false;
    std::int64_t FrequencyHz = 0;          // the last frequency read; 0 = unknown
    std::array<std::int64_t, 7> BandHz{};  // the last frequency used on bands 1..6
    std::string Mark;                      // the mark as drawn on row 1
};

}  // namespace kelp::ui
