#pragma once
// The multi-operator station's records: the merged log folded from the stream, the events this
// position has published and not yet seen come back, its event numbers, and the mark on the top
// row. Nothing here is used without a [station] section.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rules/station_fold.h"

namespace kelp::ui {

// One QSO of the log the worked table and the totals were scored from.
struct StationScoredQso {
    std::string key;  // rules::QsoKey
    std::string record;
    int periods = 0;  // how many new periods begin just before it
    // What the portable rule learned with it, learned again just before it is scored: the
    // record alone cannot tell the oblast a portable call got where it was logged.
    std::string portable;
};

// A new period this position started and the stream does not hold yet.
struct PendingPeriod {
    std::string id;        // the event's id
    std::size_t ownIndex;  // how many QSOs this position's log held when it was started
};

struct StationState {
    bool Active = false;
    int Position = 1;
    rules::StationFold Fold;
    // The last event number this position gave out, and the highest it may give out before it
    // keeps a higher one in "<base>.qev" (synced first), so no number is given twice, not even
    // after a crash.
    std::uint64_t LastEventNumber = 0;
    std::uint64_t NumberCeiling = 0;
    // Published in this run and not yet read back from the stream: event id -> QSO key.
    std::unordered_map<std::string, std::string> InFlight;
    // The log and the stream are to be compared, and what the stream lacks published (at the
    // start, after a reconnect or a rewind, or when an event of this position from an earlier
    // run came in). Done once the link is up, nothing is in flight and the stream was quiet.
    bool CompareDue = true;
    std::int64_t QuietSinceMs = 0;
    std::uint32_t Rewinds = 0;
    bool WasUp = false;
    // The QSOs the worked table, the marks and the totals were scored from, in order: the
    // stream's, then this position's QSOs the stream does not hold yet.
    std::vector<StationScoredQso> Scored;
    // How many of the fold's QSOs went into Scored, and how many of this position's QSOs wait
    // at its end for the stream: with none waiting, QSOs of others appended to the fold are
    // scored on their own, without looking at the rest.
    std::size_t FoldScored = 0;
    std::size_t OwnWaiting = 0;
    // How many of the fold's periods were scored, and how many new periods were begun after the
    // last QSO scored (the worked table already reset for them).
    std::size_t FoldPeriodsScored = 0;
    int ScoredTrailing = 0;
    // The new periods this position started that the stream does not hold yet, oldest first.
    std::vector<PendingPeriod> PendingPeriods;
    std::uint64_t FullRescores = 0;
    // The calls of this position's own log (trimmed), so the partial check can tell the calls
    // worked only at other positions.
    std::unordered_set<std::string> OwnCalls;  // how often the whole log was scored again
    bool ScoreDue = true;  // the merged log may have changed since it was scored
    // The ids of the refused events, each named once.
    std::vector<std::string> Refused;
    std::uint8_t SeenPositions = 0;  // bit p-1: position p was ever heard or in the stream
    std::string Mark;                // the mark drawn on the top row
    // The stream's copy beside the log: the last sequence that arrived, and whether the copy
    // holds every event up to it (not after a failed write).
    bool CopyWhole = false;
    std::uint64_t CopySequence = 0;
};

}  // namespace kelp::ui
