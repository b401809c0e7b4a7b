#pragma once
// Loading the log of an earlier run: its QSO lines are replayed into memory and into the new
// log.
#include <string>
#include <string_view>
#include <vector>

#include "ui/program.h"

namespace kelp::log {

// Reads the ".bak" file, replays every QSO line in it and writes the new log (a fresh header
// and the replayed lines) under the log's own name in one atomic step.
void LoadLog(Program& p);

// The working values carried from one replayed line to the next.
struct ReplayState {
    std::string date;       // 11 characters; kept from the previous line that had one
    std::string newLog;     // the rebuilt log: header and the replayed lines
    std::string lastCall;   // the call of the last replayed QSO, padded to 10
    bool sentSeen = false;  // a line supplied a sent exchange
    // The portable notes of the earlier run, one per QSO line (Portable side file).
    std::vector<std::string> portableNotes;
    // The period marks of the earlier run, one per QSO line (Periods side file), and the times
    // the hour went back since the last replayed QSO.
    std::vector<std::string> periodMarks;
    int hoursBack = 0;
};

// Whether the text ends in a QSO line cut short by an interrupted write: no line end after it
// and fewer columns than the shortest QSO line. Such a line is no QSO.
bool HasTornLastLine(std::string_view text);

// Replays one line that passed the QSO-line test: counts, scores and records it and appends
// its rebuilt line to `state.newLog`. Lines too short after the time are dropped.
void ReplayLine(Program& p, std::string_view line, ReplayState& state);

}  // namespace kelp::log
