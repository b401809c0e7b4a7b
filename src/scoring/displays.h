#pragma once
// The score displays: RF zones, band table, oblast list, rate, band changes.

#include "ui/program.h"

namespace kelp::scoring {

void ShowRfZones(Program& p);
void ShowBandTable(Program& p);
// The oblast list, or the band map while it stands in its place.
void ShowOblasts(Program& p);
void ShowRate(Program& p);
void ShowBandChanges(Program& p);

}  // namespace kelp::scoring
