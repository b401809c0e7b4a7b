#pragma once
// The station's merged log as a fold of its stream: every position's events applied in the
// stream's order, each event id at most once, so an event delivered twice, at any distance, or
// one that comes after a later one of the same QSO was applied, changes nothing it should not.
// A QSO keeps the place of the first event that named it: an edit changes it in place, a delete
// leaves its place empty and an undelete fills the same place again.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "link/station_event.h"
#include "platform/station.h"

namespace kelp::rules {

struct StationQso {
    int position = 1;
    std::string qsoId;
    std::string record;
    std::string frequency;
    std::string portable;  // what the portable rule learned with it, or empty
    bool deleted = false;
    std::uint64_t number = 0;  // the event number that last changed it
};

struct StationFold {
    std::string station;           // the station's name; events of another are refused
    std::vector<StationQso> qsos;  // in the stream's order of the first event of each QSO
    // The new periods the positions started, in the stream's order: each one's place is the
    // number of QSOs of `qsos` before it (so the values never go down).
    std::vector<std::size_t> periods;
    // The QSO key each period event names as the position's last QSO before it.
    std::unordered_set<std::string> periodsAfter;
    std::unordered_map<std::string, std::size_t> places;  // QsoKey -> index in qsos
    std::unordered_set<std::string> applied;              // the event ids applied
    std::uint64_t lastSequence = 0;
    // The highest event number seen from each position (index 1..8).
    std::array<std::uint64_t, platform::kStationMaxPositions + 1> highest{};
    // QSOs before this index are as they were when the caller last cleared `changedFrom`
    // (set it to qsos.size() once it has taken the changes).
    std::size_t changedFrom = 0;
};

// The key of a QSO in the fold: its position and its id.
std::string QsoKey(int position, std::string_view qsoId);

enum class FoldOutcome { Applied, Repeated, Refused };

// Applies one event of the stream. A refused one (malformed, another station's, a message id
// that is not the event's own name) changes nothing and `reason` says why.
FoldOutcome ApplyStationEvent(StationFold& fold, const platform::StationEvent& event,
                              std::string& reason);

// The fold back to nothing but its station's name (the stream is read again from its start).
void ClearFold(StationFold& fold);

// The QSO of `key`, or null.
const StationQso* FindStationQso(const StationFold& fold, std::string_view key);

}  // namespace kelp::rules
