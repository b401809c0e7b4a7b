#include "log/load_log.h"

#include <algorithm>
#include <string>
#include <vector>

#include "log/log_file.h"
#include "log/open_log.h"
#include "log/portable_notes.h"
#include "log/replay_steps.h"
#include "log/side_file.h"
#include "platform/text.h"
#include "rules/qso_line.h"
#include "scoring/analysis.h"
#include "scoring/entry_check.h"
#include "scoring/worked.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::log {

namespace {

using platform::PaddedTo;
using rules::BuildQsoLine;
using rules::BuildQsoRecord;
using rules::QsoFields;

constexpr std::size_t kLineLimit = 78;
// A QSO line with a one-digit points column has 70 characters, with two digits 71.
constexpr std::size_t kShortestQsoLine = 70;
using namespace ui::colour;  // NOLINT: the colour names
constexpr std::string_view kModeNames[] = {"", "CW", "SB"};
// Asking the terminal whether a key is waiting costs more than replaying a line, so it is asked
// once per this many lines (and after the last one).
constexpr std::size_t kLinesPerKeyCheck = 256;

// Keys typed while the log is read are dropped, one for each line read since the last look,
// both bytes of an extended key.
void DropWaitingKeys(Program& p, std::size_t& lines) {
    for (; lines > 0 && p.keyboard().KeyWaiting(); --lines) ui::ReadKey(p);
    lines = 0;
}

// A new hour restarts the band-change count; an hour lower than the last is counted for the
// periods of the next QSO.
void TakeTime(Program& p, const rules::LoggedQso& q, ReplayState& state) {
    p.time.HourText = q.hour;
    p.time.MinuteText = q.minute;
    if (TakeReplayedHour(p, rules::HourValue(p.time.HourText.View()))) ++state.hoursBack;
}

void ShowCount(Program& p) {
    auto& screen = p.screen();
    screen.Window(29, 14, 33, 15);
    std::string count = std::to_string(p.log.QsoCount());
    if (count.size() < 4) count.insert(0, 4 - count.size(), ' ');
    // The window is set afresh for every value, so no line break is needed to bring the newest
    // value to the first row; a five-digit count fills the window without scrolling it away.
    screen.Write(count);
}

// The sent exchange and serial to go on with after the last replayed QSO.
void TakeLastSentExchange(Program& p, bool sentSeen) {
    auto& s = p.setup;
    if (!sentSeen) {
        s.SentExchange = p.console.LastSentExchange.View();
        return;
    }
    const std::string exchange = NormaliseSentDigits(s.SentExchange.View(), s.OwnZoneText.View());
    p.console.LastSentExchange = exchange;
    TakeSentExchange(p, exchange);
    scoring::StepSerial(p, +1);
}

void TellTornLine(Program& p, const std::string& backup) {
    ui::ScreenBox(p, 8, 17, 79, 17, kRed, kWhite);
    p.screen().Write(" A cut last line is not loaded as a QSO; " + backup + " keeps it. KEY..");
    ui::AlarmBeep(p, false);
    // The message stays until the next screen replaces it.
    ui::ReadKey(p);
    ui::RestingColours(p);
}

}  // namespace

// A last line without a line end is the part of a QSO line that a write cut short (a full
// disk, a power cut) unless every column is there: the operator was told that QSO was not
// written, so it must not come back.
bool HasTornLastLine(std::string_view text) {
    if (text.empty() || text.back() == '\r' || text.back() == '\n') return false;
    const std::size_t end = text.find_last_of("\r\n");
    std::string_view line = end == std::string_view::npos ? text : text.substr(end + 1);
    return rules::IsQsoLine(line) && line.size() < kShortestQsoLine;
}

void ReplayLine(Program& p, std::string_view line, ReplayState& state) {
    const rules::LoggedQso q = rules::ReadQsoLine(line);
    if (!q.date.empty()) state.date = q.date;
    const int band = q.band;
    p.setup.Band = static_cast<std::uint8_t>(band);
    if (q.hasTime) TakeTime(p, q, state);
    if (!q.complete) return;
    const std::size_t index = p.log.QsoList.size();
    StartReplayedPeriods(p, index < state.periodMarks.size() ? state.periodMarks[index] : "",
                         state.hoursBack);

    p.entry.CallField = q.call;
    p.setup.SentExchange = q.sent;
    state.sentSeen = true;
    const std::string& number = q.number;
    p.entry.NumberField = number;

    auto& points = p.log.PointTexts;
    p.console.IsDupe = 0;
    points = {" -", "  ", "  ", "  "};
    ++p.scoring.BandTotals[band].Qsos;
    ++p.scoring.Total.Qsos;
    const std::string call10 = p.entry.CallField.Str();
    p.log.Portable.lines.push_back(LearnPortableNote(
        p, index < state.portableNotes.size() ? state.portableNotes[index] : "", call10));
    if (scoring::IsRussianCall(call10))
        scoring::ScoreReplayedQso(p, call10, number, band);
    else
        points[0] = " 0";

    const std::string sent = PaddedTo(p.setup.SentExchange.View(), 5);
    QsoFields fields{state.date,
                     band,
                     kModeNames[q.mode],
                     p.time.HourText.View(),
                     p.time.MinuteText.View(),
                     call10,
                     sent,
                     number,
                     &points};
    state.newLog += BuildQsoLine(fields);
    state.newLog += "\r\n";
    p.time.DateText = std::string_view(state.date).substr(0, 6);
    // The year goes with it: a WRITELOG restart offers this date, and a later rewrite stamps
    // every line with the year it holds.
    const std::string_view date = state.date;
    const std::string_view year = date.size() >= 11 ? date.substr(7, 4) : std::string_view();
    if (year.size() == 4 &&
        std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; }))
        p.time.YearText = year;
    fields.date = p.time.DateText.View();
    p.log.QsoList.push_back(BuildQsoRecord(fields));
    state.lastCall = call10;

    CountReplayedBand(p, band);
}

void LoadLog(Program& p) {
    auto& screen = p.screen();
    screen.Window(16, 14, 38, 14);
    screen.Write("Reading log:      QSOs");

    p.console.LastSentExchange = p.setup.SentExchange.View();
    p.setup.SentExchange.Clear();

    const std::string log = LogFileName(p);
    const std::string backup = LogBaseName(p) + ".bak";
    std::string contents;
    if (int error = p.files().ReadAll(backup, contents))
        throw ProgramExit{1, FileErrorReport("Cannot read", backup, error)};

    ReplayState state;
    state.portableNotes = ReadSideFile(p, p.log.Portable);
    p.log.Portable.lines.clear();
    state.periodMarks = ReadSideFile(p, p.log.Periods);
    state.date = PaddedTo(p.time.DateText.Str() + "." + p.time.YearText.Str(), 11);
    state.newLog = LogHeaderText(p);
    // The rebuilt log is about as long as the old one: room for it at once, not by doubling.
    state.newLog.reserve(state.newLog.size() + contents.size() + contents.size() / 16);
    p.log.QsoList.reserve(p.log.QsoList.size() + contents.size() / kShortestQsoLine);
    const bool torn = HasTornLastLine(contents);
    std::size_t unchecked = 0;
    rules::BeginReplay(p.scoring);
    std::string_view rest = contents, line;
    while (platform::TakeLine(rest, line)) {
        if (torn && rest.empty()) break;  // the cut last line is not read
        line = line.substr(0, kLineLimit);
        if (rules::IsQsoLine(line)) ReplayLine(p, line, state);
        ShowCount(p);
        if (++unchecked == kLinesPerKeyCheck) DropWaitingKeys(p, unchecked);
    }
    DropWaitingKeys(p, unchecked);
    rules::EndReplay(p.scoring);

    // The notes and the marks go first, matched to the rebuilt log's lines: a note with no
    // line yet is harmless, a line without its note would be scored otherwise.
    WriteSideFile(p, p.log.Portable);
    auto& periods = p.log.Periods;
    periods.lines = std::move(state.periodMarks);
    periods.lines.resize(p.log.QsoList.size());
    WriteSideFile(p, periods);
    // The whole rebuilt log replaces the old one at once: the log's own name always holds a
    // complete log, the old one until the new one is in place.
    if (int error = p.files().ReplaceAtomic(log, state.newLog))
        throw ProgramExit{1, FileErrorReport("Cannot write", log, error)};

    if (torn) TellTornLine(p, backup);

    if (!state.lastCall.empty())
        p.console.LastLoggedCall =
            std::string_view(state.lastCall).substr(0, state.lastCall.find(' '));
    TakeLastSentExchange(p, state.sentSeen);

    if (!p.time.HourText.empty())
        p.console.LastLogHour = p.time.HourText.View();
    else if (p.setup.LoggingMode == ui::kWritelog)
        p.console.LastLogHour = "12";
    p.time.LastLogMinute =
        p.time.MinuteText.empty() ? std::string_view("00") : p.time.MinuteText.View();
}

}  // namespace kelp::log
