#include "keyer/messages.h"

#include <algorithm>
#include <cerrno>

#include "keyer/morse.h"
#include "keyer/outboard.h"
#include "keyer/settings.h"
#include "keyer/styles.h"
#include "log/open_log.h"
#include "scoring/entry_check.h"
#include "scoring/station_serials.h"
#include "ui/entry.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::keyer {

namespace {

constexpr int kFileSlots = 14;
constexpr int kCombinedSlot = 15;
constexpr std::size_t kLineWidth = 24;
// The expansion works in one buffer of at most this many characters.
constexpr std::size_t kBufferSize = 255;
// PendingCommand holds 1..15 for a message slot, this value for a queued Enter, and 0 when nothing
// waits.
constexpr std::uint8_t kQueuedEnter = 20;
constexpr std::uint8_t kLoggingSlot = 11;
constexpr int kSpeedJump = 6;
constexpr int kSlowestStep = 25;

// Six steps faster or slower, within steps 1..25.
std::uint8_t Faster(int step) {
    // A lower step is a faster speed: step 10 becomes 4, and step 3 stops at 1.
    return static_cast<std::uint8_t>(std::max(step - kSpeedJump, 1));
}
std::uint8_t Slower(int step) {
    return static_cast<std::uint8_t>(std::min(step + kSpeedJump, kSlowestStep));
}

constexpr std::string_view kMissingBox[] = {
    "FILE \"Texts.lst\" IS NOT FOUND",
    "(needed only for  CW sending)",
    " OK ?    Any key to continue,",
    "        \"Alt+X\" to EXIT...",
};

// These errors mean that the file is absent or cannot be opened, which LoadTexts survives with
// empty slots; any other error ends the program there.
bool OpenFailure(int error) {
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM ||
           error == EISDIR;
}

void ShowMissingTexts(Program& p) {
    ui::ScreenBox(p, 42, 5, 72, 8, 0, 15);
    for (int row = 0; row < 4; ++row) {
        p.screen().GotoXY(1, row + 1);
        p.screen().Write(kMissingBox[row]);
    }
    ui::AlarmBeep(p, true);
    ui::ScreenBox(p, 42, 5, 72, 8, 0, 15);
}

bool Sending(const Program& p) {
    return p.setup.Mode == ui::kModeCw && p.setup.LoggingMode == ui::kOperating;
}

// The exchange '#' inserts, with the operator's substitutes for 0, 1 and 9. With text in the
// entry it is this QSO's: where the station hands out the serials, the QSO takes its number now.
std::string ExchangeText(Program& p) {
    const bool entryTyped = !p.entry.CallField.empty() || !p.entry.NumberField.empty();
    if (entryTyped && !scoring::TakeSerialForSending(p)) return {};
    std::string text(entryTyped ? p.setup.SentExchange.View() : p.console.LastSentExchange.View());
    for (char& c : text) {
        if (c == '0')
            c = p.setup.ZeroSubstitute;
        else if (c == '1')
            c = p.setup.OneSubstitute;
        else if (c == '9')
            c = p.setup.NineSubstitute;
    }
    return text;
}

// Inserts `value` after position `at`, as far as the buffer has room.
void InsertAfter(std::string& buffer, std::size_t at, std::string_view value) {
    // Comparing before subtracting keeps the unsigned difference from wrapping; a value that does
    // not fit is cut, and a full buffer takes nothing.
    const std::size_t room = kBufferSize > buffer.size() ? kBufferSize - buffer.size() : 0;
    buffer.insert(at + 1, value.substr(0, room));
}

// '$' and '#' get their values after them; inserted text is scanned too (the buffer's bound
// ends any chain).
void ExpandMacros(Program& p, std::string& buffer) {
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (buffer[i] == '$')
            InsertAfter(buffer, i, p.setup.OwnCall.View());
        else if (buffer[i] == '#')
            InsertAfter(buffer, i, ExchangeText(p));
    }
}

// Looks at the text before the macros are expanded, so an inserted call or exchange cannot switch
// the mode. "TEST" wins when both are present.
void SwitchModeByContent(Program& p, std::string_view text) {
    if (text.find("TEST") != std::string_view::npos) {
        SetCqMode(p, 1);
        ui::PlaceCursor(p);
        if (p.entry.CallField.empty()) p.console.QsoStage = 0;
    } else if (text.find("DE") != std::string_view::npos) {
        SetCqMode(p, 0);
        ui::PlaceCursor(p);
        p.console.QsoStage = 1;
    }
}

// Other characters are skipped without even the pause that KeyMessageCharacter makes for a code
// with an empty pattern.
bool Keyable(char c) {
    return c == '"' || (c >= '/' && c <= 'Z');
}

// The call field keyed character by character, as it stands while it is keyed (the operator
// may still correct it).
void KeyCallField(Program& p, bool interruptible) {
    // The size is read again for each character, since a key handled between dots can lengthen or
    // shorten the field.
    for (std::size_t k = 0; k < p.entry.CallField.size(); ++k) {
        if (p.console.StopSending) return;
        KeyMessageCharacter(p, p.entry.CallField[k], p.keyer.MessageStep, interruptible);
    }
}

void KeyText(Program& p, std::string& buffer, bool interruptible) {
    auto& k = p.keyer;
    const std::uint8_t& speed = p.setup.SpeedStep;  // the speed keys may change it meanwhile
    for (std::size_t i = 0; i < buffer.size() && !p.console.StopSending; ++i) {
        const char c = buffer[i];
        switch (c) {
            case ' ': {
                // The gap is timed at the set speed, not at the step of the word just ended.
                k.MessageStep = speed;
                WaitDotTimes(p, 2, k.MessageStep);
                const char next = i + 1 < buffer.size() ? buffer[i + 1] : '\0';
                // Before '+' or '-' the set speed stays in force, so the change counts from it: at
                // SpeedStep 10, " +5NN" is keyed at step 4. Any other word starts at BaseStep.
                if (next != '+' && next != '-') k.MessageStep = k.BaseStep;
                break;
            }
            case '@':
                // An inserted call is keyed by the next turns of this loop; a call in the entry
                // field is keyed at once, without passing through the buffer.
                if (p.entry.CallField.empty())
                    InsertAfter(buffer, i, p.console.LastLoggedCall.View());
                else
                    KeyCallField(p, interruptible);
                break;
            case '#':
            case '$':
                // A macro that begins a word goes at the set speed, undoing the BaseStep the blank
                // has just chosen; inside a word the step in force stays.
                if (i > 0 && buffer[i - 1] == ' ') k.MessageStep = speed;
                break;
            case '+':
                // Counts from the present step, so signs add up: "++" takes step 20 to 14 and then
                // to 8.
                k.MessageStep = Faster(k.MessageStep);
                break;
            case '-':
                k.MessageStep = Slower(k.MessageStep);
                break;
            default:
                if (Keyable(c)) KeyMessageCharacter(p, c, k.MessageStep, interruptible);
                break;
        }
    }
}

void DeleteUnderCursor(Program& p) {
    auto& e = p.entry;
    if (e.ActiveField == 1) {
        // CursorColumn counts from 1, the positions in the field from 0.
        e.CallField.Erase(e.CursorColumn - 1u);
        ui::RedrawCallField(p);
        // KeyMessageCharacter looks at this once the character in hand is complete and then calls
        // ShowDupeInfo.
        p.console.EntryChanged = 1;
    } else {
        e.NumberField.Erase(e.CursorColumn - 1u);
        ui::RedrawNumberField(p);
    }
}

void SpeedKey(Program& p, int direction) {
    ChangeSpeed(p, direction);
    // KeyMessageCharacter reads this step by reference for each dot, so the new speed holds from
    // the next dot on, even within a character. It also replaces the effect of a '+' or '-' in the
    // current word.
    p.keyer.MessageStep = p.setup.SpeedStep;
}

void ExtendedKeyWhileSending(Program& p, std::uint8_t code) {
    namespace scan = ui::scan;
    if (code >= scan::kF1 && code <= scan::kF10) {
        // F1..F10 queue slots 1..10. There is one place only, so a later key replaces an earlier
        // one.
        p.console.PendingCommand = static_cast<std::uint8_t>(code - scan::kF1 + 1);
        return;
    }
    switch (code) {
        case scan::kAltW:
            ui::RunKeyHandler(p, 23);
            break;
        case scan::kIns:
            p.console.PendingCommand = kCombinedSlot;
            break;
        case scan::kHome:
            ui::CursorHome(p);
            break;
        case scan::kLeft:
            ui::CursorLeft(p);
            break;
        case scan::kRight:
            ui::CursorRight(p);
            break;
        case scan::kEnd:
            ui::CursorEnd(p);
            break;
        case scan::kAltF10:
            SpeedKey(p, 1);
            break;
        case scan::kAltF9:
            SpeedKey(p, 2);
            break;
        case scan::kDel:
            DeleteUnderCursor(p);
            break;
        default:
            return;
    }
    ui::PlaceCursor(p);
}

}  // namespace

void LoadTexts(Program& p) {
    auto& m = p.keyer.CwMessages;
    // Cleared first, so that slots without a line in a short file, or all of them when the file
    // cannot be opened, hold no old text.
    for (int n = 1; n <= kCombinedSlot; ++n) m[n].Clear();
    std::string contents;
    const int error = p.files().ReadAll(kTextsFile, contents);
    if (error != 0) {
        if (!OpenFailure(error))
            throw ProgramExit{1, log::FileErrorReport("Cannot read", kTextsFile, error)};
        ShowMissingTexts(p);
        return;
    }
    const auto lines = platform::SplitLines(contents);
    for (int n = 1; n <= kFileSlots && n <= static_cast<int>(lines.size()); ++n) {
        // The 24 characters include the label before the colon, so a longer label leaves less room
        // for the text.
        const std::string_view line = std::string_view(lines[n - 1]).substr(0, kLineWidth);
        const std::size_t colon = line.find(':');
        // A line without a colon leaves only its own slot empty; the lines after it keep their
        // slot numbers.
        if (colon == std::string_view::npos) continue;
        std::string_view text = line.substr(colon + 1);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        m[n] = text;
    }
    BuildInsSlot(p);
}

void SendMessage(Program& p, std::string_view text, bool interruptible) {
    if (!Sending(p) || text.empty()) return;
    // A QSO with no number to be had sends nothing rather than a number made up.
    if (text.find('#') != std::string_view::npos && !scoring::CheckSentSerial(p)) return;
    auto& k = p.keyer;
    // An outboard keyer raises PTT itself, with the PTT delay, around what it keys.
    const bool outboard = OutboardActive(p);
    if (!outboard) {
        BeginKeying(p);
        SetLine(p, k.LinePtt);
        WaitMilliseconds(p, p.setup.PttDelayMs);
    }
    SwitchModeByContent(p, text);
    p.console.PendingCommand = 0;

    std::string buffer(text.substr(0, kBufferSize));
    buffer.reserve(kBufferSize);
    ExpandMacros(p, buffer);

    const std::uint8_t speed = p.setup.SpeedStep;
    k.MessageStep = speed;
    k.BaseStep = p.console.HalfBaud ? Faster(speed) : speed;
    p.console.StopSending = 0;
    if (outboard) {
        SendOutboard(p, buffer, interruptible);
    } else {
        KeyText(p, buffer, interruptible);
        p.platform.speaker.ToneOff();
    }
    const std::uint8_t queued = p.console.PendingCommand;
    if (queued == 0 || (queued == kQueuedEnter && p.setup.SendingStyle == ui::kLynx))
        HoldTransmitter(p, false);
    if (!outboard) EndKeying(p);
}

void SendSlot(Program& p, int slot) {
    if (slot < 1 || slot > kCombinedSlot) return;
    SendMessage(p, p.keyer.CwMessages[static_cast<std::size_t>(slot)].View(), true);
}

void HandleKeyWhileSending(Program& p) {
    const ui::Key key = ui::ReadKey(p);
    if (key.extended) {
        ExtendedKeyWhileSending(p, key.code);
        return;
    }
    ui::PlaceCursor(p);
    ui::RunKeyHandler(p, key.code);
    if (p.keyer.AutoCqActive && key.code != 23) p.console.StopSending = 1;
    // A call typed while a message goes out begins a QSO: its number is asked for now, so it
    // is there when the exchange queued behind this message goes out.
    scoring::FollowStationSerials(p);
}

void ProcessPendingMessages(Program& p) {
    auto& c = p.console;
    do {
        p.Top().ClockTick(p);
        const std::uint8_t queued = c.PendingCommand;
        // Cleared before the command is carried out, because sending may queue the next one, which
        // the loop condition then picks up.
        c.PendingCommand = 0;
        if ((queued >= 1 && queued <= 10) || (queued >= 12 && queued <= kCombinedSlot)) {
            // The leading blank makes KeyText take BaseStep for the first word, which would
            // otherwise start at the set speed.
            SendMessage(p, " " + p.keyer.CwMessages[queued].Str(), true);
        } else if (queued == kLoggingSlot) {
            SendMessage(p, " " + p.keyer.CwMessages[queued].Str(), true);
            // CheckEntry runs after the message even when that was stopped, but a stop keeps
            // CycleEnd from being set.
            if (scoring::CheckEntry(p) && !c.StopSending) c.CycleEnd = 3;
        } else if (queued == kQueuedEnter) {
            EnterLogic(p);
        }
    } while (c.PendingCommand != 0);
    // PTT was kept for a queued Enter whose logic sent nothing (an incomplete entry): nothing
    // is keyed while the program waits for a key, so the transmitter goes back to receive.
    if (p.keyer.PttHeld) HoldTransmitter(p, false);
}

}  // namespace kelp::keyer
