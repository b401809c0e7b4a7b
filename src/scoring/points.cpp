#include "scoring/points.h"

#include <array>
#include <cerrno>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "rules/points_table.h"
#include "scoring/analysis.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::scoring {

namespace {

using ui::Key;
namespace scan = ui::scan;

using namespace ui::colour;  // NOLINT: the colour names

// The own-zone prompt on row 5: the label at columns 30..40, the zone at 41..43.
constexpr int kPromptRow = 5;
constexpr int kLabelLeft = 30, kLabelRight = 40;
constexpr int kZoneLeft = 41, kZoneRight = 43;

// The warning box for a missing Points.lst.
constexpr int kBoxLeft = 42, kBoxTop = 7, kBoxRight = 74, kBoxBottom = 10;
constexpr std::array<std::string_view, 4> kMissingFileLines{
    " File \"Points.lst\" is not found", "    (needed for QSOs points!)",
    "   So all the points are only", "   for zone 2!     OK ? (Y/N)"};
constexpr int kAnswerColumn = 28;
constexpr int kWarningHz = 880, kWarningMs = 100;

constexpr std::string_view kPointsFile = "Points.lst";

constexpr std::uint8_t kEnter = 13, kCtrlEnter = 10;

bool ZoneInRange(int zone) {
    return zone >= 1 && zone <= 7;
}

// The oblast of the own call: the first exception it begins with, else the table cell at its
// last digit (position 2 or later) and the letter right after it. None when no letter follows
// that digit, so a call whose last digit is its last character keeps the configured zone.
std::optional<std::uint8_t> OwnOblast(const Program& p) {
    std::string_view call = p.setup.OwnCall.View();
    while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
    if (auto oblast = LookUpException(p, call)) return oblast;
    const std::size_t digit = call.find_last_of("0123456789");
    if (digit == std::string_view::npos || digit == 0 || digit + 1 >= call.size()) {
        return std::nullopt;
    }
    const char letter = call[digit + 1];
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    return OblastAt(call[digit], letter);
}

void ShowZone(Program& p, int background, int foreground) {
    ui::ScreenBox(p, kZoneLeft, kPromptRow, kZoneRight, kPromptRow, background, foreground);
    p.screen().Write(" " + std::to_string(p.setup.OwnZone));
}

// The missing-file warning: Y goes on with the built-in row, N ends the program.
void WarnMissingFile(Program& p) {
    auto& s = p.screen();
    ui::ScreenBox(p, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBlack, kWhite);
    for (std::size_t i = 0; i < kMissingFileLines.size(); ++i) {
        s.GotoXY(1, static_cast<int>(i) + 1);
        s.Write(kMissingFileLines[i]);
    }
    s.GotoXY(kAnswerColumn, static_cast<int>(kMissingFileLines.size()));
    ui::Tone(p, kWarningHz, kWarningMs);
    for (;;) {
        const Key key = ui::ReadKey(p);
        if (key.Is('Y')) break;
        if (key.Is('N') || key.IsExtended(scan::kAltX)) {
            ui::ResetScreen(p);
            throw ProgramExit{0, {}};
        }
    }
    s.ClrScr();
    ui::RestingColours(p);
}

}  // namespace

void AskOwnZone(Program& p) {
    auto& setup = p.setup;
    if (auto oblast = OwnOblast(p)) setup.OwnZone = ZoneOfOblast(*oblast);
    ui::ScreenBox(p, kLabelLeft, kPromptRow, kLabelRight, kPromptRow, kBlack, kLightGrey);
    p.screen().Write("Own zone:");
    for (;;) {
        ShowZone(p, kLightGrey, kBlack);
        p.screen().GotoXY(2, 1);
        const Key key = ui::ReadKey(p);
        if (key.IsExtended(scan::kAltX)) {
            ui::ResetScreen(p);
            throw ProgramExit{0, {}};
        }
        if (!key.extended && key.code >= '1' && key.code <= '7') {
            setup.OwnZone = static_cast<std::uint8_t>(key.code - '0');
        } else if ((key.Is(kEnter) || key.Is(kCtrlEnter)) && ZoneInRange(setup.OwnZone)) {
            break;
        }
    }
    setup.OwnZoneText = std::to_string(setup.OwnZone);
    ShowZone(p, kBlack, kWhite);
    ui::RestingColours(p);
    LoadPoints(p);
}

// Each load starts from the built-in row, so a repeated setup step with another own zone does
// not mix the rows of two zones.
void LoadPoints(Program& p) {
    auto& setup = p.setup;
    if (!ZoneInRange(setup.OwnZone)) {
        setup.OwnZone = 2;
        setup.OwnZoneText = "2";
    }
    p.scoring.QsoPoints = rules::kBuiltInQsoPoints;
    std::string contents;
    const int error = p.files().ReadAll(std::string(kPointsFile), contents);
    if (error != 0) {
        if (!platform::CannotOpen(error)) {
            throw ProgramExit{1, "I/O error " + std::to_string(error) + " reading " +
                                     std::string(kPointsFile) + ": " + platform::ErrorText(error)};
        }
        WarnMissingFile(p);
        return;
    }
    p.scoring.QsoPoints = rules::QsoPointsOfZone(contents, setup.OwnZone);
}

}  // namespace kelp::scoring
