#pragma once
// Logging one QSO: the QSO line, the QSO list record, the counters.
#include <string>
#include <string_view>

#include "ui/program.h"

namespace kelp::log {

void LogQso(Program& p);
std::string NormaliseNumber(std::string_view number);

}  // namespace kelp::log
