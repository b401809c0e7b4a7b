#pragma once
// The score displays: RF zones, band table, oblast list, rate, band changes.

#include "ui/program.h"

namespace kelp::scoring {

void ShowRfZones(Program& p);
void ShowBandTable(Program& p);
// The oblast list, or the band map while it stands in its place.
void ShowOblasts(Program& p);
// At a new minute: the rate of the ten minutes before it, then the new minute's counter is
// cleared; drawn.
void ShowRate(Program& p);
// The rate as it stands, drawn (the clock's redraw within a minute).
void DrawRate(Program& p);
void ShowBandChanges(Program& p);

}  // namespace kelp::scoring
