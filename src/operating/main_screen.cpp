// The fixed main screen, the status line drawn under it and the mode with the keyer's area.
#include "operating/main_screen.h"

#include <algorithm>
#include <string>

#include "keyer/morse.h"
#include "keyer/styles.h"
#include "rules/bands.h"
#include "scoring/displays.h"
#include "ui/screen.h"

namespace kelp::operating {

using namespace ui::colour;  // NOLINT: the colour names
using ui::kModeCw;
using ui::kOperating;

namespace {

constexpr char kFullBlock = static_cast<char>(219);  // █

// The status line (row 21) and the CW part of the status area: columns 55..80 of rows 21..22,
// and rows 23..25.
constexpr int kStatusRow = 21;
constexpr int kModeLeft = 8, kModeRight = 11;
constexpr int kCwAreaLeft = 55, kCwAreaTop = 21, kCwAreaBottom = 22;

}  // namespace

void DrawMainScreen(Program& p, std::string_view title, int loggingMode) {
    auto& s = p.screen();
    ScreenBox(p, 1, 1, 80, 1, 0, 11);
    // The title is cut to 64 characters, and where the screen ends: a longer text would wrap
    // in the one-row window and wipe the row.
    constexpr std::size_t kTitleColumn = 25;
    s.GotoXY(kTitleColumn, 1);
    s.Write(title.substr(0, std::min<std::size_t>(64, 80 - kTitleColumn)));
    s.TextColor(7);
    s.GotoXY(ui::kHelpHintColumn, 1);
    s.Write(ui::kHelpHint);

    s.Window(2, 2, 80, 22);
    s.TextBackground(1);
    s.ClrScr();
    DrawFrame(p, 22, 1, 53, 11, 7);
    s.GotoXY(24, 2);
    s.Write("Band QSOs  QSO  QRA  ZONE OBL");
    s.GotoXY(35, 3);
    s.Write("pts  pts  pts  pts");
    for (int b = 1; b <= 6; ++b) {
        s.GotoXY(24, 3 + b);
        s.Write(rules::BandName(b));
    }
    if (loggingMode == kOperating) {
        s.TextColor(7);
        s.GotoXY(13, 1);
        s.Write("Rate:");
        s.GotoXY(13, 2);
        s.Write("QSOs/Hour");
    } else {
        s.TextColor(15);
        s.GotoXY(13, 1);
        s.Write("WRITELOG");
        s.GotoXY(13, 2);
        s.Write("  mode");
    }
    DrawFrame(p, 1, 11, 53, 21, 7);
    s.GotoXY(3, 12);
    s.Write("Mc  Md  UT      Station    Sent  Rec  QSO St Zn Ob");
    s.TextColor(7);
    s.GotoXY(6, 11);
    s.Write(" " + p.setup.OwnCall.Str() + " log: ");

    ScreenBox(p, 24, 11, 29, 11, 7, 1);
    s.Write(" Sum");

    s.Window(1, 1, 12, 4);
    const int stripes[3] = {15, 9, 12};
    for (int row = 0; row < 3; ++row) {
        s.TextColor(stripes[row]);
        s.GotoXY(1, row + 1);
        s.Write(std::string(12, kFullBlock));
    }
}

void DrawStatusLine(Program& p) {
    DrawMainScreen(p, p.setup.ContestTitle.View(), p.setup.LoggingMode);
    ShowMode(p, p.setup.Mode);
    scoring::ShowBandTable(p);
    ScreenBox(p, 3, 21, 53, 21, 7, 1);
    p.screen().Write(" " + std::string(rules::BandName(p.setup.Band)) + " " +
                     std::string(rules::ModeName(p.setup.Mode)) + "   :  :");
    if (p.setup.SentSerial > 0) --p.setup.SentSerial;
}

void ShowMode(Program& p, int mode) {
    ScreenBox(p, kModeLeft, kStatusRow, kModeRight, kStatusRow, kLightGrey, kBlue);
    p.screen().Write(rules::ModeName(mode));
    ScreenBox(p, kCwAreaLeft, kCwAreaTop, 80, kCwAreaBottom, kBlack, kBlue);
    ScreenBox(p, 1, 23, 80, 25, kBlack, kBlue);
    if (mode == kModeCw && p.setup.LoggingMode == kOperating) {
        DrawFunctionKeyBar(p, true);
        keyer::ShowStyle(p);
        keyer::ShowSenderLabel(p, false);
        keyer::ChangeSpeed(p, 0);
    } else {
        p.console.HalfBaud = 0;
    }
    p.screen().TextBackground(kLightGrey);
    p.console.CycleEnd = 1;
}

}  // namespace kelp::operating
