#pragma once
// The program entry, the start-up sequence and the endless QSO cycle.
#include "ui/program.h"

namespace kelp::operating {

// Never returns: ends only through ProgramExit. The caller has put Options.ini into
// `p.options` (main reads it once, before it makes the devices from it).
[[noreturn]] void ProgramMain(Program& p);
void InitialiseProgram(Program& p);
void CheckMemory(Program& p);
void RunSetup(Program& p);
void RunQsoCycle(Program& p);
void StartCycle(Program& p);

}  // namespace kelp::operating
