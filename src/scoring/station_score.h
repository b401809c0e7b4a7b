#pragma once
// The station's worked table, marks and totals: scored from the merged log (the stream's QSOs
// in the stream's order, this position's own from its log, then this position's QSOs the stream
// does not hold yet), so a call worked at any position is a dupe at every position and every
// position shows the same totals once all events have arrived.
#include <cstddef>
#include <string>
#include <vector>

#include "ui/program.h"

namespace kelp::scoring {

// The merged log as this position sees it now, each QSO with the new periods begun just before
// it; `waiting` (when given) counts this position's QSOs at its end that the stream does not
// hold yet, `trailing` the new periods begun after its last QSO.
std::vector<ui::StationScoredQso> StationView(const Program& p, std::size_t* waiting = nullptr,
                                              int* trailing = nullptr);

// A new period was just started at this position (the worked table reset live): it waits for
// the stream as `id`, begun after this position's QSOs of now.
void NoteOwnPeriodStarted(Program& p, const std::string& id);

// Brings the worked table, the marks and the totals up to the merged log: when what was scored
// is the start of it, only the QSOs behind are scored; otherwise (an edit, a delete, an arrival
// before this position's own waiting QSOs) everything is scored again. Redraws the band table,
// the zones and the oblasts when anything changed; returns whether it did.
bool ScoreStation(Program& p);

// A QSO of this position was just logged and scored live: it is the last scored, waiting for
// the stream.
void NoteOwnQsoScored(Program& p, const std::string& id, const std::string& record);

// What was scored is to match nothing: the next ScoreStation scores the whole merged log (at
// the start, after a rewind of the stream, after this position's own log was scored again).
void ScoreWholeLogNext(Program& p);

}  // namespace kelp::scoring
