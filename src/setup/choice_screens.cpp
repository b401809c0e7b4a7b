// The list setup screens: Entry and Power, Logging, CW port.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "setup/screen_parts.h"
#include "setup/screens.h"
#include "ui/screen.h"

namespace kelp::setup {

namespace {

using namespace parts;
namespace scan = ui::scan;

// Category names (index 1..13); 1..9 are the single-operator ones that are asked the power.
constexpr std::string_view kCategoryNames[] = {
    "SOAB",    "SOLB",    "SOHB",    "SOSB-1.8", "SOSB-3.5", "SOSB-7",   "SOSB-14",
    "SOSB-21", "SOSB-28", "VETERAN", "MOMB",     "SWL",      "CHECK LOG"};
// Runs parallel to kCategoryNames, with a leading blank for display. Category - 1 indexes both, so
// an entry added or moved in one has to be added or moved in the other.
constexpr std::string_view kCategoryItems[] = {
    " SOAB",    " SOLB",    " SOHB",    " SOSB-1.8", " SOSB-3.5", " SOSB-7",   " SOSB-14",
    " SOSB-21", " SOSB-28", " VETERAN", " MOMB",     " SWL",      " CHECK LOG"};
constexpr std::uint8_t kLastSingleOperator = 9;

// Power names (index 1..3); 3 is "no power given".
constexpr std::string_view kPowerNames[] = {"HIGH POWER", "LOW POWER", ""};
// Has no row for power 3, so a Power of 3 must be changed before this list is run.
constexpr std::string_view kPowerItems[] = {" HIGH POWER", " LOW POWER"};

constexpr std::string_view kLoggingItems[] = {" OPERATING", " WRITELOG"};
// CwPort is the 1-based place in this list: 1 to 4 are the COM ports, 5 and 6 the LPT ports, 7 is
// NONE.
constexpr std::string_view kPortItems[] = {" COM1", " COM2", " COM3", " COM4",
                                           " LPT1", " LPT2", " NONE"};

constexpr MoveKey kWrappingMoves[] = {{scan::kUp, Move::Previous}, {scan::kDown, Move::Next},
                                      {scan::kHome, Move::First},  {scan::kPgUp, Move::First},
                                      {scan::kEnd, Move::Last},    {scan::kPgDn, Move::Last}};
// Each key goes straight to an end of the list. With two items that equals a step, except that Up
// on the first item or Down on the last stays put.
constexpr MoveKey kJumpingMoves[] = {{scan::kUp, Move::First},       {scan::kHome, Move::First},
                                     {scan::kPgUp, Move::First},     {scan::kCtrlHome, Move::First},
                                     {scan::kCtrlPgUp, Move::First}, {scan::kDown, Move::Last},
                                     {scan::kEnd, Move::Last},       {scan::kPgDn, Move::Last},
                                     {scan::kCtrlEnd, Move::Last},   {scan::kCtrlPgDn, Move::Last}};
constexpr MoveKey kPortMoves[] = {{scan::kUp, Move::Previous},    {scan::kDown, Move::Next},
                                  {scan::kHome, Move::First},     {scan::kPgUp, Move::First},
                                  {scan::kCtrlHome, Move::First}, {scan::kCtrlPgUp, Move::First},
                                  {scan::kEnd, Move::Last},       {scan::kPgDn, Move::Last},
                                  {scan::kCtrlEnd, Move::Last},   {scan::kCtrlPgDn, Move::Last}};

// Used by both the category list and the power list, so a key leaves either one with the same
// number. The flag is true for the key given as a scan code and false for those given as
// characters.
constexpr ExitKey kEntryExits[] = {{kTab, false, 3, Needs::Nothing},
                                   {kEnter, false, 3, Needs::Nothing},
                                   {kBackspace, false, 1, Needs::Nothing},
                                   {scan::kShiftTab, true, 1, Needs::Nothing},
                                   {kCtrlEnter, false, 20, Needs::PreviousSetup}};
constexpr ExitKey kLoggingExits[] = {{kTab, false, 7, Needs::Nothing},
                                     {kEnter, false, 7, Needs::Nothing},
                                     {kCtrlEnter, false, 20, Needs::PreviousSetup}};
constexpr ExitKey kPortExits[] = {{kTab, false, 9, Needs::Nothing},
                                  {kEnter, false, 9, Needs::Nothing},
                                  {scan::kShiftTab, true, 7, Needs::Nothing},
                                  {kCtrlEnter, false, 20, Needs::PreviousSetup}};

constexpr int kEntryRow = 6;
constexpr int kHintColumn = 33;
// The power question and the hint share columns 33..62 of rows 6..7.
constexpr int kPowerAreaRight = kHintColumn + static_cast<int>(kPreviousSetupHint.size());

// Runs after the category has been chosen and leaves the answer in setup.Power; the caller then
// has to call FillEntryTexts again to bring PowerText into line.
void AskPower(Program& p) {
    auto& setup = p.setup;
    p.setupScreens.SetupStep = 2;
    // 3 has no row in kPowerItems, so the list starts on HIGH POWER instead.
    if (setup.Power == 3) setup.Power = 1;
    // The wide box blanks the previous-setup hint first; the narrow one then opens the label area
    // in columns 33 to 40, just left of the items at 41.
    ui::ScreenBox(p, kHintColumn, kEntryRow, kPowerAreaRight, kEntryRow + 1, 0, 7);
    ui::ScreenBox(p, 33, kEntryRow, 40, kEntryRow + 1, 0, 15);
    p.screen().Write("Power:");
    p.screen().GotoXY(1, 2);
    p.screen().Write(" ");
    p.screen().Write(kArrows);
    const ChoiceList powers{41,          52, kEntryRow, kPowerItems, kWrappingMoves,
                            kEntryExits, 40, kEntryRow};
    RunChoice(p, powers, setup.Power, 2);
}

// A list screen's label box with the arrow hint on the row below.
void ShowListLabel(Program& p, int right, int row, std::string_view label, std::string_view hint) {
    ui::ScreenBox(p, 5, row, right, row + 1, 0, 7);
    p.screen().Write(label);
    p.screen().GotoXY(1, 2);
    p.screen().Write(hint);
}

// On leaving a list screen: the rows below the label cleared, the choice in white on black.
void ShowListChoice(Program& p, int row, int lastRow, int right, std::string_view item) {
    // Starts at column 5 rather than 15 so that the arrow hint under the label goes together with
    // the unchosen items. The label's own row is left alone.
    ui::ScreenBox(p, 5, row + 1, right, lastRow, 0, 7);
    ShowItem(p, 15, right, row, item, ItemLook::Chosen);
}

}  // namespace

// Turns the 1-based numbers into texts: Category 4 gives SOSB-1.8, Power 3 an empty text. A number
// out of range leaves its text as it was.
void FillEntryTexts(Program& p) {
    auto& setup = p.setup;
    if (setup.Category >= 1 && setup.Category <= std::size(kCategoryNames))
        setup.CategoryText = kCategoryNames[setup.Category - 1];
    if (setup.Power >= 1 && setup.Power <= std::size(kPowerNames))
        setup.PowerText = kPowerNames[setup.Power - 1];
}

// Category first, then power for the single-operator categories, then both on one line. The item
// shown after the list is looked up with Category - 1, so Category must be within 1 to 13 by then.
void EntryPowerScreen(Program& p) {
    auto& setup = p.setup;
    // An unset or invalid power becomes "no power given", which is what a category that skips the
    // power question then keeps.
    if (setup.Power < 1 || setup.Power > 3) setup.Power = 3;

    ui::ScreenBox(p, 7, kEntryRow, 14, kEntryRow + 1, 0, 7);
    p.screen().Write("Entry:");
    p.screen().GotoXY(1, 2);
    p.screen().Write(" ");
    p.screen().Write(kArrows);
    ShowPreviousSetupHint(p, kHintColumn, kEntryRow, PreviousSetupKnown(p));

    const ChoiceList categories{15,          25, kEntryRow, kCategoryItems, kWrappingMoves,
                                kEntryExits, 14, kEntryRow};
    RunChoice(p, categories, setup.Category, 2);
    FillEntryTexts(p);
    ui::ScreenBox(p, 15, kEntryRow + 1, 27, 21, 0, 7);
    ShowItem(p, 15, 27, kEntryRow, kCategoryItems[setup.Category - 1], ItemLook::Chosen);

    if (setup.Category <= kLastSingleOperator) AskPower(p);
    // Repeated because AskPower may have changed Power since the first call.
    FillEntryTexts(p);
    // Both rows are cleared before the summary box is opened across the category and power
    // columns; category 1 with power 2 reads SOAB LOW POWER.
    ui::ScreenBox(p, kHintColumn, kEntryRow, kPowerAreaRight, kEntryRow + 1, 0, 7);
    ui::ScreenBox(p, 15, kEntryRow, kPowerAreaRight, kEntryRow, 0, 15);
    p.screen().Write(" " + setup.CategoryText.Str() + " " + setup.PowerText.Str());
}

void LoggingScreen(Program& p) {
    auto& setup = p.setup;
    constexpr int kRow = 12;
    ShowListLabel(p, 14, kRow, "Logging:", "   \x18 \x19");
    const ChoiceList modes{15, 25, kRow, kLoggingItems, kJumpingMoves, kLoggingExits, 14, kRow};
    RunChoice(p, modes, setup.LoggingMode, 6);
    ShowListChoice(p, kRow, kRow + 1, 25, kLoggingItems[setup.LoggingMode - 1]);
}

// A configured keyer replaces a chosen line port (1 to 6) as the starting item, but NONE (7) is
// kept.
void CwPortScreen(Program& p) {
    auto& setup = p.setup;
    constexpr int kRow = 14;
    ShowListLabel(p, 13, kRow, "CW port:", "   \x18 \x19");
    // The outboard keyer Options.ini names is offered after NONE (CwPort 8).
    std::vector<std::string_view> items(std::begin(kPortItems), std::end(kPortItems));
    // Declared outside the if because items holds only a view of it, and that view is still read
    // when the choice is shown at the end. The text must not change once it has been pushed.
    std::string outboard;
    int right = 20;
    if (p.platform.cw != nullptr) {
        outboard = " " + std::string(p.platform.cw->Name());
        items.push_back(outboard);
        // Widens or narrows the list to the keyer's name: seven letters and the leading blank make
        // 8, so the right edge is column 23.
        right = 15 + static_cast<int>(outboard.size());
    }
    // A keyer named in Options.ini after a line port was chosen: the screen starts on it.
    if (p.platform.cw != nullptr && setup.CwPort >= 1 && setup.CwPort <= 6) setup.CwPort = 8;
    const ChoiceList ports{15, right, kRow, items, kPortMoves, kPortExits, 14, kRow};
    RunChoice(p, ports, setup.CwPort, 8);
    // One item per row from row 14: seven items end on row 20, eight with the keyer on row 21.
    const int lastRow = kRow + static_cast<int>(items.size()) - 1;
    ShowListChoice(p, kRow, lastRow, right, items[setup.CwPort - 1]);
}

}  // namespace kelp::setup
