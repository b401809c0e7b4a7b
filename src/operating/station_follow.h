#pragma once
// The multi-operator station on the main screen: the link to the station's engine started, this
// position's changes published, the stream's events folded into the station's merged log, the
// worked table and the totals scored from it, and the mark on the top row: "NET n/m" (positions
// connected / positions of the station seen), "NET?" in yellow on red while the engine cannot
// be reached. Without a [station] section none of this does anything.
#include <string>

#include "ui/program.h"

namespace kelp::operating {

// Before the log is opened: the log's changes are to be followed.
void PrepareStation(Program& p);
// Once the log is open and the own call known: starts the link.
void StartStation(Program& p);
// Once per turn of the main loop, between keys: takes what arrived, publishes what the stream
// lacks when it is time, scores the merged log when it changed and redraws the mark.
void StationTick(Program& p);
// A change of this position's log, published as one event.
void PublishLogChange(Program& p, const ui::LogChange& change);
// A new period was just started at this position (Alt+P, Y to the NEW PERIOD question): it
// starts at every position, at its place in the stream.
void ShareNewPeriod(Program& p);
// The mark's text for the link state and the positions' bits.
std::string NetMarkText(bool up, unsigned connected, unsigned seen);

}  // namespace kelp::operating
