/*
 * Turns DOS colour attributes into curses pair numbers and style flags. ColourPairs and StyleOf
 * both number pairs through PairOf, so they must be given the same mode, or cells would refer to
 * pairs set up with other colours.
 */
#include "platform/linux/colours.h"

namespace kelp::platform::linux_platform {

namespace {

// Swaps the red and blue bits: 1 becomes 4, 3 becomes 6, while 2 and 5 stay.
constexpr int kDosToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int ForegroundsOf(ColourMode mode) {
    return mode == ColourMode::kSixteen ? 16 : 8;
}

// In sixteen colours, 15 on 7 gives 1 + 7 * 16 + 15 = 128. In the shared mode 7 on 0 gives 7 ^ 7 =
// 0, and the exclusive or keeps all 64 numbers distinct.
int PairOf(int foreground, int background, ColourMode mode) {
    const int index = background * ForegroundsOf(mode) + foreground;
    // With 64 pairs, numbering them so that light grey on black falls on pair 0.
    if (mode == ColourMode::kEightShared) return index ^ 7;
    return 1 + index;
}

}  // namespace

ColourMode ChooseColourMode(bool hasColours, int colours, int pairs) {
    if (!hasColours) return ColourMode::kNone;
    // Strictly more than 128, because pair 0 is left out and the numbers run from 1 to 128.
    if (colours >= 16 && pairs > 16 * 8) return ColourMode::kSixteen;
    if (colours >= 8 && pairs > 8 * 8) return ColourMode::kEight;
    if (colours >= 8 && pairs == 8 * 8) return ColourMode::kEightShared;
    return ColourMode::kNone;
}

int CursesColour(int dosColour) {
    // The bright bit is carried over: 9 becomes 4 + 8 = 12.
    return kDosToCurses[dosColour & 7] + (dosColour & 8);
}

std::vector<PairColours> ColourPairs(ColourMode mode) {
    std::vector<PairColours> pairs;
    if (mode == ColourMode::kNone) return pairs;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < ForegroundsOf(mode); ++fg)
            if (PairOf(fg, bg, mode) != 0)
                pairs.push_back({PairOf(fg, bg, mode), CursesColour(fg), CursesColour(bg)});
    return pairs;
}

CellStyle StyleOf(std::uint8_t attribute, ColourMode mode) {
    const int fg = attribute & 0x0F;
    const int bg = (attribute >> 4) & 0x07;
    switch (mode) {
        case ColourMode::kSixteen:
            return {PairOf(fg, bg, mode), false, false};
        case ColourMode::kEight:
        case ColourMode::kEightShared:
            return {PairOf(fg & 7, bg, mode), (fg & 8) != 0, false};
        case ColourMode::kNone:
            break;
    }
    return {0, (fg & 8) != 0, bg > 1};  // black and blue stay dark
}

}  // namespace kelp::platform::linux_platform
