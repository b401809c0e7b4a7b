#include "log/open_log.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include "log/load_log.h"
#include "log/log_changes.h"
#include "log/log_file.h"
#include "log/side_file.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::log {

namespace {

using ui::Key;
namespace scan = ui::scan;

constexpr std::uint8_t kBackspace = 8, kTab = 9, kLineFeed = 10, kEnter = 13, kEsc = 27;
constexpr std::size_t kLineLimit = 78;

[[noreturn]] void EndAtOnce(Program& p) {
    ui::ResetScreen(p);
    throw ProgramExit{0, {}};
}

std::string_view LeftTrimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

bool IsZoneDigit(char c) {
    return c >= '1' && c <= '7';
}

// The header lines that give back the settings of the earlier run. A test applies when the
// line, in its present form, holds the keyword and is longer than 13 characters; the line is
// then replaced by its value (the text after the first ":"), so later tests see the value.
enum class HeaderItem { kContest, kStation, kName, kEmail, kAddress };
struct HeaderTest {
    std::string_view keyword;
    HeaderItem item;
};
constexpr HeaderTest kHeaderTests[] = {
    {"Contest", HeaderItem::kContest}, {"Station", HeaderItem::kStation},
    {"Name", HeaderItem::kName},       {"E-mail", HeaderItem::kEmail},
    {"Address", HeaderItem::kAddress},
};

// Applies the five tests to one header line. False when the reading must stop (a station
// value too long to be a call).
bool ReadHeaderLine(Program& p, std::string line, int& addresses) {
    auto& s = p.setup;
    auto& known = p.setupScreens.KnownItems;
    for (const HeaderTest& test : kHeaderTests) {
        if (line.size() <= 13 || line.find(test.keyword) == std::string::npos) continue;
        const std::size_t colon = line.find(':');
        const std::string_view value = colon == std::string::npos
                                           ? std::string_view(line)
                                           : std::string_view(line).substr(colon + 1);
        std::string taken;
        switch (test.item) {
            case HeaderItem::kContest:
                taken = LeftTrimmed(value);
                s.ContestTitle = taken;
                break;
            case HeaderItem::kStation:
                taken = WithoutBlanks(value);
                s.OwnCall = taken;
                if (taken.size() > s.OwnCall.kCapacity) {
                    known = 0;
                    return false;
                }
                break;
            case HeaderItem::kName:
                taken = LeftTrimmed(value);
                s.OperatorName = taken;
                ++known;
                break;
            case HeaderItem::kEmail:
                taken = LeftTrimmed(value);
                s.Email = taken;
                ++known;
                break;
            case HeaderItem::kAddress:
                taken = LeftTrimmed(value);
                if (addresses < 3) {
                    s.AddressLines[addresses++] = taken;
                    if (known == 4) known = 5;
                }
                break;
        }
        line = taken;
    }
    return true;
}

// "<call> log is not found. OK?": Enter, Ctrl+Enter, Y or y go on; Alt+X ends the program.
void ConfirmNewLog(Program& p) {
    ui::ScreenBox(p, 16, 6, 54, 6, 0, 7);
    p.screen().Write(p.setup.OwnCall.View());
    p.screen().Write(" log is not found. OK?");
    for (;;) {
        const Key key = ui::ReadKey(p);
        if (key.IsExtended(scan::kAltX)) EndAtOnce(p);
        if (key.Is(kEnter) || key.Is(kLineFeed) || key.Is('Y')) break;
    }
    ui::ScreenBox(p, 16, 6, 54, 6, 0, 7);
}

constexpr std::string_view kModeNames[] = {"", "CW", "SB"};

struct ModeKey {
    std::uint8_t scanCode;
    std::uint8_t mode;
};
constexpr ModeKey kModeKeys[] = {
    {scan::kHome, 1},     {scan::kUp, 1},       {scan::kPgUp, 1}, {scan::kCtrlHome, 1},
    {scan::kCtrlPgUp, 1}, {scan::kEnd, 2},      {scan::kDown, 2}, {scan::kPgDn, 2},
    {scan::kCtrlEnd, 2},  {scan::kCtrlPgDn, 2},
};

void DrawModeChoices(Program& p) {
    for (int mode = 1; mode <= 2; ++mode) {
        const bool current = p.setup.Mode == mode;
        ui::ScreenBox(p, 15, 12 + mode, 18, 12 + mode, current ? 7 : 0, current ? 0 : 7);
        p.screen().Write(" ");
        p.screen().Write(kModeNames[mode]);
    }
    ui::ScreenBox(p, 14, 13, 14, 13, 0, 0);
}

// One key of the sent-number field; true when the text is accepted. `cursor` is 1-based.
bool EditSentKey(Program& p, const Key& key, std::size_t& cursor) {
    auto& text = p.setup.SentExchange;
    if (key.extended) {
        switch (key.code) {
            case scan::kAltX:
                EndAtOnce(p);
            case scan::kDel:
                text.Erase(cursor - 1);
                break;
            case scan::kHome:
                cursor = 1;
                break;
            case scan::kEnd:
                cursor = text.size() + 1;
                break;
            case scan::kLeft:
                if (cursor > 1) --cursor;
                break;
            case scan::kRight:
                if (cursor <= text.size()) ++cursor;
                break;
            case scan::kDown:
                return text.size() >= 2;
            default:
                break;
        }
        return false;
    }
    const char c = static_cast<char>(key.code);
    const bool zoneDigit = IsZoneDigit(c);
    const bool otherDigit = c == '0' || c == '8' || c == '9';
    if ((zoneDigit && cursor <= 5) || (otherDigit && cursor >= 2 && cursor <= 5)) {
        text.Insert(cursor - 1, c);
        ++cursor;
    } else if (key.code == kBackspace) {
        if (cursor > 1) text.Erase(--cursor - 1);
    } else if (key.code == kEsc) {
        text.Clear();
        cursor = 1;
    } else if (key.code == kEnter) {
        return text.size() >= 2;
    }
    return false;
}

}  // namespace

std::string FileErrorReport(std::string_view action, const std::string& name, int error) {
    std::string report = std::string(action) + " " + name + ": " + platform::ErrorText(error);
    // Something else than a file under the log's name is no I/O error, and has no number.
    if (error != platform::kNotRegularFile) report += " (I/O error " + std::to_string(error) + ")";
    return report;
}

std::string NormaliseSentDigits(std::string_view text, std::string_view zoneText) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    switch (digits.size()) {
        case 0:
            return std::string(zoneText) + "001";
        case 1:
            return std::string(zoneText) + "00" + digits;
        case 2:
            return digits.insert(1, "00");
        case 3:
            return digits.insert(1, "0");
        default:
            return digits;
    }
}

void TakeSentExchange(Program& p, std::string_view exchange) {
    auto& s = p.setup;
    std::string text(exchange);
    if (text.empty() || !IsZoneDigit(text[0])) {
        if (text.empty()) text = " ";
        text[0] = s.OwnZoneText.empty() ? '2' : s.OwnZoneText[0];
    }
    s.SentExchange = text;
    s.OwnZone = static_cast<std::uint8_t>(text[0] - '0');
    s.OwnZoneText = text.substr(0, 1);
    const std::string serial = text.substr(1, 4);
    unsigned value = 0;
    for (char c : serial) value = value * 10 + static_cast<unsigned>(c - '0');
    s.SentSerial = static_cast<std::uint16_t>(value);
}

void LookUpLog(Program& p) {
    auto& screens = p.setupScreens;
    screens.LogExists = 0;
    const std::string name = LogFileName(p);
    p.files().MakeWritable(name);  // a missing file is found out by the read
    std::string contents;
    if (int error = p.files().ReadAll(name, contents)) {
        // Only a missing log is a new log. A log that exists but cannot be read must not be
        // replaced by an empty one: that would lose its QSOs.
        if (error != ENOENT) throw ProgramExit{1, FileErrorReport("Cannot read", name, error)};
        ConfirmNewLog(p);
        return;
    }
    screens.LogExists = 1;
    int addresses = 0;
    // Only the header is read: the lines up to the first rule.
    std::string_view rest = contents, line;
    while (platform::TakeLine(rest, line)) {
        line = line.substr(0, kLineLimit);
        const bool rule = line.find("---") != std::string_view::npos;
        if (!ReadHeaderLine(p, std::string(line), addresses) || rule) break;
    }
}

void OpenLogForSession(Program& p) {
    const std::string name = LogFileName(p);
    p.files().CleanTemporaries();
    if (p.setupScreens.LogExists) {
        // The backup is a second name for the log as the last run left it; the log keeps its
        // own name until the rebuilt log replaces it in one step.
        const std::string backup = LogBaseName(p) + ".bak";
        if (int error = p.files().LinkBackup(name, backup))
            throw ProgramExit{1, FileErrorReport("Cannot keep the backup of", name, error)};
        for (SideFile* side : SideFiles(p)) BackupSideFile(p, *side, ".bak");
        LoadLog(p);
        // The frequencies as the last run left them, one per QSO line of the rebuilt log: lines
        // missing at the end (a crash between the two appends, a log begun without them) are
        // empty, lines beyond the log are dropped.
        auto& frequency = p.log.Frequency;
        frequency.lines = ReadSideFile(p, frequency);
        frequency.lines.resize(p.log.QsoList.size());
        WriteSideFile(p, frequency);
        // The ids likewise; a QSO without one gets one while something follows the log.
        auto& ids = p.log.Ids;
        ids.lines = ReadSideFile(p, ids);
        GiveMissingIds(p);
        WriteSideFile(p, ids);
        return;
    }
    // A new log: a side file left from an earlier log of this name no longer belongs to it.
    for (SideFile* side : SideFiles(p)) {
        side->lines.clear();
        WriteSideFile(p, *side);
    }
    if (int error = p.files().ReplaceAtomic(name, LogHeaderText(p)))
        throw ProgramExit{1, FileErrorReport("Cannot write", name, error)};
}

void ModePrompt(Program& p) {
    auto& screens = p.setupScreens;
    auto& screen = p.screen();
    ui::ScreenBox(p, 8, 13, 14, 14, 0, 7);
    screen.Write("Mode:");
    screen.GotoXY(2, 2);
    screen.Write("\x18 \x19");
    while (screens.SetupStep == 7) {
        DrawModeChoices(p);
        const Key key = ui::ReadKey(p);
        if (key.extended) {
            if (key.code == scan::kAltX) EndAtOnce(p);
            for (const ModeKey& m : kModeKeys)
                if (m.scanCode == key.code) p.setup.Mode = m.mode;
        } else if (key.code == kTab || key.code == kEnter) {
            screens.SetupStep = 8;
        } else if (key.code == kLineFeed && screens.KnownItems >= 5) {
            screens.SetupStep = 20;
        }
    }
    ui::ScreenBox(p, 1, 14, 25, 14, 0, 15);
    ui::ScreenBox(p, 15, 13, 18, 13, 0, 15);
    screen.Write(" ");
    screen.Write(kModeNames[p.setup.Mode == 1 ? 1 : 2]);
}

namespace {

void CutSentExchange(Program& p) {
    auto& s = p.setup;
    if (s.SentExchange.empty()) s.SentExchange = s.OwnZoneText.Str() + "001";
    if (const std::size_t blank = s.SentExchange.View().find(' '); blank != std::string_view::npos)
        s.SentExchange = s.SentExchange.View().substr(0, blank);
}

void SettleSentExchange(Program& p) {
    auto& s = p.setup;
    s.OwnZoneText = std::string(1, static_cast<char>('0' + s.OwnZone));
    TakeSentExchange(p, NormaliseSentDigits(s.SentExchange.View(), s.OwnZoneText.View()));
}

}  // namespace

void KeepSentNumber(Program& p) {
    CutSentExchange(p);
    SettleSentExchange(p);
}

void SentNumberPrompt(Program& p) {
    auto& s = p.setup;
    auto& screen = p.screen();
    CutSentExchange(p);

    ui::ScreenBox(p, 5, 15, 38, 15, 0, 7);
    screen.Write("Sent Nr:");
    ui::ScreenBox(p, 15, 15, 21, 15, 7, 0);
    screen.Window(16, 15, 21, 15);
    std::size_t cursor = s.SentExchange.size() + 1;
    for (;;) {
        screen.ClrScr();
        screen.Write(s.SentExchange.View());
        screen.GotoXY(static_cast<int>(cursor), 1);
        if (EditSentKey(p, ui::ReadKey(p), cursor)) break;
    }

    SettleSentExchange(p);
    p.console.LastSentExchange = s.SentExchange.View();
}

}  // namespace kelp::log
