/*
 * Brings the program up, asks for the session's settings, then repeats one QSO cycle until an
 * exception ends it. The console's CycleEnd carries control between the parts: zero keeps the key
 * loop running, 1 restarts the cycle with the entry kept, higher values empty the entry, and 3
 * also logs the QSO. The value outlives the cycle that set it, and the next StartCycle acts on it
 * before resetting it. In setup, SetupStep plays the same part: the loop runs while it is at most
 * 8, and 20 marks the shortcut past the questions.
 */
#include "operating/main_loop.h"

#include "keyer/messages.h"
#include "keyer/morse.h"
#include "keyer/outboard.h"
#include "log/editor.h"
#include "log/log_file.h"
#include "log/logging.h"
#include "log/open_log.h"
#include "operating/broadcasts.h"
#include "operating/clock.h"
#include "operating/cluster_follow.h"
#include "operating/hotkeys.h"
#include "operating/key_table.h"
#include "operating/main_screen.h"
#include "operating/rig_follow.h"
#include "operating/station_follow.h"
#include "operating/top_layer.h"
#include "scoring/analysis.h"
#include "scoring/displays.h"
#include "scoring/entry_check.h"
#include "scoring/partial_check.h"
#include "scoring/points.h"
#include "scoring/station_serials.h"
#include "scoring/stations.h"
#include "scoring/worked.h"
#include "setup/config.h"
#include "setup/options_notice.h"
#include "setup/screens.h"
#include "ui/entry.h"
#include "ui/screen.h"

namespace kelp::operating {

using ui::kModeCw;
using ui::kOperating;
using ui::kPortNone;
using ui::kWritelog;

namespace {

constexpr std::uint64_t kReservedBytes = 64000;
constexpr std::uint64_t kQsoRecordBytes = 56;

// Runs one step; a screen has to move SetupStep on itself, since RunSetup repeats a step that
// leaves it unchanged.
void RunSetupStep(Program& p) {
    auto& s = p.setupScreens;
    switch (s.SetupStep) {
        case 1: {
            const std::string remembered = p.setup.OwnCall.Str();
            setup::StationScreen(p);
            // The stored exchange belonged to the previous call, so a changed call must not
            // inherit it.
            if (p.setup.OwnCall.View() != remembered) p.setup.SentExchange.Clear();
            log::LookUpLog(p);
            // Overrides the step left by the calls above: the shortcut's 20 survives only with
            // five or more known items.
            if (s.KnownItems < 5) s.SetupStep = 2;
            // The shortcut skips the own-zone prompt, not the points of the stored own zone:
            // they must be in place before the log is replayed.
            if (s.SetupStep < 20) {
                scoring::AskOwnZone(p);
            } else {
                scoring::LoadPoints(p);
            }
            break;
        }
        case 2:
            setup::EntryPowerScreen(p);
            break;
        case 3:
            setup::NameScreen(p);
            break;
        case 4:
            setup::EmailScreen(p);
            break;
        case 5:
            setup::AddressScreen(p);
            break;
        case 6:
            setup::LoggingScreen(p);
            break;
        case 7:
            log::ModePrompt(p);
            break;
        case 8:
            if (p.setup.LoggingMode == kOperating && p.setup.Mode == kModeCw) {
                setup::CwPortScreen(p);
            } else {
                // Clears a port kept from an earlier setup, as no CW is keyed in this session.
                p.setup.CwPort = kPortNone;
                s.SetupStep = 9;
            }
            break;
        default:
            s.SetupStep = 9;
            break;
    }
}

}  // namespace

void CheckMemory(Program& p) {
    ScreenBox(p, 28, 10, 54, 14, 0, 7);
    const std::uint64_t available = p.platform.memory.LargestFreeBlock();
    // Tested before the unsigned subtraction below, which would wrap on a smaller value. With
    // 120000 bytes free the capacity is 56000 / 56 = 1000 QSOs; exactly 64000 passes with a
    // capacity of 0.
    if (available < kReservedBytes) {
        p.screen().Write(" Not enough free memory");
        p.screen().Write("\r\n");
        p.screen().Write("    for operations!");
        Tone(p, 880, 100);
        p.clock().Delay(3000);
        ResetScreen(p);
        throw ProgramExit{0, {}};
    }
    // The QSO list grows as needed; the capacity is only what the memory would hold.
    p.console.QsoCapacity =
        static_cast<std::uint32_t>((available - kReservedBytes) / kQsoRecordBytes);
    ScreenBox(p, 28, 10, 54, 14, 0, 7);
}

void RunSetup(Program& p) {
    auto& s = p.setupScreens;
    s.KnownItems = 0;
    s.LogExists = 0;
    setup::ReadConfiguration(p);
    setup::ShowWelcome(p);
    s.SetupStep = 1;
    while (s.SetupStep <= 8) RunSetupStep(p);
    // The shortcut skips the Entry screen: the header's entry line comes from the stored values.
    if (s.SetupStep == 20 && p.setup.CategoryText.empty()) setup::FillEntryTexts(p);
    ScreenBox(p, 33, 12, 62, 12, 0, 7);
    log::OpenLogForSession(p);
    p.serials.ReserveFile = log::LogBaseName(p) + ".srs";
    p.serials.HeldFile = log::LogBaseName(p) + ".rsv";
    // Even after the shortcut an empty exchange brings up the prompt, for instance when step 1
    // cleared it.
    if (s.SetupStep < 20 || p.setup.SentExchange.empty()) {
        log::SentNumberPrompt(p);
    } else {
        log::KeepSentNumber(p);
    }
    keyer::SetUpCwPort(p);
    keyer::SetUpOutboard(p);
    // A paper log typed in afterwards is not on the radio's frequency: the radio is left alone.
    if (p.setup.LoggingMode == kWritelog) p.rig.Active = false;
}

void InitialiseProgram(Program& p) {
    p.platform.speaker.ToneOff();
    ResetScreen(p);
    CheckMemory(p);
    setup::ShowBanner(p);
    keyer::InitMorseTable(p);
    keyer::LoadTexts(p);
    scoring::BuildOblastTables(p);
    scoring::LoadExceptions(p);
    scoring::LoadStations(p);
    setup::ShowOptionProblems(p);
    // Comes before RunSetup, which switches the rig off again for a paper log; started later, the
    // radio would stay active.
    StartRig(p);
    StartBroadcasts(p);
    scoring::LoadScpCalls(p);
    // Has the log's changes followed before RunSetup opens the log; StartStation waits until after
    // it, because it takes the own call as the station's name.
    PrepareStation(p);
    RunSetup(p);
    StartStation(p);
    // Redraws the whole screen from the finished setup, so anything meant to stay visible is drawn
    // after it.
    DrawStatusLine(p);
    keyer::ShowOutboardNote(p);
    StartCluster(p);
}

void StartCycle(Program& p) {
    auto& c = p.console;
    if (c.CycleEnd > 1) scoring::EndSerialQso(p);
    if (c.CycleEnd == 3) {
        scoring::StepSerial(p, +1);
        log::ShowRecentQsos(p);
    }
    c.IsDupe = 0;
    c.QsoStage = 0;
    scoring::ShowBandTable(p);
    if (c.RightPane == 2) scoring::ShowOblasts(p);
    // A cycle ended with 1, as ShowMode does, keeps the typed call and number; 2 and 3 start with
    // empty fields.
    if (c.CycleEnd > 1) {
        p.entry.CallField.Clear();
        p.entry.NumberField.Clear();
        if (p.setup.LoggingMode == kWritelog) p.time.MinuteText.Clear();
        p.entry.ActiveField = 1;
        p.entry.CursorColumn = 1;
        ScreenBox(p, 37, 21, 53, 21, 7, 1);
        ScreenBox(p, 20, 21, 30, 21, 7, 1);
        if (p.setup.LoggingMode == kWritelog) EditTime(p);
    }
    // Reset only now, since the steps above still read how the last cycle ended; RunQsoCycle then
    // takes keys until it is non-zero again.
    c.CycleEnd = 0;
    scoring::ShowDupeInfo(p);
}

void RunQsoCycle(Program& p) {
    StartCycle(p);
    do {
        HandleKey(p);
        if (p.console.EntryChanged) scoring::ShowDupeInfo(p);
    } while (p.console.CycleEnd == 0);
    // The fields still hold the QSO here, because emptying them and stepping the serial are left
    // to the next StartCycle.
    if (p.console.CycleEnd == 3) {
        scoring::TakeSerialForLogging(p);
        p.console.LastLoggedCall = p.entry.CallField.View();
        p.console.LastSentExchange = p.setup.SentExchange.View();
        // Has to precede LogQso: it replaces the previous QSO's frequency, leaving it empty when
        // the radio is inactive, offline or on another band.
        TakeQsoFrequency(p);
        log::LogQso(p);
        if (p.console.LastLogHour.View() != p.time.HourText.View())
            p.console.LastLogHour = p.time.HourText.View();
    }
}

void ProgramMain(Program& p) {
    // Ctrl+Break checking: the terminal runs in raw mode, so there is nothing to switch off.
    AttachTopLayer(p);
    FillKeyHandlerTable(p);
    InitialiseProgram(p);
    scoring::ShowRfZones(p);
    if (p.setup.LoggingMode == kOperating) {
        DateFromClock(p);
    } else {
        EditDate(p);
        scoring::ShowBandChanges(p);
    }
    // Makes the first StartCycle behave as after a logged QSO: its step forward makes up for the
    // serial DrawStatusLine took back. Nothing is logged, as that test follows the key loop.
    p.console.CycleEnd = 3;
    p.scoring.MinuteCounters.fill(0);
    for (;;) RunQsoCycle(p);
}

}  // namespace kelp::operating
