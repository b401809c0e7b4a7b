// Placeholder until this module is built.
#include "log/qso_line.h"

namespace kelp::log {

std::string BuildQsoLine(const QsoFields& f) { return std::string(f.call); }
std::string BuildQsoRecord(const QsoFields& f) { return std::string(f.call); }

}  // namespace kelp::log
