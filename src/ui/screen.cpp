/*
 * Draws the text screen's boxes, frames, key bar, messages and notices, and sounds the alarm, all
 * through the platform services held in Program. Drawing is a sequence of window, colours, cursor
 * and text, and the window and colours last set stay in force for whatever is written next. The
 * brief message is also tied to the clock by a deadline in the console record: showing it sets the
 * deadline, and a timed check or another box over its row ends it.
 */
#include "ui/screen.h"

#include <array>
#include <string>

#include "ui/keys.h"

namespace kelp::ui {

namespace {

// The left edge of the right-hand pane, below the help hint.
constexpr int kRightPaneLeft = 55;
// The row of the questions and messages, and how long a brief message stays there.
constexpr int kPromptRow = 22;
constexpr std::int64_t kBriefMessageUs = 1'500'000;

// Code page 437 line characters.
constexpr char kTopLeftDouble = static_cast<char>(201);      // ╔
constexpr char kHorizontalDouble = static_cast<char>(205);   // ═
constexpr char kTopRightMixed = static_cast<char>(184);      // ╕
constexpr char kVerticalDouble = static_cast<char>(186);     // ║
constexpr char kVerticalSingle = static_cast<char>(179);     // │
constexpr char kBottomLeftMixed = static_cast<char>(211);    // ╙
constexpr char kHorizontalSingle = static_cast<char>(196);   // ─
constexpr char kBottomRightSingle = static_cast<char>(217);  // ┘
constexpr char kKeyTopLeft = static_cast<char>(213);         // ╒
constexpr char kKeyBottomLeft = static_cast<char>(192);      // └

// The function-key bar: the left column of each key box (F1..F10, then Esc) and its label.
struct FunctionKeyBox {
    // A screen column, not a window one. Boxes are 6 columns wide, so keys 5 columns apart share
    // an edge: F1 covers 9..14 and F2 starts at 14.
    int column;
    const char* label;
};
constexpr std::array<FunctionKeyBox, 11> kFunctionKeys{{{9, "BCEM"},
                                                        {14, " NR"},
                                                        {19, " TU"},
                                                        {24, " DE"},
                                                        {31, " STN"},
                                                        {36, "CL ?"},
                                                        {41, "NR ?"},
                                                        {46, " B4"},
                                                        {53, "BCEM"},
                                                        {58, "AUTO"},
                                                        {2, "STOP"}}};

// The alarm pattern: tone lengths in units of 30 ms.
constexpr std::string_view kAlarmPattern = "113311";

}  // namespace

// The window stays set on return, so positions that follow count from the box's corner: after a
// box at 12,10, GotoXY(2, 1) means screen column 13, row 10.
void ScreenBox(Program& p, int x1, int y1, int x2, int y2, int background, int foreground) {
    auto& s = p.screen();
    s.Window(x1, y1, x2, y2);
    s.TextColor(foreground);
    s.TextBackground(background);
    s.ClrScr();
    // Whatever is drawn on the prompt row now is not the brief message: the clock leaves it.
    if (y1 <= kPromptRow && y2 >= kPromptRow) p.console.BriefMessageUntilUs = 0;
}

void ShowBriefMessage(Program& p, std::string_view text) {
    ScreenBox(p, 7, kPromptRow, 48, kPromptRow, 4, 15);
    // The space and at most 40 characters fill 41 of the box's 42 columns, so the text stays on
    // its single row.
    p.screen().Write(" " + std::string(text.substr(0, 40)));
    // Set only after ScreenBox, which zeroes the deadline for any box touching this row.
    p.console.BriefMessageUntilUs = p.clock().MonotonicUs() + kBriefMessageUs;
    RestingColours(p);
}

void EndBriefMessage(Program& p) {
    auto& until = p.console.BriefMessageUntilUs;
    // Zero means no message is pending, so calling this on every tick costs nothing and redraws
    // nothing.
    if (until == 0 || p.clock().MonotonicUs() < until) return;
    until = 0;
    RestorePromptLine(p);
}

void ResetScreen(Program& p) {
    ScreenBox(p, 1, 1, 80, 25, 0, 7);
}

void RestingColours(Program& p) {
    p.screen().TextBackground(7);
    p.screen().TextColor(1);
}

void DrawFrame(Program& p, int x1, int y1, int x2, int y2, int colour) {
    auto& s = p.screen();
    s.TextColor(colour);
    s.GotoXY(x1, y1);
    s.Write(kTopLeftDouble);
    for (int x = x1 + 1; x <= x2 - 1; ++x) s.Write(kHorizontalDouble);
    s.GotoXY(x2, y1);
    s.Write(kTopRightMixed);
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
        s.GotoXY(x1, y);
        s.Write(kVerticalDouble);
        s.GotoXY(x2, y);
        s.Write(kVerticalSingle);
    }
    s.GotoXY(x1, y2);
    s.Write(kBottomLeftMixed);
    for (int x = x1 + 1; x <= x2 - 1; ++x) s.Write(kHorizontalSingle);
    s.GotoXY(x2, y2);
    s.Write(kBottomRightSingle);
}

// Draws from the current window's top left corner in the current colours, so the caller sets both
// first. The box takes width + 2 columns and three rows.
void DrawKeyBox(Program& p, int width) {
    auto& s = p.screen();
    s.GotoXY(1, 1);
    s.Write(kKeyTopLeft);
    s.Write(std::string(static_cast<std::size_t>(width), kHorizontalDouble));
    s.Write(kTopRightMixed);
    s.Write("\r\n");
    s.Write(kVerticalSingle);
    s.Write(std::string(static_cast<std::size_t>(width), ' '));
    s.Write(kVerticalSingle);
    s.Write("\r\n");
    s.Write(kKeyBottomLeft);
    s.Write(std::string(static_cast<std::size_t>(width), kHorizontalSingle));
    s.Write(kBottomRightSingle);
}

void DrawFunctionKeyBar(Program& p, bool show) {
    ScreenBox(p, 1, 23, 80, 25, 0, 3);
    if (!show) return;
    auto& s = p.screen();
    for (std::size_t k = 0; k < kFunctionKeys.size(); ++k) {
        const int x = kFunctionKeys[k].column;
        // Seven columns for a six-column box: the spare one keeps the line ends from wrapping
        // before the explicit line breaks.
        s.Window(x, 23, x + 6, 25);
        DrawKeyBox(p, 4);
        s.GotoXY(2, 1);
        // The table's order gives the key names: indexes 0..9 become F1..F10, and the last entry
        // is Esc.
        s.Write(k < 10 ? "F" + std::to_string(k + 1) : std::string("Esc"));
        s.GotoXY(2, 2);
        s.Write(kFunctionKeys[k].label);
    }
    s.Window(65, 23, 78, 25);
    DrawKeyBox(p, 8);
}

void Tone(Program& p, int hz, int ms) {
    p.platform.speaker.ToneOn(hz);
    p.clock().Delay(ms);
    p.platform.speaker.ToneOff();
}

void AlarmBeep(Program& p, bool waitForKey) {
    for (char d : kAlarmPattern) {
        // The digit is the length: '1' sounds for 30 ms and '3' for 90 ms, so the whole pattern
        // with its pauses blocks for 480 ms.
        Tone(p, 540, (d - '0') * 30);
        p.clock().Delay(30);
    }
    if (!waitForKey) return;
    Key key = ReadKey(p);
    if (key.IsExtended(scan::kAltX)) {
        ResetScreen(p);
        throw ProgramExit{0, {}};
    }
}

void RestoreHelpHint(Program& p) {
    ScreenBox(p, kRightPaneLeft, 1, 80, 1, 0, 7);
    // Turns the screen column into a window one: 68 - 55 + 1 = 14.
    p.screen().GotoXY(kHelpHintColumn - kRightPaneLeft + 1, 1);
    p.screen().Write(kHelpHint);
}

void RestorePromptLine(Program& p) {
    p.console.BriefMessageUntilUs = 0;
    auto& s = p.screen();
    // Leaves the window on this row, so a caller that goes on drawing elsewhere must set its own
    // again.
    s.Window(7, 22, 57, 22);
    s.TextColor(7);
    s.TextBackground(1);
    // Writes 48 characters, columns 7..54, which covers the brief message's 7..48; nothing is
    // cleared, so 55..57 keep what they show.
    s.Write(std::string(47, kHorizontalSingle) + std::string(1, kBottomRightSingle));
    RestingColours(p);
}

void ShowNotice(Program& p, std::string_view heading, std::string_view reason,
                std::string_view consequence, bool alarm) {
    ScreenBox(p, 12, 10, 70, 14, 0, 15);
    auto& s = p.screen();
    s.GotoXY(2, 1);
    s.Write(heading);
    s.GotoXY(2, 2);
    // The box is 59 columns wide, so 57 characters from column 2 end one short of its edge. The
    // other texts are not cut and must fit by themselves.
    s.Write(reason.substr(0, 57));
    s.GotoXY(2, 3);
    s.Write(consequence);
    s.GotoXY(2, 5);
    s.Write(" OK ?    Any key to continue, \"Alt+X\" to EXIT...");
    if (alarm) {
        // AlarmBeep reads the key and handles Alt+X itself, so either branch consumes exactly one
        // key.
        AlarmBeep(p, true);
    } else if (ReadKey(p).IsExtended(scan::kAltX)) {
        ResetScreen(p);
        throw ProgramExit{0, {}};
    }
    ScreenBox(p, 12, 10, 70, 14, 0, 7);
    RestingColours(p);
}

}  // namespace kelp::ui
