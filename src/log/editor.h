#pragma once
// The log editor and the list of the last QSOs.

#include "ui/program.h"

namespace kelp::log {

void EditLog(Program& p);
void ShowRecentQsos(Program& p);

}  // namespace kelp::log
