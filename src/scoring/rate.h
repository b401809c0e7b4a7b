#pragma once
// The rate of the log as it stands: after a QSO is deleted, restored or edited, the per-minute
// counters of the rate display are counted again from the QSO list, so the rate shows the QSOs
// that are in the log, not the ones that were logged. At a multi-operator station the other
// positions' QSOs of the merged log count too.
#include "ui/program.h"

namespace kelp::scoring {

// OPERATING mode (WRITELOG keeps no rate): the counters of the ten minutes up to the clock's
// minute from the QSOs of the list logged in them, and the rate of the ten minutes before the
// current one, as the display showed it at the start of this minute; drawn at once.
void RecountRate(Program& p);

}  // namespace kelp::scoring
