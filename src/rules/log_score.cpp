/*
 * Replays a log text in order through one worked state and returns the scored QSOs with the totals
 * that state ends with. Hours going back and the operator's marks set the period, and notes extend
 * a local copy of the exceptions just before their QSO is scored. Line order matters, since each
 * QSO is scored against what earlier ones left in the state.
 */
#include "rules/log_score.h"

#include "platform/platform.h"
#include "rules/periods.h"
#include "rules/qso_line.h"

namespace kelp::rules {

namespace {

constexpr std::size_t kLineLimit = 78;

}  // namespace

std::int64_t LogScore::Score() const {
    return std::int64_t{total.QsoPoints} + total.QraPoints + total.ZonePoints + total.OblastPoints;
}

LogScore ScoreLog(std::string_view logText, const QsoPointsRow& qsoPoints,
                  std::span<const CallException> given, std::span<const std::string> portableNotes,
                  std::span<const std::string> periodMarks) {
    CallExceptions exceptions(given.begin(), given.end());
    WorkedState state;
    state.QsoPoints = qsoPoints;
    LogScore score;
    bool hourSeen = false;
    int lastHour = 0;
    int period = 1;
    int hoursBack = 0;
    std::size_t number = 0;
    BeginReplay(state);
    for (std::string& line : platform::SplitLines(logText)) {
        ++number;
        if (line.size() > kLineLimit) line.resize(kLineLimit);
        if (!IsQsoLine(line)) continue;
        const LoggedQso q = ReadQsoLine(line);
        // The hour of every line counts, a line too short to be a QSO included.
        if (q.hasTime) {
            const int hour = HourValue(q.hour.substr(0, 2));
            if (hourSeen && hour < lastHour) ++hoursBack;
            hourSeen = true;
            lastHour = hour;
        }
        if (!q.complete) continue;

        // Counts complete QSOs only, so notes and marks stay aligned when other lines are skipped.
        const std::size_t index = score.qsos.size();
        // Hours 22, 23, 01 give one step back, so the QSO at 01 opens period 2; a SAME mark would
        // keep period 1.
        const int started =
            PeriodsBefore(index < periodMarks.size() ? periodMarks[index] : "", hoursBack);
        // Cleared even when a mark overrode it, so the same step back cannot start a period at a
        // later QSO.
        hoursBack = 0;
        if (started > 0) PeriodReset(state);
        period += started;
        if (index < portableNotes.size()) {
            if (const auto entry = PortableNoteFor(portableNotes[index], q.call))
                AppendException(exceptions, entry->call.View(), entry->oblast);
        }
        ScoredQso scored;
        scored.line = number;
        scored.call = q.call;
        scored.band = q.band;
        scored.period = period;
        scored.points = {" -", "  ", "  ", "  "};
        // Dupes and calls outside Russia count as QSOs too.
        ++state.BandTotals[q.band].Qsos;
        ++state.Total.Qsos;
        if (IsRussianCall(q.call))
            scored.dupe =
                ScoreLoggedQso(state, exceptions, q.call, q.number, q.band, scored.points);
        else
            scored.points[0] = " 0";
        score.qsos.push_back(std::move(scored));
    }
    EndReplay(state);
    score.bandTotals = state.BandTotals;
    score.total = state.Total;
    return score;
}

}  // namespace kelp::rules
