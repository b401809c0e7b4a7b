#include "scoring/station_score.h"

#include <string_view>
#include <unordered_map>

#include "rules/qso_line.h"
#include "scoring/analysis.h"
#include "scoring/displays.h"
#include "scoring/partial_check.h"

namespace kelp::scoring {

namespace {

// The first key of what was scored when nothing matches it any more (see ScoreAllAgain).
constexpr std::string_view kUnscored = "\x01";

// A new period starts in the merged log where the time passes from the afternoon into the
// morning (12..23 to 00..11): positions' QSOs interleave in the stream, so an hour one lower
// than the QSO before is the usual case there, not a midnight.
bool PeriodStartsBetween(std::string_view before, std::string_view record) {
    if (before.empty()) return false;
    const int was = rules::HourValue(rules::FieldsOfRecord(before).hour);
    const int now = rules::HourValue(rules::FieldsOfRecord(record).hour);
    return was >= 12 && now < 12;
}

void ScoreOne(Program& p, std::string_view before, std::string_view record) {
    auto& s = p.scoring;
    if (PeriodStartsBetween(before, record)) rules::PeriodReset(s);
    const rules::QsoFields f = rules::FieldsOfRecord(record);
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
        (!scored.empty() && scored.front().key == kUnscored))
        return false;
    for (std::size_t i = station.FoldScored; i < fold.qsos.size(); ++i)
        if (fold.qsos[i].position == station.Position) return false;
    for (std::size_t i = station.FoldScored; i < fold.qsos.size(); ++i) {
        const rules::StationQso& q = fold.qsos[i];
        if (q.deleted) continue;
        ScoreOne(p, scored.empty() ? std::string_view() : std::string_view(scored.back().record),
                 q.record);
        scored.push_back({rules::QsoKey(q.position, q.qsoId), q.record});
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

std::vector<ui::StationScoredQso> StationView(const Program& p, std::size_t* waiting) {
    const auto& station = p.station;
    const auto& log = p.log;
    std::unordered_map<std::string_view, std::size_t> own;
    own.reserve(log.QsoList.size());
    for (std::size_t i = 0; i < log.QsoList.size() && i < log.Ids.lines.size(); ++i)
        own.emplace(log.Ids.lines[i], i);
    std::vector<bool> placed(log.QsoList.size(), false);
    std::vector<ui::StationScoredQso> view;
    view.reserve(station.Fold.qsos.size() + 1);
    for (const rules::StationQso& q : station.Fold.qsos) {
        if (q.position != station.Position) {
            if (!q.deleted) view.push_back({rules::QsoKey(q.position, q.qsoId), q.record});
            continue;
        }
        // This position's own QSOs are as its log has them, wherever the stream holds them.
        const auto found = own.find(q.qsoId);
        if (found == own.end() || placed[found->second]) continue;
        placed[found->second] = true;
        view.push_back({rules::QsoKey(q.position, q.qsoId), log.QsoList[found->second]});
    }
    if (waiting != nullptr) *waiting = 0;
    for (std::size_t i = 0; i < log.QsoList.size(); ++i) {
        if (placed[i]) continue;
        if (waiting != nullptr) ++*waiting;
        const std::string& id = i < log.Ids.lines.size() ? log.Ids.lines[i] : std::string();
        view.push_back({rules::QsoKey(station.Position, id), log.QsoList[i]});
    }
    return view;
}

bool ScoreStation(Program& p) {
    auto& station = p.station;
    auto& fold = station.Fold;
    if (ScoreAppended(p)) {
        Redraw(p);
        return true;
    }
    std::vector<ui::StationScoredQso> view = StationView(p, &station.OwnWaiting);
    station.FoldScored = fold.qsos.size();
    fold.changedFrom = fold.qsos.size();
    auto& scored = station.Scored;
    std::size_t same = 0;
    while (same < scored.size() && same < view.size() && scored[same].key == view[same].key &&
           scored[same].record == view[same].record)
        ++same;
    if (same == scored.size() && same == view.size()) return false;
    std::size_t from = same;
    if (same < scored.size()) {
        // Something scored before has changed: the whole merged log again.
        rules::FullReset(p.scoring);
        ++station.FullRescores;
        from = 0;
        rules::BeginReplay(p.scoring);
        for (std::size_t i = 0; i < view.size(); ++i)
            ScoreOne(p, i > 0 ? std::string_view(view[i - 1].record) : std::string_view(),
                     view[i].record);
        rules::EndReplay(p.scoring);
    } else {
        for (std::size_t i = from; i < view.size(); ++i)
            ScoreOne(p, i > 0 ? std::string_view(view[i - 1].record) : std::string_view(),
                     view[i].record);
    }
    scored = std::move(view);
    station.OwnCalls.clear();
    for (const std::string& record : p.log.QsoList) station.OwnCalls.insert(TrimmedCall(record));
    Redraw(p);
    return true;
}

void NoteOwnQsoScored(Program& p, const std::string& id, const std::string& record) {
    auto& station = p.station;
    station.Scored.push_back({rules::QsoKey(station.Position, id), record});
    ++station.OwnWaiting;
    station.OwnCalls.insert(TrimmedCall(record));
    station.ScoreDue = true;
}

void ScoreWholeLogNext(Program& p) {
    p.station.Scored.assign(1, {std::string(kUnscored), {}});
    p.station.ScoreDue = true;
}

}  // namespace kelp::scoring
