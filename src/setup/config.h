#pragma once
// The configuration file KELP.ini and the quit sequence.

#include <functional>
#include <string>

#include "ui/program.h"

namespace kelp::setup {

void ReadConfiguration(Program& p);
void WriteConfiguration(Program& p);
// What a confirmed quit does after the score table, given by the layer above: the text it
// returns is reported when the program has ended (empty: nothing to tell).
using AfterScoreTable = std::function<std::string(Program&)>;
// Returns only when the operator declines.
void ConfirmQuit(Program& p, const AfterScoreTable& afterScoreTable = {});

}  // namespace kelp::setup
