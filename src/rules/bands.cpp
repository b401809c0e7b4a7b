#include "rules/bands.h"

#include <array>

namespace kelp::rules {

namespace {

// Index 1..6 = 1.8, 3.5, 7, 14, 21, 28 MHz, each a 3-character blank-padded text.
constexpr std::array<std::string_view, 7> kBandNames{"   ", "1.8", "3.5", "7  ",
                                                     "14 ", "21 ", "28 "};
// Index 1 = CW, 2 = SB.
constexpr std::array<std::string_view, 3> kModeNames{"  ", "CW", "SB"};

// The band texts a reader recognises, in the order they are tried: the program's own names and
// the metre names of hand-edited lines.
struct BandText {
    std::string_view text;
    int band;
};
constexpr std::array<BandText, 13> kBandTexts{{{"1.", 1},
                                               {"16", 1},
                                               {"3.", 2},
                                               {"80", 2},
                                               {"7", 3},
                                               {"7.", 3},
                                               {"40", 3},
                                               {"14", 4},
                                               {"20", 4},
                                               {"21", 5},
                                               {"15", 5},
                                               {"28", 6},
                                               {"10", 6}}};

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

int BandOfText(std::string_view text) {
    text = text.substr(0, 3);
    for (const BandText& b : kBandTexts) {
        if (text.starts_with(b.text)) return b.band;
    }
    return 1;
}

}  // namespace kelp::rules
