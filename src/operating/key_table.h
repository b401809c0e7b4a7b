#pragma once
// The key handler table of the plain keys: what each character does in the entry line.
#include "ui/program.h"

namespace kelp::operating {

void FillKeyHandlerTable(Program& p);

}  // namespace kelp::operating
