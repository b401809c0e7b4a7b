#include "platform/linux/colours.h"

namespace kelp::platform::linux_platform {

namespace {

constexpr int kDosToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

ColourMode ChooseColourMode(bool hasColours, int colours, int pairs) {
    if (!hasColours) return ColourMode::kNone;
    if (colours >= 16 && pairs > 16 * 8) return ColourMode::kSixteen;
    if (colours >= 8 && pairs > 8 * 8) return ColourMode::kEight;
    return ColourMode::kNone;
}

int CursesColour(int dosColour) {
    return kDosToCurses[dosColour & 7] + (dosColour & 8);
}

std::vector<PairColours> ColourPairs(ColourMode mode) {
    std::vector<PairColours> pairs;
    if (mode == ColourMode::kNone) return pairs;
    const int foregrounds = mode == ColourMode::kSixteen ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < foregrounds; ++fg)
            pairs.push_back({1 + bg * foregrounds + fg, CursesColour(fg), CursesColour(bg)});
    return pairs;
}

CellStyle StyleOf(std::uint8_t attribute, ColourMode mode) {
    const int fg = attribute & 0x0F;
    const int bg = (attribute >> 4) & 0x07;
    switch (mode) {
        case ColourMode::kSixteen:
            return {1 + bg * 16 + fg, false, false};
        case ColourMode::kEight:
            return {1 + bg * 8 + (fg & 7), (fg & 8) != 0, false};
        case ColourMode::kNone:
            break;
    }
    return {0, (fg & 8) != 0, bg > 1};  // black and blue stay dark
}

}  // namespace kelp::platform::linux_platform
