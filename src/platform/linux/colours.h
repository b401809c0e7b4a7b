#pragma once
// The 16 text-mode colours on a curses terminal. DOS numbers its colours blue = 1, red = 4;
// curses the other way round. With 16 colours the bright foregrounds are colours 8..15; with 8
// they are the normal colour in bold; without colours, light backgrounds show reversed.
#include <cstdint>
#include <vector>

namespace kelp::platform::linux_platform {

// kEightShared is for terminals with only 64 pairs (a console): there, pair 0, which is the
// terminal's own colours, stands for light grey on black. Otherwise pair 0 is never used, so
// a terminal with dark text on a light background still shows the program's colours.
enum class ColourMode { kSixteen, kEight, kEightShared, kNone };

// Chooses the mode from what the terminal offers.
ColourMode ChooseColourMode(bool hasColours, int colours, int pairs);

// The curses colour of a DOS colour 0..15.
int CursesColour(int dosColour);

struct PairColours {
    int pair, foreground, background;  // curses numbers
};
// The colour pairs to set up in a mode (none without colours).
std::vector<PairColours> ColourPairs(ColourMode mode);

struct CellStyle {
    int pair = 0;
    bool bold = false;
    bool reverse = false;
};
// How a cell attribute (background << 4 | foreground) is drawn.
CellStyle StyleOf(std::uint8_t attribute, ColourMode mode);

}  // namespace kelp::platform::linux_platform
