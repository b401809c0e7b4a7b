#pragma once
// The station's stream kept beside the log, "<base>.stn": one line per event as it arrived,
//
//   <sequence> <id> <payload>
//
// appended each turn of the main loop with what arrived, and written anew when the stream is
// read again from its start (a new run, or the engine lost its last writes). It is a copy the
// engine can always give again, so it is appended without a sync: the key path never waits for
// the disk on its account. The station's exports read it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/station.h"
#include "ui/program.h"

namespace kelp::log {

std::string StationCopyName(const Program& p);

// Keeps the events that arrived in this turn, in the order they arrived. A write that fails
// removes the copy until the stream is read again from its start (the next run, a rewind).
void KeepStationCopy(Program& p, const std::vector<platform::StationEvent>& arrived);

// The copy's line of an event; bytes that cannot stand in a line become '?' (the event's
// decoder refuses such an event in any case).
std::string StationCopyLine(const platform::StationEvent& event);

// The events of a copy's text, in order; a line that is no event (one cut short by a crash)
// is left out.
std::vector<platform::StationEvent> ReadStationCopy(std::string_view text);

}  // namespace kelp::log
