/*
 * Turns the operator's keys into CW messages and field moves: one step of a contact for each
 * Enter, a repeating CQ, and a mode that keys what is typed. The entry state picks the message
 * slot and the next field, while QsoStage in the console carries the progress of a contact from
 * one Enter to the next. CycleEnd set to 3 reports an entry as complete. The auto-CQ and the
 * keyboard sender are loops of their own, so each has to tick the clock and read the keyboard
 * itself until it is stopped or left.
 */
#include "keyer/styles.h"

#include "keyer/messages.h"
#include "keyer/morse.h"
#include "keyer/outboard.h"
#include "scoring/analysis.h"
#include "scoring/entry_check.h"
#include "ui/entry.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::keyer {

namespace {

using ui::Key;
using ui::kModeCw;
using ui::kOrca;
namespace scan = ui::scan;

// Writes at a screen cell on black, then leaves the resting colours.
void WriteOnBlack(Program& p, int column, int row, int colour, std::string_view text) {
    auto& s = p.screen();
    // Cursor positions count from the window's corner, so the window is opened to the full 80 by
    // 25 screen before the cell is addressed.
    s.Window(1, 1, 80, 25);
    s.TextBackground(0);
    s.TextColor(colour);
    s.GotoXY(column, row);
    s.Write(text);
    ui::RestingColours(p);
}

void ShowAutoLabel(Program& p, bool running) {
    WriteOnBlack(p, 59, 24, running ? 15 : 3, "AUTO");
}

bool Orca(const Program& p) {
    return p.setup.SendingStyle == kOrca;
}

// Analyses a call of more than two characters and moves to the number field.
void ToNumberField(Program& p) {
    auto& e = p.entry;
    // "K1" stays in the call field; "K1A" is analysed and the cursor moves on.
    if (e.CallField.size() <= 2) return;
    scoring::AnalyseCall(p);
    e.ActiveField = 2;
    ui::RedrawNumberField(p);
    e.CursorColumn = static_cast<std::uint8_t>(e.NumberField.size() + 1);
    p.screen().GotoXY(e.CursorColumn, 1);
}

void ToCallField(Program& p, bool cursorAtEnd) {
    auto& e = p.entry;
    e.ActiveField = 1;
    // Columns count from 1: behind a call of five characters the cursor stands in column 6.
    e.CursorColumn = cursorAtEnd ? static_cast<std::uint8_t>(e.CallField.size() + 1) : 1;
    ui::PlaceCursor(p);
}

// States 3 and 7: a complete entry is answered and, from the second message on, logged.
void CompleteEntry(Program& p, int state, int laterSlot, int firstSlot) {
    auto& c = p.console;
    if (!scoring::CheckEntry(p)) return;
    if (Orca(p) && p.setup.Mode == kModeCw) {
        SendSlot(p, c.QsoStage > 0 ? laterSlot : firstSlot);
        // For state 3 the first Enter finds stage 0, sends slot 4 and makes the stage 1, so the
        // entry stays open; the next sends slot 2, makes it 2 and passes the test below. The slot
        // is chosen by the old value, so the count goes up after the sending.
        ++c.QsoStage;
    } else {
        // With no messages to count, a single Enter is enough: 2 passes the test below at once.
        c.QsoStage = 2;
    }
    // The state is read again after the sending, so an entry that has meanwhile left the expected
    // state does not end the cycle.
    if (ui::EntryState(p) == state && c.QsoStage > 1) c.CycleEnd = 3;
}

}  // namespace

void ShowStyle(Program& p) {
    if (Orca(p)) {
        WriteOnBlack(p, 67, 24, 7, "Search");
        WriteOnBlack(p, 70, 25, 15, "ORCA");
    } else {
        // Six blanks, the width of both "Search" and "  CQ  ", so neither stays behind from the
        // other style.
        WriteOnBlack(p, 67, 24, 7, "      ");
        WriteOnBlack(p, 70, 25, 15, "LYNX");
        WriteOnBlack(p, 75, 24, 7, "   ");
    }
}

void SetCqMode(Program& p, int calling) {
    if (!Orca(p)) return;
    p.setup.CqMode = calling ? 1 : 0;
    if (calling)
        WriteOnBlack(p, 67, 24, 15, "  CQ  ");
    else
        WriteOnBlack(p, 67, 24, 7, "Search");
}

void ShowSenderLabel(Program& p, bool keyboard) {
    // Each of the three labels is 17 characters wide from column 55, so one fully overwrites
    // another.
    if (!keyboard && OutboardActive(p))
        ShowOutboardLabel(p);
    else if (keyboard)
        WriteOnBlack(p, 55, 22, 15, " KeyBoard sender:");
    else
        WriteOnBlack(p, 55, 22, 3, " FuncKeys sender:");
}

// The comma puts the stage change under the same if as the sending. In the other style Enter
// therefore only moves between the fields, or completes the entry in states 3 and 7.
void EnterLogic(Program& p) {
    auto& c = p.console;
    const bool orca = Orca(p);
    switch (ui::EntryState(p)) {
        case 0:
            if (orca) SendSlot(p, 4), c.QsoStage = 0;
            break;
        case 1:
            if (orca) SendSlot(p, 4), ++c.QsoStage;
            ToNumberField(p);
            break;
        case 2:
            if (orca) SendSlot(p, 4), ++c.QsoStage;
            ToCallField(p, false);
            break;
        case 3:
            CompleteEntry(p, 3, 2, 4);
            break;
        case 4:
            if (orca) SendSlot(p, 1), c.QsoStage = 0;
            break;
        case 5:
            if (orca) {
                if (c.IsDupe) {
                    // A dupe is answered without raising the stage, so this message does not count
                    // towards completing the entry.
                    SendSlot(p, 8);
                } else {
                    SendSlot(p, 15);
                    ++c.QsoStage;
                }
            }
            ToNumberField(p);
            break;
        case 6:
            if (orca) SendSlot(p, 15), ++c.QsoStage;
            ToCallField(p, true);
            break;
        case 7:
            CompleteEntry(p, 7, 11, 15);
            break;
        default:
            break;
    }
}

void AutoCq(Program& p) {
    auto& c = p.console;
    p.keyer.AutoCqActive = true;
    ShowAutoLabel(p, true);
    if (Orca(p)) SetCqMode(p, 1);
    // The flag from the key wait before F10 is cleared; only a stop during the auto-CQ counts.
    c.StopSending = 0;
    while (!c.StopSending) {
        SendMessage(p, p.keyer.CwMessages[10].View(), true);
        // The pause is for listening: a message queued during the CQ must not hold the
        // transmitter on through it (the queued message raises PTT again when it is sent).
        if (!c.StopSending) HoldTransmitter(p, false);
        // A hundred short waits instead of one long one: with AutoCqPause at 30 the pause is about
        // 3 seconds, yet a stop is seen after one step and a waiting key is handled every 30 ms.
        for (int step = 0; step < 100 && !c.StopSending; ++step) {
            p.clock().Delay(p.setup.AutoCqPause);
            p.Top().ClockTick(p);
            if (!p.keyboard().KeyWaiting()) continue;
            Key key = ui::ReadKey(p);
            if (key.extended) {
                if (key.code == scan::kAltW)
                    ui::ClearEntry(p);
                else if (key.code == scan::kAltF10)
                    ChangeSpeed(p, 1);
                else if (key.code == scan::kAltF9)
                    ChangeSpeed(p, 2);
                // Extended codes overlap the character codes, so they must not reach the tests
                // below.
                continue;
            }
            const std::uint8_t k = key.code;
            // '*' also lies between ' ' and 'Z', so it is tested first; otherwise it would go to
            // the key handler as a typed character.
            if (k == '*') {
                c.HalfBaud ^= 1;
            } else if (k == 8 || k == 9 || k == 13 || k == 23 || (k >= ' ' && k <= 'Z')) {
                ui::RunKeyHandler(p, k);
            }
        }
    }
    p.keyer.AutoCqActive = false;
    ShowAutoLabel(p, false);
}

void KeyboardSender(Program& p) {
    auto& c = p.console;
    HoldTransmitter(p, true);
    BeginKeying(p);  // real-time scheduling while the sender runs
    p.keyer.KeyboardSenderOn = 1;
    ShowSenderLabel(p, true);
    bool leave = false;
    const bool outboard = OutboardActive(p);
    while (!leave) {
        p.clock().Delay(10);
        p.Top().ClockTick(p);
        // Stands before the key check, because a pass without a key ends there and the device
        // would go unserved.
        if (outboard) PollOutboard(p);
        if (!p.keyboard().KeyWaiting()) continue;
        Key key = ui::ReadKey(p);
        if (key.extended) {
            switch (key.code) {
                case scan::kAltW:
                    ui::ClearEntry(p);
                    break;
                case scan::kAltH:
                    p.Top().ToggleHelp(p);
                    break;
                case scan::kPgUp:
                case scan::kPgDn:
                    p.Top().PageHelp(p, key.code == scan::kPgDn);
                    break;
                case scan::kAltK:
                    leave = true;
                    break;
                case scan::kAltQ:
                case scan::kAltX:
                    p.Top().ConfirmQuit(p);
                    break;
                case scan::kUp:
                case scan::kAltF10:
                    ChangeSpeed(p, 1);
                    break;
                case scan::kDown:
                case scan::kAltF9:
                    ChangeSpeed(p, 2);
                    break;
                default:
                    if (key.code >= scan::kF1 && key.code <= scan::kF9)
                        SendMessage(p, p.keyer.CwMessages[key.code - scan::kF1 + 1].View(), false);
                    break;
            }
            continue;
        }
        const std::uint8_t k = key.code;
        switch (k) {
            case 13:
                SendMessage(p, "DE $", false);
                break;
            case 19:
                ToggleSound(p);
                break;
            case 27:
                leave = true;
                break;
            case ' ': {
                if (OutboardActive(p)) {
                    TypeOutboard(p, ' ');
                    break;
                }
                const std::int64_t dot = DotTimeUs(p.setup.SpeedStep);
                // At 24 WpM a dot is 50 ms, so this waits 300 ms from now, off the keying
                // timeline. The next typed character then finds the timeline late and starts it
                // again.
                p.clock().SleepUntilUs(p.clock().MonotonicUs() + 6 * dot);
                break;
            }
            case '+':
            case '=':
                SendMessage(p, p.keyer.CwMessages[11].View(), false);
                // With either field empty the message is still sent, but the sender stays open.
                if (!p.entry.CallField.empty() && !p.entry.NumberField.empty()) {
                    c.CycleEnd = 3;
                    leave = true;
                }
                break;
            case '-':
            case '_':
                SendMessage(p, p.keyer.CwMessages[12].View(), false);
                break;
            case '\\':
            case '|':
                SendMessage(p, p.keyer.CwMessages[13].View(), false);
                break;
            default:
                if (k >= '"' && OutboardActive(p))
                    TypeOutboard(p, static_cast<char>(k));
                else if (k >= '"')
                    KeyTypedCharacter(p, static_cast<char>(k));
                break;
        }
    }
    EndKeying(p);
    // PTT may drop only after the device has keyed its last characters, or their end would be cut
    // off.
    if (outboard) FinishOutboard(p);
    HoldTransmitter(p, false);
    // Cleared only now: while it is set, a change in the device's answering does not paint the
    // outboard label over this one.
    p.keyer.KeyboardSenderOn = 0;
    ShowSenderLabel(p, false);
}

}  // namespace kelp::keyer
