#pragma once
// What the broadcasts to the station's other programs remember: whether they run, and the
// radio's state as the last radio packet told it, so a change goes out at once and the same
// state again after a while.
#include <cstdint>
#include <string>

namespace kelp::ui {

struct BroadcastState {
    bool Active = false;            // [broadcast] destinations are set and the sender runs
    std::string StationName;        // the computer's name, as the packets name the station
    std::int64_t LastRadioMs = -1;  // monotonic ms of the last radio packet; -1: none yet
    std::int64_t LastRadioHz = 0;   // the frequency it told
    std::string LastRadioMode;      // the rig library's mode it told
    bool LastRadioOnline = false;   // whether the radio answered then
};

}  // namespace kelp::ui
