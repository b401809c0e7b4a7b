// Placeholder until this module is built: does nothing, so the program runs.
#include "log/logging.h"

namespace kelp::log {

void LogQso(Program& p) { (void)p; }
std::string NormaliseNumber(std::string_view number) { return std::string(number); }

}  // namespace kelp::log
