#include "scoring/bands.h"

#include <array>

namespace kelp::scoring {

namespace {

// Index 1..6 = 1.8, 3.5, 7, 14, 21, 28 MHz, each a 3-character blank-padded text.
constexpr std::array<std::string_view, 7> kBandNames{"   ", "1.8", "3.5", "7  ",
                                                     "14 ", "21 ", "28 "};
// Index 1 = CW, 2 = SB.
constexpr std::array<std::string_view, 3> kModeNames{"  ", "CW", "SB"};

}  // namespace

// A value out of range has no name: it shows as blanks of the same width.
std::string_view BandName(int band) {
    return band >= 1 && band < static_cast<int>(kBandNames.size()) ? kBandNames[band]
                                                                   : kBandNames[0];
}

std::string_view ModeName(int mode) {
    return mode >= 1 && mode < static_cast<int>(kModeNames.size()) ? kModeNames[mode]
                                                                   : kModeNames[0];
}

}  // namespace kelp::scoring
