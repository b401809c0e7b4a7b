// KELP.ini: the settings that survive from one run to the next, and the quit sequence that
// stores them and closes the log with its score table.
//
// The file has four lines (CR LF):
//   line 1  own call
//   line 2  1234567        1 band, 2 mode, 3 logging mode, 4 CW port, 5 power,
//           BMLPWCC        6..7 category right-aligned (" 1".."13")
//   line 3  sent exchange
//   line 4  1234567        1 zero, 2 one, 3 nine substitute,
//           ZON SSPP       4..5 speed step, 6..7 PTT delay, both right-aligned
#include "setup/config.h"

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keyer/morse.h"
#include "log/log_behind.h"
#include "log/log_file.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::setup {

namespace {

constexpr const char* kFileName = "KELP.ini";

// The character at a 1-based position; a blank beyond the end (the file's short lines read
// as if padded with blanks).
char At(std::string_view line, std::size_t position) {
    return position <= line.size() ? line[position - 1] : ' ';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool InRange(char c, char low, char high) {
    return c >= low && c <= high;
}
std::uint8_t DigitValue(char c) {
    return static_cast<std::uint8_t>(c - '0');
}

// The number formed by two positions, read as the writer writes it: leading blanks are
// skipped; anything that is not a whole number then (a digit and a blank, nothing at all)
// reads as 0.
std::uint8_t PairValue(std::string_view line, std::size_t position) {
    std::string pair{At(line, position), At(line, position + 1)};
    const std::size_t first = pair.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    int value = 0;
    for (std::size_t i = first; i < pair.size(); ++i) {
        if (!IsDigit(pair[i])) return 0;
        value = value * 10 + DigitValue(pair[i]);
    }
    return static_cast<std::uint8_t>(value);
}

// A one-digit field of line 2: taken when it lies in low..high, else the field keeps its value.
struct DigitField {
    std::size_t position;
    char low, high;
    std::uint8_t ui::ContestSetup::*field;
    bool counts;  // a valid value counts towards the previous setup being known
};
constexpr DigitField kLine2Digits[] = {
    {1, '1', '6', &ui::ContestSetup::Band, false},
    {2, '1', '2', &ui::ContestSetup::Mode, false},
    {3, '1', '2', &ui::ContestSetup::LoggingMode, true},
    {4, '1', '7', &ui::ContestSetup::CwPort, true},
    {5, '1', '3', &ui::ContestSetup::Power, false},
};

// A substitute character of line 4: copied when it is one of the allowed characters.
struct SubstituteField {
    std::size_t position;
    std::string_view allowed;
    char ui::ContestSetup::*field;
};
constexpr SubstituteField kLine4Substitutes[] = {
    {1, "0OT", &ui::ContestSetup::ZeroSubstitute},
    {2, "1A", &ui::ContestSetup::OneSubstitute},
    {3, "9N", &ui::ContestSetup::NineSubstitute},
};

void ReadCallLine(Program& p, std::string_view line) {
    if (line.size() <= 2) return;
    p.setup.OwnCall = line;
    ++p.setupScreens.KnownItems;
}

void ReadChoicesLine(Program& p, std::string_view line) {
    auto& s = p.setup;
    for (const DigitField& f : kLine2Digits) {
        const char c = At(line, f.position);
        if (!InRange(c, f.low, f.high)) continue;
        s.*f.field = DigitValue(c);
        if (f.counts) ++p.setupScreens.KnownItems;
    }
    // CW port 8: the outboard keyer, while Options.ini still names one.
    if (At(line, 4) == '8' && p.platform.cw != nullptr) {
        s.CwPort = 8;
        ++p.setupScreens.KnownItems;
    }
    if (At(line, 6) == '1') {
        s.Category = PairValue(line, 6);
    } else if (IsDigit(At(line, 7))) {
        s.Category = DigitValue(At(line, 7));
    }
    if (s.Category < 1 || s.Category > 13) s.Category = 1;
}

void ReadExchangeLine(Program& p, std::string_view line) {
    p.setup.SentExchange = line;
    const char first = At(line, 1);
    if (line.empty() || !InRange(first, '1', '7')) return;
    p.setup.OwnZone = DigitValue(first);
    p.setup.OwnZoneText = std::string_view(&first, 1);
}

void ReadKeyerLine(Program& p, std::string_view line) {
    auto& s = p.setup;
    for (const SubstituteField& f : kLine4Substitutes) {
        const char c = At(line, f.position);
        if (f.allowed.find(c) != std::string_view::npos) s.*f.field = c;
    }
    if (InRange(At(line, 4), '0', '2')) {
        s.SpeedStep = PairValue(line, 4);
    } else if (InRange(At(line, 5), '1', '9')) {
        s.SpeedStep = DigitValue(At(line, 5));
    }
    if (s.SpeedStep < 1 || s.SpeedStep > 25) s.SpeedStep = 15;
    if (IsDigit(At(line, 6))) {
        s.PttDelayMs = PairValue(line, 6);
    } else if (IsDigit(At(line, 7))) {
        s.PttDelayMs = DigitValue(At(line, 7));
    }
}

// Right-aligned in two characters.
std::string Width2(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? std::string(2 - text.size(), ' ') + text : text;
}

std::string Digit(int value) {
    return std::to_string(value);
}

[[noreturn]] void FileError(const char* action, int error) {
    throw ProgramExit{1, std::string(action) + " " + kFileName + ": " + platform::ErrorText(error)};
}

constexpr std::string_view kQuitPrompt = "   Do you really want to quit?  (Y/N)";
constexpr std::string_view kFarewell = "GOOD LUCK IN THE CONTEST !";

// The farewell text, one character at a time, at a random place of the cleared screen.
void ShowFarewell(Program& p) {
    ui::ScreenBox(p, 1, 1, 80, 25, 0, 11);
    std::mt19937 random(static_cast<std::mt19937::result_type>(p.clock().MonotonicUs()));
    const int column = std::uniform_int_distribution<int>(1, 40)(random);
    const int row = std::uniform_int_distribution<int>(1, 20)(random);
    p.screen().GotoXY(column, row);
    for (char c : kFarewell) {
        p.screen().Write(c);
        p.clock().Delay(10);
    }
}

std::string ConfigurationText(const Program& p) {
    const auto& s = p.setup;
    const std::string crlf = "\r\n";
    std::string text;
    text += s.OwnCall.Str() + crlf;
    text += Digit(s.Band) + Digit(s.Mode) + Digit(s.LoggingMode) + Digit(s.CwPort) +
            Digit(s.Power) + Width2(s.Category) + crlf;
    text += s.SentExchange.Str() + crlf;
    text += std::string{s.ZeroSubstitute, s.OneSubstitute, s.NineSubstitute} + Width2(s.SpeedStep) +
            Width2(s.PttDelayMs) + crlf;
    return text;
}

}  // namespace

void ReadConfiguration(Program& p) {
    auto& files = p.files();
    files.MakeWritable(kFileName);
    std::string contents;
    if (const int error = files.ReadAll(kFileName, contents); error != 0) {
        // A file that cannot be opened (first run, or not readable): every field keeps its
        // initial value. Only an error while reading it ends the program.
        if (platform::CannotOpen(error)) return;
        FileError("Cannot read", error);
    }
    using LineReader = void (*)(Program&, std::string_view);
    constexpr LineReader kLineReaders[] = {ReadCallLine, ReadChoicesLine, ReadExchangeLine,
                                           ReadKeyerLine};
    const std::vector<std::string> lines = platform::SplitLines(contents);
    for (std::size_t i = 0; i < lines.size() && i < std::size(kLineReaders); ++i) {
        kLineReaders[i](p, lines[i]);
    }
}

void WriteConfiguration(Program& p) {
    p.files().MakeWritable(kFileName);  // a missing file is fine: it is created below
    if (const int error = p.files().ReplaceAtomic(kFileName, ConfigurationText(p)); error != 0) {
        FileError("Cannot write", error);
    }
}

void ConfirmQuit(Program& p, const AfterScoreTable& afterScoreTable) {
    ui::ScreenBox(p, 9, 22, 47, 22, 4, 15);
    p.screen().Write(kQuitPrompt);
    const ui::Key key = ui::ReadKey(p);
    if (!key.Is('Y')) {
        // ReadKey has already taken both bytes of an extended key.
        ui::RestorePromptLine(p);
        return;
    }
    // QSOs the log file lacks would end with the program: it stays until they are written.
    if (!log::CatchUpOrTell(p)) return;
    WriteConfiguration(p);
    ShowFarewell(p);
    ui::ScreenBox(p, 1, 21, 80, 21, 0, 7);
    p.screen().GotoXY(31, 1);
    p.screen().Write("Writing contest results...");
    log::WriteScoreTable(p);
    // What the layer above adds comes after the score table, so the log is complete whatever it
    // meets; what it reports is told when the program has ended.
    std::string report = afterScoreTable ? afterScoreTable(p) : std::string();
    p.clock().Delay(300);
    ui::ResetScreen(p);
    keyer::ReleaseLine(p);
    throw ProgramExit{0, std::move(report)};
}

}  // namespace kelp::setup
