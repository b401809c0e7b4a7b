#pragma once
// Screen primitives: boxes, frames, key boxes, the function-key bar, tones and the alarm, the
// prompt line and the resting colours.

#include "ui/program.h"

namespace kelp::ui {

// The 16 text colours by number (backgrounds use 0..7).
namespace colour {
constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
              kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
              kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;
}  // namespace colour

// Sets the window and colours and clears it; draws no frame.
void ScreenBox(Program& p, int x1, int y1, int x2, int y2, int background, int foreground);
void ResetScreen(Program& p);
// Window-relative corners; double top and left sides, single right and bottom sides.
void DrawFrame(Program& p, int x1, int y1, int x2, int y2, int colour);
void DrawKeyBox(Program& p, int width);
void DrawFunctionKeyBar(Program& p, bool show);
void Tone(Program& p, int hz, int ms);
// The "113311" pattern; with waitForKey it then reads one key, and Alt+X ends the program.
void AlarmBeep(Program& p, bool waitForKey);
// The help hint at the right end of the title row, as the main screen draws it.
constexpr std::string_view kHelpHint = "Alt+H = HELP";
constexpr int kHelpHintColumn = 68;
// The top row's marks left of the help hint: the cluster's ("CLU", "CLU?") and, left of it
// while the cluster runs, the station's ("NET 4/4").
constexpr int kClusterMarkColumn = 63;
// Puts the title row's right end back as the main screen drew it, where the help's paging hint
// or the message editor's title stood.
void RestoreHelpHint(Program& p);
// Restores the log frame's bottom line under a prompt on row 22 (columns 7..57), then leaves
// the resting colours (blue on light grey).
void RestorePromptLine(Program& p);
// A short message on the prompt row (row 22, where the questions are asked), in white on red,
// that the clock takes away after a moment (EndBriefMessage); no key is waited for.
void ShowBriefMessage(Program& p, std::string_view text);
// The clock's part: the frame line back once the brief message's moment is over.
void EndBriefMessage(Program& p);
// The resting colour pair: light grey background, blue text.
void RestingColours(Program& p);
// A notice told once in the box of rows 10..14: a heading, the reason (cut to the box) and what
// follows from it, then one key (Alt+X ends the program); with `alarm` the alarm sounds first.
void ShowNotice(Program& p, std::string_view heading, std::string_view reason,
                std::string_view consequence, bool alarm);

}  // namespace kelp::ui
