#pragma once
// What the radio's frequency and mode mean for the log: the band whose edges hold the
// frequency, the log's mode for the radio's mode, and where to tune for a band.
#include <cstdint>
#include <string_view>

namespace kelp::rules {

// The band 1..6 (1.8 .. 28 MHz) whose edges, both included, hold `hz`; 0 outside every band.
int BandOfFrequency(std::int64_t hz);

// The log's mode for the rig library's mode name: 1 (CW) for CW and CWR, 2 (SB) for USB and
// LSB, 0 (keep the mode) for anything else.
int ModeOfRig(std::string_view mode);

// Where to tune for `band`: `lastHz` when it lies on that band (the last frequency used there),
// else the band's lower edge + 25 kHz.
std::int64_t TuneFrequency(int band, std::int64_t lastHz);

}  // namespace kelp::rules
