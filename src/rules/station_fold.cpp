/*
 * Folds a station's event stream into one list of QSOs. An event passes the repeat check, decoding
 * and the id check before it touches that list; then a period event notes a place between QSOs,
 * and any other event fills or changes the entry found by its key. Deleted QSOs are marked rather
 * than erased, so the indexes held in places and periods stay right.
 */
#include "rules/station_fold.h"

#include <algorithm>

namespace kelp::rules {

std::string QsoKey(int position, std::string_view qsoId) {
    std::string key = std::to_string(position);
    key += ':';
    key += qsoId;
    return key;
}

FoldOutcome ApplyStationEvent(StationFold& fold, const platform::StationEvent& event,
                              std::string& reason) {
    // Repeated and refused events count here too, so the sequence reached moves on past them.
    fold.lastSequence = std::max(fold.lastSequence, event.sequence);
    if (fold.applied.contains(event.id)) return FoldOutcome::Repeated;
    const auto decoded = link::DecodeQsoEvent(event.payload, fold.station, reason);
    if (!decoded) return FoldOutcome::Refused;
    const link::QsoEvent& e = *decoded;
    if (event.id != link::QsoEventId(e.position, e.number)) {
        reason = "sent as " + event.id.substr(0, 24);
        return FoldOutcome::Refused;
    }
    fold.applied.insert(event.id);
    auto& highest = fold.highest[static_cast<std::size_t>(e.position)];
    highest = std::max(highest, e.number);
    if (e.kind == link::QsoEventKind::Period) {
        // One new period after a QSO is enough: one sent again by a catch-up changes nothing.
        if (fold.periodsAfter.insert(QsoKey(e.position, e.qsoId)).second)
            fold.periods.push_back(fold.qsos.size());
        return FoldOutcome::Applied;
    }

    const std::string key = QsoKey(e.position, e.qsoId);
    const auto [place, added] = fold.places.try_emplace(key, fold.qsos.size());
    // The entry lands at the old size, the index just stored in places; its blank values are
    // overwritten below.
    if (added) fold.qsos.push_back({e.position, e.qsoId, {}, {}, {}, true, 0});
    StationQso& qso = fold.qsos[place->second];
    // Of two events of one QSO the later in the position's own sequence stands, whichever the
    // stream holds first.
    if (!added && e.number < qso.number) return FoldOutcome::Applied;
    qso.number = e.number;
    qso.record = e.record;
    qso.frequency = e.frequency;
    qso.portable = e.portable;
    qso.deleted = e.kind == link::QsoEventKind::Deleted;
    // With changedFrom at 5, an edit of entry 2 lowers it to 2.
    fold.changedFrom = std::min(fold.changedFrom, place->second);
    return FoldOutcome::Applied;
}

void ClearFold(StationFold& fold) {
    // Saved first because the assignment wipes everything; the applied ids must go too, or the
    // events read again would count as repeats.
    std::string station = std::move(fold.station);
    fold = StationFold{};
    fold.station = std::move(station);
}

const StationQso* FindStationQso(const StationFold& fold, std::string_view key) {
    const auto found = fold.places.find(std::string(key));
    return found == fold.places.end() ? nullptr : &fold.qsos[found->second];
}

}  // namespace kelp::rules
