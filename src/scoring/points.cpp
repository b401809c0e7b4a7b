#include "scoring/points.h"

#include <array>
#include <cerrno>
#include <optional>
#include <string>

#include "console/keys.h"
#include "console/screen.h"
#include "platform/platform.h"
#include "scoring/calls.h"

namespace kelp::scoring {

namespace {

using console::Key;
namespace scan = console::scan;

using namespace console::colour;  // NOLINT: the colour names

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
constexpr std::size_t kRowsRead = 7;
constexpr std::size_t kLineRead = 70;
constexpr std::size_t kFieldsPerRow = 7;
constexpr std::size_t kDigitsPerField = 2;

// The points of a QSO with each zone 1..7 for an operator in zone 2, used until Points.lst
// gives the row of the own zone.
constexpr std::array<std::uint8_t, 8> kBuiltInPoints{0, 12, 11, 12, 13, 16, 19, 23};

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
    console::ScreenBox(p, kZoneLeft, kPromptRow, kZoneRight, kPromptRow, background, foreground);
    p.screen().Write(" " + std::to_string(p.setup.OwnZone));
}

// The missing-file warning: Y goes on with the built-in row, N ends the program.
void WarnMissingFile(Program& p) {
    auto& s = p.screen();
    console::ScreenBox(p, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBlack, kWhite);
    for (std::size_t i = 0; i < kMissingFileLines.size(); ++i) {
        s.GotoXY(1, static_cast<int>(i) + 1);
        s.Write(kMissingFileLines[i]);
    }
    s.GotoXY(kAnswerColumn, static_cast<int>(kMissingFileLines.size()));
    console::Tone(p, kWarningHz, kWarningMs);
    for (;;) {
        const Key key = console::ReadKey(p);
        if (key.Is('Y')) break;
        if (key.Is('N') || key.IsExtended(scan::kAltX)) {
            console::ResetScreen(p);
            throw ProgramExit{0, {}};
        }
    }
    s.ClrScr();
    console::RestingColours(p);
}

// One field: its first two characters as a number. Only digits count, so a field that is
// empty or not a number leaves the entry as it is.
std::optional<std::uint8_t> FieldPoints(std::string_view field) {
    field = field.substr(0, kDigitsPerField);
    if (field.empty()) return std::nullopt;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return static_cast<std::uint8_t>(value);
}

// The row of the own zone: up to 7 fields, each ended by a blank or the end of the line. Two
// blanks in a row make an empty field, which still counts as a zone.
void ReadRow(Program& p, std::string_view line) {
    line = line.substr(0, kLineRead);
    std::size_t position = 0;
    for (std::size_t zone = 1; zone <= kFieldsPerRow && position < line.size(); ++zone) {
        std::size_t end = line.find(' ', position);
        if (end == std::string_view::npos) end = line.size();
        if (auto points = FieldPoints(line.substr(position, end - position))) {
            p.scoring.QsoPoints[zone] = *points;
        }
        position = end + 1;
    }
}

}  // namespace

void AskOwnZone(Program& p) {
    auto& setup = p.setup;
    if (auto oblast = OwnOblast(p)) setup.OwnZone = ZoneOfOblast(*oblast);
    console::ScreenBox(p, kLabelLeft, kPromptRow, kLabelRight, kPromptRow, kBlack, kLightGrey);
    p.screen().Write("Own zone:");
    for (;;) {
        ShowZone(p, kLightGrey, kBlack);
        p.screen().GotoXY(2, 1);
        const Key key = console::ReadKey(p);
        if (key.IsExtended(scan::kAltX)) {
            console::ResetScreen(p);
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
    console::RestingColours(p);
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
    p.scoring.QsoPoints = kBuiltInPoints;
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
    const auto lines = platform::SplitLines(contents);
    if (lines.size() >= setup.OwnZone && setup.OwnZone <= kRowsRead) {
        ReadRow(p, lines[setup.OwnZone - 1u]);
    }
}

}  // namespace kelp::scoring
