#pragma once
// The top layer's services for the loops below it (ui::TopLayer): this layer's clock tick and
// help pane and the quit question of the setup layer.
#include "ui/program.h"

namespace kelp::operating {

// Hands the services to the Program; ProgramMain does it first thing.
void AttachTopLayer(Program& p);

}  // namespace kelp::operating
