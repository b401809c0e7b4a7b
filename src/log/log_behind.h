#pragma once
// The log file kept up with the QSO list. A QSO whose line could not be written stays counted
// and listed; the file is written again at each later QSO and each clock second until it holds
// every QSO, and until then a marker on the log frame says how many it lacks.
#include "ui/program.h"

namespace kelp::log {

// Makes the file hold every QSO of the list: appends the lines it lacks (all or nothing), or
// writes the whole log when it is gone from its name. Returns 0 or the error; the marker is
// redrawn either way.
int CatchUp(Program& p);
// CatchUp at most once per second of the clock, while the file is behind.
void RetryEachSecond(Program& p);
// The alarm and "LOG NOT WRITTEN" with the reason on the message row, until a key is pressed
// or the file has caught up (it is tried again each second meanwhile).
void TellWriteFailure(Program& p, int error);
// Before the program ends: CatchUp, and when QSOs are still missing TellWriteFailure. False
// while the file lacks QSOs, so the caller can stay rather than end with QSOs only in memory.
bool CatchUpOrTell(Program& p);
// "LOG BEHIND: n QSO" in white on red on the top line of the log frame while the file lacks
// QSOs, the plain frame line otherwise.
void ShowLogBehind(Program& p);

}  // namespace kelp::log
