#include "scoring/station_score.h"

#include <string_view>
#include <unordered_map>

#include "rules/calls.h"
#include "rules/qso_line.h"
#include "scoring/analysis.h"
#include "scoring/displays.h"
#include "scoring/partial_check.h"

namespace kelp::scoring {

namespace {

// The first key of what was scored when nothing matches it any more (see ScoreAllAgain).
constexpr std::string_view kUnscored = "\x01";

// The merged log's periods are the positions' decisions (a period event in the stream), not its
// hours: positions' QSOs interleave in the stream, so an hour one lower than the QSO before is
// the usual case there, not a midnight.
void ScoreOne(Program& p, int periods, std::string_view record, std::string_view portable) {
    auto& s = p.scoring;
    if (periods > 0) rules::PeriodReset(s);
    const rules::QsoFields f = rules::FieldsOfRecord(record);
    if (const auto taught = rules::PortableNoteFor(portable, f.call))
        AppendException(p, taught->call.View(), taught->oblast);
    if (f.band < 1 || f.band > 6) return;
    ++s.BandTotals[f.band].Qsos;
    ++s.Total.Qsos;
    if (!IsRussianCall(f.call)) return;
    rules::PointTexts points{" -", "  ", "  ", "  "};
    std::string call(f.call);
    call.resize(10, ' ');
    std::string number(f.received);
    number.resize(5, ' ');
    if (!rules::ScoreLoggedQso(s, s.CallExceptions, call, number, f.band, points))
        NoteLoggedCall(p, call);
}

// The common case: only QSOs of other positions were appended to the fold, and none of this
// position's waits at the end of what was scored; they are scored on their own. False (nothing
// changed) when that is not the case.
bool ScoreAppended(Program& p) {
    auto& station = p.station;
    auto& fold = station.Fold;
    auto& scored = station.Scored;
    if (station.OwnWaiting > 0 || fold.changedFrom < station.FoldScored ||
        fold.periods.size() != station.FoldPeriodsScored || station.ScoredTrailing != 0 ||
        !station.PendingPeriods.empty() || (!scored.empty() && scored.front().key == kUnscored))
        return false;
    for (std::size_t i = station.FoldScored; i < fold.qsos.size(); ++i)
        if (fold.qsos[i].position == station.Position) return false;
    for (std::size_t i = station.FoldScored; i < fold.qsos.size(); ++i) {
        const rules::StationQso& q = fold.qsos[i];
        if (q.deleted) continue;
        ScoreOne(p, 0, q.record, q.portable);
        scored.push_back({rules::QsoKey(q.position, q.qsoId), q.record, 0, q.portable});
    }
    station.FoldScored = fold.qsos.size();
    fold.changedFrom = fold.qsos.size();
    return true;
}

std::string TrimmedCall(std::string_view record) {
    std::string call(rules::FieldsOfRecord(record).call);
    call.erase(call.find_last_not_of(' ') + 1);
    return call;
}

void Redraw(Program& p) {
    ShowBandTable(p);
    ShowRfZones(p);
    if (p.console.RightPane == 2) ShowOblasts(p);
}

}  // namespace

std::vector<ui::StationScoredQso> StationView(const Program& p, std::size_t* waiting,
                                              int* trailing) {
    const auto& station = p.station;
    const auto& log = p.log;
    std::unordered_map<std::string_view, std::size_t> own;
    own.reserve(log.QsoList.size());
    for (std::size_t i = 0; i < log.QsoList.size() && i < log.Ids.lines.size(); ++i)
        own.emplace(log.Ids.lines[i], i);
    std::vector<bool> placed(log.QsoList.size(), false);
    std::vector<ui::StationScoredQso> view;
    view.reserve(station.Fold.qsos.size() + 1);
    // The new periods begun since the last QSO placed go with the next one placed.
    int carried = 0;
    const auto place = [&](std::string key, const std::string& record,
                           const std::string& portable) {
        view.push_back({std::move(key), record, carried, portable});
        carried = 0;
    };
    const auto ownNote = [&](std::size_t i) {
        return i < log.Portable.lines.size() ? log.Portable.lines[i] : std::string();
    };
    const auto& periods = station.Fold.periods;
    std::size_t nextPeriod = 0;
    const auto periodsUpTo = [&](std::size_t index) {
        for (; nextPeriod < periods.size() && periods[nextPeriod] <= index; ++nextPeriod) ++carried;
    };
    for (std::size_t i = 0; i < station.Fold.qsos.size(); ++i) {
        periodsUpTo(i);
        const rules::StationQso& q = station.Fold.qsos[i];
        if (q.position != station.Position) {
            if (!q.deleted) place(rules::QsoKey(q.position, q.qsoId), q.record, q.portable);
            continue;
        }
        // This position's own QSOs are as its log has them, wherever the stream holds them.
        const auto found = own.find(q.qsoId);
        if (found == own.end() || placed[found->second]) continue;
        placed[found->second] = true;
        place(rules::QsoKey(q.position, q.qsoId), log.QsoList[found->second],
              ownNote(found->second));
    }
    periodsUpTo(station.Fold.qsos.size());
    // This position's QSOs and periods the stream does not hold yet follow, in its own order.
    const auto& pending = station.PendingPeriods;
    std::size_t nextPending = 0;
    if (waiting != nullptr) *waiting = 0;
    for (std::size_t i = 0; i < log.QsoList.size(); ++i) {
        if (placed[i]) continue;
        for (; nextPending < pending.size() && pending[nextPending].ownIndex <= i; ++nextPending)
            ++carried;
        if (waiting != nullptr) ++*waiting;
        const std::string& id = i < log.Ids.lines.size() ? log.Ids.lines[i] : std::string();
        place(rules::QsoKey(station.Position, id), log.QsoList[i], ownNote(i));
    }
    carried += static_cast<int>(pending.size() - nextPending);
    if (trailing != nullptr) *trailing = carried;
    return view;
}

bool ScoreStation(Program& p) {
    auto& station = p.station;
    auto& fold = station.Fold;
    if (ScoreAppended(p)) {
        Redraw(p);
        return true;
    }
    int trailing = 0;
    std::vector<ui::StationScoredQso> view = StationView(p, &station.OwnWaiting, &trailing);
    station.FoldScored = fold.qsos.size();
    station.FoldPeriodsScored = fold.periods.size();
    fold.changedFrom = fold.qsos.size();
    auto& scored = station.Scored;
    std::size_t same = 0;
    while (same < scored.size() && same < view.size() && scored[same].key == view[same].key &&
           scored[same].record == view[same].record && scored[same].periods == view[same].periods)
        ++same;
    // Something scored before has changed, or a period begun after the last QSO scored is not
    // where the stream put it: the whole merged log again.
    bool whole = same < scored.size();
    if (!whole && same == view.size()) {
        if (trailing == station.ScoredTrailing) return false;
        whole = trailing < station.ScoredTrailing;
    }
    if (!whole && same < view.size() && station.ScoredTrailing > view[same].periods) whole = true;
    std::size_t from = same;
    if (whole) {
        rules::FullReset(p.scoring);
        ++station.FullRescores;
        from = 0;
        rules::BeginReplay(p.scoring);
        for (const ui::StationScoredQso& q : view) ScoreOne(p, q.periods, q.record, q.portable);
        rules::EndReplay(p.scoring);
    } else {
        for (std::size_t i = from; i < view.size(); ++i)
            ScoreOne(p, view[i].periods, view[i].record, view[i].portable);
    }
    if (trailing > 0) rules::PeriodReset(p.scoring);
    station.ScoredTrailing = trailing;
    scored = std::move(view);
    station.OwnCalls.clear();
    for (const std::string& record : p.log.QsoList) station.OwnCalls.insert(TrimmedCall(record));
    Redraw(p);
    return true;
}

void NoteOwnQsoScored(Program& p, const std::string& id, const std::string& record) {
    auto& station = p.station;
    // Scored live after the periods begun since the last QSO scored.
    station.Scored.push_back(
        {rules::QsoKey(station.Position, id), record, station.ScoredTrailing, {}});
    station.ScoredTrailing = 0;
    ++station.OwnWaiting;
    station.OwnCalls.insert(TrimmedCall(record));
    station.ScoreDue = true;
}

void NoteOwnPeriodStarted(Program& p, const std::string& id) {
    auto& station = p.station;
    station.PendingPeriods.push_back({id, p.log.QsoList.size()});
    ++station.ScoredTrailing;
    station.ScoreDue = true;
}

void ScoreWholeLogNext(Program& p) {
    p.station.Scored.assign(1, {std::string(kUnscored), {}, 0, {}});
    p.station.ScoreDue = true;
}

}  // namespace kelp::scoring
