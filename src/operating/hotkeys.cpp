/*
 * Reads one key for the main screen and runs the action that belongs to it. HandleKey first does
 * the background work, which in operating mode repeats until a key waits, then looks the key up in
 * one of two tables, plain or extended. A row acts when its code range and its condition both fit,
 * and the first such row wins, so the order of rows matters. The actions take only the program:
 * they read the key from CurrentKey where they need it, and ask for the end of the entry cycle by
 * setting CycleEnd, which HandleKey tests before it reads another key in operating mode.
 */
#include "operating/hotkeys.h"

#include <string>

#include "keyer/messages.h"
#include "keyer/morse.h"
#include "keyer/settings.h"
#include "keyer/styles.h"
#include "log/editor.h"
#include "log/log_behind.h"
#include "log/undelete.h"
#include "operating/broadcasts.h"
#include "operating/clock.h"
#include "operating/cluster_follow.h"
#include "operating/cluster_keys.h"
#include "operating/help.h"
#include "operating/log_followers.h"
#include "operating/quit.h"
#include "operating/rig_follow.h"
#include "operating/station_follow.h"
#include "scoring/analysis.h"
#include "scoring/displays.h"
#include "scoring/entry_check.h"
#include "scoring/station_serials.h"
#include "scoring/worked.h"
#include "setup/config.h"
#include "ui/entry.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::operating {

using ui::ClearActiveField;
using ui::CursorEnd;
using ui::CursorHome;
using ui::CursorLeft;
using ui::CursorRight;
using ui::Key;
using ui::kLynx;
using ui::kModeCw;
using ui::kOperating;
using ui::kOrca;
using ui::kWritelog;
namespace scan = ui::scan;

namespace {

using Condition = bool (*)(const Program&);
using Action = void (*)(Program&);

bool Always(const Program&) {
    return true;
}
bool Cw(const Program& p) {
    return p.setup.Mode == kModeCw;
}
bool Writelog(const Program& p) {
    return p.setup.LoggingMode == kWritelog;
}
// The band keys: the next or previous band, and the radio tuned to it.
void StepBandAndTune(Program& p, int direction) {
    // The direction is 1 (Alt+V, Alt+F1) or 2 (Alt+B, Alt+F2), not a sign. The band is stepped
    // first, as the radio is then tuned to the new one.
    scoring::StepBand(p, direction);
    TuneRigToBand(p);
}

bool CwOperating(const Program& p) {
    return Cw(p) && p.setup.LoggingMode == kOperating;
}
bool HasQsos(const Program& p) {
    return !p.log.QsoList.empty();
}
bool HelpIsShown(const Program& p) {
    return p.console.HelpShown != 0;
}
bool CwOrca(const Program& p) {
    return Cw(p) && p.setup.SendingStyle == kOrca;
}
// Guards RaiseReceivedNumber, which takes the first character as the zone digit and needs at least
// one more behind it.
bool NumberOfTwo(const Program& p) {
    return p.entry.NumberField.size() >= 2;
}
bool AutoCqReady(const Program& p) {
    return CwOperating(p) && !p.keyer.CwMessages[10].empty();
}

// One row of a key table: first..last is an inclusive range of codes, and the condition is tested
// anew at each key press. The lambdas in the tables must capture nothing, or they would not
// convert to these plain function pointers.
struct KeyRow {
    std::uint8_t first, last;
    Condition condition;
    Action action;
};

// The callers set ActiveField and CursorColumn before this, as the cursor is put at the stored
// column after the redraw.
void SelectNumberWindowAndCursor(Program& p) {
    RedrawNumberField(p);
    p.screen().GotoXY(p.entry.CursorColumn, 1);
}

// The logging keys '+' and '-': after the message, analyse a lone call or log a full entry.
bool AfterLoggingMessage(Program& p) {
    // True only when the entry passed its check and the cycle is told to end with 3, so that the
    // QSO is logged.
    switch (EntryState(p)) {
        case 1:
        case 5:
            scoring::AnalyseCall(p);
            return false;
        case 3:
        case 7:
            // HandleKey sets StopSending to 0 before it reads the key, so a value other than 0
            // here means that a stop came since then: the entry stays in the line and is not
            // logged.
            if (scoring::CheckEntry(p) && p.console.StopSending == 0) {
                p.console.CycleEnd = 3;
                return true;
            }
            return false;
        default:
            return false;
    }
}

void PlusKey(Program& p) {
    if (Cw(p)) keyer::SendSlot(p, 11);
    AfterLoggingMessage(p);
}

void MinusKey(Program& p) {
    if (Cw(p)) keyer::SendSlot(p, 12);
    // Only a logged QSO turns the CQ mode off; '+' leaves the mode alone.
    if (AfterLoggingMessage(p)) keyer::SetCqMode(p, 0);
}

// Does by hand what '+' and '-' do after their message: a full entry is logged, a lone call is
// analysed and the cursor goes to the number. Nothing is sent here, so StopSending is not asked.
void CtrlEnterKey(Program& p) {
    auto& e = p.entry;
    switch (EntryState(p)) {
        case 1:
        case 5:
            // A call of one or two characters is not analysed, but the cursor moves on to the
            // number all the same.
            if (e.CallField.size() > 2) scoring::AnalyseCall(p);
            e.ActiveField = 2;
            e.CursorColumn = static_cast<std::uint8_t>(e.NumberField.size() + 1);
            SelectNumberWindowAndCursor(p);
            break;
        case 2:
        case 6:
            e.ActiveField = 1;
            e.CursorColumn = 1;
            break;
        case 3:
        case 7:
            if (scoring::CheckEntry(p)) p.console.CycleEnd = 3;
            break;
        default:
            break;
    }
}

void CtrlDKey(Program& p) {
    EditDate(p);
    // ClrScr fills the current window with the background colour, so the colour is set before it
    // (0 in CW, 1 otherwise) and put back to 7 after it.
    p.screen().TextBackground(Cw(p) ? 0 : 1);
    p.screen().ClrScr();
    p.screen().TextBackground(7);
}

void BackspaceKey(Program& p) {
    DeleteBeforeCursor(p);
    // The column is tested after the deletion: what counts is where the cursor stands then, not
    // where it stood when the key was pressed.
    if (Writelog(p) && p.entry.ActiveField == 1 && p.entry.CursorColumn == 1) EditTime(p);
}

void QuoteKey(Program& p) {
    keyer::SendMessage(p, "\"", true);
}

void StarKey(Program& p) {
    keyer::ToggleHalfBaud(p);
    RestingColours(p);
}

// An action gets no key code, so the code comes from CurrentKey. That lets one row serve a whole
// range, such as 47..90 from '/' to 'Z'.
void TableKey(Program& p) {
    RunKeyHandler(p, p.console.CurrentKey);
}

// Plain keys, tested in this order.
const KeyRow kPlainKeys[] = {
    {4, 4, Writelog, CtrlDKey},
    {8, 8, Always, BackspaceKey},
    {3, 3, Always, TableKey},
    {9, 9, Always, TableKey},
    {19, 19, Always, TableKey},
    {23, 23, Always, TableKey},
    {32, 32, Always, TableKey},
    {47, 90, Always, TableKey},
    {10, 10, Always, CtrlEnterKey},
    {13, 13, Always, keyer::EnterLogic},
    {20, 20, Writelog, EditTime},
    {27, 27, Always, ClearActiveField},
    {34, 34, Cw, QuoteKey},
    {39, 39, Cw, QuoteKey},
    {42, 42, CwOperating, StarKey},
    {43, 43, Always, PlusKey},
    {45, 45, Always, MinusKey},
    {95, 95, Always, MinusKey},
    {92, 92, Cw, [](Program& p) { keyer::SendSlot(p, 13); }},
    {124, 124, Cw, [](Program& p) { keyer::SendSlot(p, 13); }},
    {96, 96, Cw, [](Program& p) { keyer::SendSlot(p, 14); }},
    {126, 126, Cw, [](Program& p) { keyer::SendSlot(p, 14); }},
};

// Alt+I: the number behind the zone digit raised by one, with at least three digits.
void RaiseReceivedNumber(Program& p) {
    auto& e = p.entry;
    std::string_view text = e.NumberField.View();
    // The first character is the zone digit and is kept out of the sum: "1009" gives the rest
    // "009", then 10, padded to "010", and the field becomes "1010". "1999" becomes "11000", as a
    // number of four digits needs no padding.
    std::string_view rest = text.substr(1);
    bool valid = !rest.empty();
    for (char c : rest) valid = valid && c >= '0' && c <= '9';
    // With any other character behind the zone digit the number stays as it is, and the field is
    // only redrawn.
    if (valid) {
        unsigned long n = std::stoul(std::string(rest)) + 1;
        std::string digits = std::to_string(n);
        if (n >= 1 && n <= 9)
            digits = "00" + digits;
        else if (n >= 10 && n <= 99)
            digits = "0" + digits;
        // The text viewed is the field's own, so the new value is put together in full before it
        // overwrites the field.
        e.NumberField = std::string(1, text[0]) + digits;
    }
    RedrawNumberField(p);
    if (e.ActiveField == 2) e.CursorColumn = static_cast<std::uint8_t>(e.NumberField.size() + 1);
}

void InsKey(Program& p) {
    auto& e = p.entry;
    if (Cw(p)) {
        // The dupe flag is read before AnalyseCall runs below, so it is the one known when the key
        // was pressed. A dupe gets slot 8 and leaves QsoStage alone; otherwise slot 15 goes out
        // and the stage moves on by one.
        if (p.console.IsDupe) {
            keyer::SendSlot(p, 8);
        } else {
            keyer::SendSlot(p, 15);
            ++p.console.QsoStage;
        }
    }
    // This part does not depend on the mode: outside CW the key sends nothing but still analyses
    // the call and moves to the number. With fewer than three characters the cursor stays where it
    // is.
    if (e.CallField.size() > 2) {
        scoring::AnalyseCall(p);
        e.ActiveField = 2;
        e.CursorColumn = static_cast<std::uint8_t>(e.NumberField.size() + 1);
        SelectNumberWindowAndCursor(p);
    }
}

// Logs a full entry as Ctrl+Enter does; in any other state it swaps the two fields without
// analysing the call, with the cursor behind the last character.
void F12Key(Program& p) {
    auto& e = p.entry;
    const int state = EntryState(p);
    if (state == 3 || state == 7) {
        if (scoring::CheckEntry(p)) p.console.CycleEnd = 3;
        return;
    }
    if (e.ActiveField == 1) {
        e.ActiveField = 2;
        e.CursorColumn = static_cast<std::uint8_t>(e.NumberField.size() + 1);
        SelectNumberWindowAndCursor(p);
    } else {
        e.ActiveField = 1;
        e.CursorColumn = static_cast<std::uint8_t>(e.CallField.size() + 1);
    }
}

void FunctionKey(Program& p) {
    // Counts on the scan codes of F1..F9 following one another, as their table row does: kF1 gives
    // slot 1, kF1 + 8 gives slot 9.
    const int slot = p.console.CurrentKey - scan::kF1 + 1;
    // The stage and the CQ mode are set before the message goes out: F1 and F9 start again at
    // stage 0 in CQ mode, F4 goes to stage 1 with the mode off. The other keys change neither.
    if (slot == 1 || slot == 9) {
        p.console.QsoStage = 0;
        keyer::SetCqMode(p, 1);
    } else if (slot == 4) {
        p.console.QsoStage = 1;
        keyer::SetCqMode(p, 0);
    }
    keyer::SendSlot(p, slot);
}

void AltTMessages(Program& p) {
    // An open pane is marked 1, the value ToggleHelp gives to a covered oblast list, so closing
    // the help later brings the list back.
    if (p.console.RightPane > 0) p.console.RightPane = 1;
    if (p.console.HelpShown) CloseHelp(p, false);
    keyer::EditMessages(p);
}

void AltDKey(Program& p) {
    if (p.console.HelpShown) {
        CloseHelp(p, false);
        // CloseHelp does not redraw the pane, so it is set up again before the box for the call is
        // drawn over it.
        scoring::SetFullPane(p);
    }
    ScreenBox(p, 55, 2, 80, 18, 1, 7);
    p.screen().Write(" " + p.entry.CallField.Str());
    scoring::CheckCall(p);
}

void AltPKey(Program& p) {
    // 2 ends the cycle without asking for a QSO to be logged, which 3 does. Any answer but Y
    // leaves the cycle running.
    if (OfferNewPeriod(p)) p.console.CycleEnd = 2;
}

// Del: the character under the cursor goes; in the call field the dupe information follows.
void DeleteAtCursorKey(Program& p) {
    // The character goes first, so that the dupe information is for the call as it now reads.
    DeleteAtCursor(p);
    if (p.entry.ActiveField == 1) scoring::ShowDupeInfo(p);
}

void ShiftTabKey(Program& p) {
    // Any style other than LYNX becomes LYNX. The CQ mode is turned off each time, and Alt+C and
    // F11 can turn it on again only in the ORCA style.
    p.setup.SendingStyle = p.setup.SendingStyle == kLynx ? kOrca : kLynx;
    keyer::ShowStyle(p);
    keyer::SetCqMode(p, 0);
}

// Extended keys by scan code; the first row whose condition holds acts.
const KeyRow kExtendedKeys[] = {
    {scan::kShiftTab, scan::kShiftTab, CwOperating, ShiftTabKey},
    {scan::kAltQ, scan::kAltQ, Always, operating::ConfirmQuit},
    {scan::kAltX, scan::kAltX, Always, operating::ConfirmQuit},
    {scan::kAltW, scan::kAltW, Always, [](Program& p) { ClearEntry(p), p.console.QsoStage = 0; }},
    {scan::kAltE, scan::kAltE, HasQsos, log::EditLog},
    {scan::kUp, scan::kUp, HasQsos, log::EditLog},
    {scan::kAltT, scan::kAltT, Writelog, EditTime},
    {scan::kAltT, scan::kAltT, CwOperating, AltTMessages},
    {scan::kAltY, scan::kAltY, HasQsos, log::DeleteLastQso},
    {scan::kAltU, scan::kAltU, Always, log::UndeleteLastQso},
    {scan::kAltI, scan::kAltI, NumberOfTwo, RaiseReceivedNumber},
    {scan::kAltO, scan::kAltO, Always, ToggleOblasts},
    {scan::kAltP, scan::kAltP, Always, AltPKey},
    {scan::kAltA, scan::kAltA, CwOperating, keyer::EditAutoCqPause},
    {scan::kAltS, scan::kAltS, CwOperating, keyer::EditSpeed},
    {scan::kAltD, scan::kAltD, Always, AltDKey},
    {scan::kAltH, scan::kAltH, Always, [](Program& p) { ToggleHelp(p); }},
    {scan::kAltJ, scan::kAltJ, Always, [](Program& p) { scoring::StepSerial(p, +1); }},
    {scan::kCtrlPgUp, scan::kCtrlPgUp, Always, [](Program& p) { scoring::StepSerial(p, +1); }},
    {scan::kCtrlPgDn, scan::kCtrlPgDn, Always, [](Program& p) { scoring::StepSerial(p, -1); }},
    {scan::kAltK, scan::kAltK, CwOperating, keyer::KeyboardSender},
    {scan::kAltL, scan::kAltL, CwOperating, keyer::EditPttDelay},
    {scan::kAltZ, scan::kAltZ, Always, [](Program& p) { p.console.AutoZone ^= 1; }},
    {scan::kAltC, scan::kAltC, CwOrca, [](Program& p) { keyer::SetCqMode(p, !p.setup.CqMode); }},
    {scan::kF11, scan::kF11, CwOrca, [](Program& p) { keyer::SetCqMode(p, !p.setup.CqMode); }},
    {scan::kAltV, scan::kAltV, Always, [](Program& p) { StepBandAndTune(p, 1); }},
    {scan::kAltF1, scan::kAltF1, Always, [](Program& p) { StepBandAndTune(p, 1); }},
    {scan::kAltB, scan::kAltB, Always, [](Program& p) { StepBandAndTune(p, 2); }},
    {scan::kAltF2, scan::kAltF2, Always, [](Program& p) { StepBandAndTune(p, 2); }},
    {scan::kAltN, scan::kAltN, Always,
     [](Program& p) { scoring::EditSentExchange(p), scoring::StepSerial(p, 0); }},
    {scan::kF1, scan::kF9, Cw, FunctionKey},
    {scan::kF10, scan::kF10, AutoCqReady,
     [](Program& p) { keyer::AutoCq(p), p.console.QsoStage = 0; }},
    {scan::kHome, scan::kHome, Always, CursorHome},
    {scan::kPgUp, scan::kPgUp, HelpIsShown, [](Program& p) { PageHelp(p, false); }},
    {scan::kLeft, scan::kLeft, Always, CursorLeft},
    {scan::kRight, scan::kRight, Always, CursorRight},
    {scan::kEnd, scan::kEnd, Always, CursorEnd},
    {scan::kPgDn, scan::kPgDn, HelpIsShown, [](Program& p) { PageHelp(p, true); }},
    {scan::kIns, scan::kIns, Always, InsKey},
    {scan::kDel, scan::kDel, Always, DeleteAtCursorKey},
    {scan::kAltF9, scan::kAltF9, CwOperating, [](Program& p) { keyer::ChangeSpeed(p, 2); }},
    {scan::kAltF10, scan::kAltF10, CwOperating, [](Program& p) { keyer::ChangeSpeed(p, 1); }},
    {scan::kAlt1, scan::kAlt1, CwOperating, [](Program& p) { keyer::EditSubstitute(p, '1'); }},
    {scan::kAlt9, scan::kAlt9, CwOperating, [](Program& p) { keyer::EditSubstitute(p, '9'); }},
    {scan::kAlt0, scan::kAlt0, CwOperating, [](Program& p) { keyer::EditSubstitute(p, '0'); }},
    {scan::kF12, scan::kF12, Always, F12Key},
    {scan::kAltM, scan::kAltM, ClusterKeysWork, ToggleBandMap},
    {scan::kCtrlUp, scan::kCtrlUp, ClusterKeysWork, [](Program& p) { GrabSpot(p, true); }},
    {scan::kCtrlDown, scan::kCtrlDown, ClusterKeysWork, [](Program& p) { GrabSpot(p, false); }},
    {scan::kAltG, scan::kAltG, ClusterKeysWork, GrabSpotOfCall},
    {scan::kAltR, scan::kAltR, ClusterKeysWork, PostSpot},
    {scan::kAltF, scan::kAltF, ClusterKeysWork, ShowClusterLinesUntilKey},
};

// The table's length comes from its type. A row whose condition fails does not end the search, so
// one key can have several rows: Alt+T edits the time in WRITELOG mode and the messages in CW
// operating. A key that fits no row does nothing.
template <std::size_t N>
void Dispatch(Program& p, const KeyRow (&table)[N], std::uint8_t code) {
    for (const KeyRow& row : table) {
        if (code < row.first || code > row.last || !row.condition(p)) continue;
        row.action(p);
        return;
    }
}

}  // namespace

// Handles at most one key. In operating mode it can return without reading one, when CycleEnd is
// set or RigTick returns true, so the caller must not count on a key having been taken.
void HandleKey(Program& p) {
    auto& c = p.console;
    FollowLog(p);
    if (p.setup.LoggingMode == kOperating) {
        c.EntryChanged = 0;
        // Pending messages go first and can end the cycle themselves; the test below then returns
        // before the ticks start.
        if (Cw(p)) keyer::ProcessPendingMessages(p);
        if (c.CycleEnd > 0) return;
        // A log file behind the QSO list is tried again each second while no key comes. A tick
        // that ends the cycle (Y to the NEW PERIOD question) ends it before the next key is
        // read: read here, that key would go into the entry line that the new cycle clears.
        do {
            // The loop tests for a key at its end, so the ticks run at least once for each key,
            // even when keys are already waiting.
            FollowLog(p);
            StationTick(p);
            BroadcastRadio(p);
            if (RigTick(p)) return;
            // A key that is waiting goes first: the cluster's lines wait for the next pause.
            if (!p.keyboard().KeyWaiting()) ClusterTick(p);
            FollowSpots(p);
            log::RetryEachSecond(p);
            scoring::FollowStationSerials(p);
            ClockTick(p);
            if (c.CycleEnd > 0) return;
        } while (!p.keyboard().WaitForKey(40));
        c.StopSending = 0;
    } else {
        // Nothing is sent in WRITELOG mode, so no stop can be pending: without this the flag
        // would keep its start-up value for ever and '+' and '-' could never log.
        c.StopSending = 0;
        // Waits here only while the log file is behind or due to be written whole; otherwise the
        // keyboard is not polled and ReadKey below does the waiting.
        while ((p.log.Behind > 0 || p.log.WholeLogDue) && !p.keyboard().WaitForKey(40))
            log::RetryEachSecond(p);
        FollowLog(p);
        StationTick(p);
        PlaceCursor(p);
    }
    Key key = ReadKey(p);
    // Has to be set before Dispatch, as TableKey and FunctionKey read the code from here.
    c.CurrentKey = key.code;
    // The same number means different keys in the two tables, so the extended flag picks the table
    // before the code is looked at.
    if (key.extended)
        Dispatch(p, kExtendedKeys, key.code);
    else
        Dispatch(p, kPlainKeys, key.code);
}

}  // namespace kelp::operating
