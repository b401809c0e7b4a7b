#include "log/load_log.h"

#include <algorithm>
#include <string>

#include "console/keys.h"
#include "log/log_file.h"
#include "log/open_log.h"
#include "log/qso_line.h"
#include "log/replay_steps.h"
#include "platform/text.h"
#include "scoring/calls.h"
#include "scoring/entry_check.h"
#include "scoring/worked.h"

namespace kelp::log {

namespace {

using platform::PaddedTo;

constexpr std::size_t kLineLimit = 78;
// Asking the terminal whether a key is waiting costs more than replaying a line, so it is asked
// once per this many lines (and after the last one).
constexpr std::size_t kLinesPerKeyCheck = 256;
constexpr std::string_view kModeNames[] = {"", "CW", "SB"};

// A field runs up to the next blank; skipping it removes it and every blank and tab behind it.
void SkipField(std::string_view& rest) {
    const std::size_t blank = rest.find(' ');
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
}

// Keys typed while the log is read are dropped, one for each line read since the last look,
// both bytes of an extended key.
void DropWaitingKeys(Program& p, std::size_t& lines) {
    for (; lines > 0 && p.keyboard().KeyWaiting(); --lines) console::ReadKey(p);
    lines = 0;
}

// A new hour restarts the band-change count; an hour lower than the last starts a new period.
void TakeTime(Program& p, std::string_view time) {
    p.time.HourText = time.substr(0, 2);
    p.time.MinuteText = time.substr(3, 2);
    TakeReplayedHour(p, HourValue(p.time.HourText.View()));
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

}  // namespace

bool IsQsoLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    return line.size() > 55 && colon != std::string_view::npos && colon + 1 > 20 &&
           line.find("score") == std::string_view::npos;
}

void ReplayLine(Program& p, std::string_view line, ReplayState& state) {
    std::string_view rest = line;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (!rest.empty() && rest.front() >= 'A' && rest.front() <= 'S')
        state.date = PaddedTo(rest, 11);

    SkipField(rest);
    const int band = BandOfText(rest.substr(0, 3));
    p.setup.Band = static_cast<std::uint8_t>(band);
    SkipField(rest);
    const int mode = !rest.empty() && rest.front() == 'S' ? 2 : 1;
    SkipField(rest);
    if (rest.size() >= 5) TakeTime(p, rest);
    SkipField(rest);
    if (rest.size() < 12) return;

    std::string_view call = rest.substr(0, 10);
    call = call.substr(0, call.find(' '));
    p.entry.CallField = PaddedTo(call, 10);
    SkipField(rest);
    p.setup.SentExchange = rest.substr(0, 5);
    state.sentSeen = true;
    SkipField(rest);
    std::string number = PaddedTo(rest, 5);
    if (number[3] == '?') number[3] = ' ';
    p.entry.NumberField = number;

    auto& points = p.log.PointTexts;
    p.console.IsDupe = 0;
    points = {" -", "  ", "  ", "  "};
    ++p.scoring.BandTotals[band].Qsos;
    ++p.scoring.Total.Qsos;
    const std::string call10 = p.entry.CallField.Str();
    if (scoring::IsRussianCall(call10))
        scoring::ScoreReplayedQso(p, call10, number, band);
    else
        points[0] = " 0";

    const std::string sent = PaddedTo(p.setup.SentExchange.View(), 5);
    QsoFields fields{state.date,
                     band,
                     kModeNames[mode],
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
    state.date = PaddedTo(p.time.DateText.Str() + "." + p.time.YearText.Str(), 11);
    state.newLog = LogHeaderText(p);
    std::size_t unchecked = 0;
    scoring::BeginReplay(p);
    std::string_view rest = contents, line;
    while (platform::TakeLine(rest, line)) {
        line = line.substr(0, kLineLimit);
        if (IsQsoLine(line)) ReplayLine(p, line, state);
        ShowCount(p);
        if (++unchecked == kLinesPerKeyCheck) DropWaitingKeys(p, unchecked);
    }
    DropWaitingKeys(p, unchecked);
    scoring::EndReplay(p);

    // The whole rebuilt log replaces the old one at once: the log's own name always holds a
    // complete log, the old one until the new one is in place.
    if (int error = p.files().ReplaceAtomic(log, state.newLog))
        throw ProgramExit{1, FileErrorReport("Cannot write", log, error)};

    if (!state.lastCall.empty())
        p.console.LastLoggedCall =
            std::string_view(state.lastCall).substr(0, state.lastCall.find(' '));
    TakeLastSentExchange(p, state.sentSeen);

    if (!p.time.HourText.empty())
        p.console.LastLogHour = p.time.HourText.View();
    else if (p.setup.LoggingMode == console::kWritelog)
        p.console.LastLogHour = "12";
    p.time.LastLogMinute =
        p.time.MinuteText.empty() ? std::string_view("00") : p.time.MinuteText.View();
}

}  // namespace kelp::log
