// Placeholder until this module is built: does nothing, so the program runs.
#include "log/log_file.h"

namespace kelp::log {

std::string LogFileName(const Program& p) { (void)p; return "NOCALL.log"; }
std::string LogBaseName(const Program& p) { (void)p; return "NOCALL"; }
std::string LogHeaderText(const Program& p) { (void)p; return {}; }
void WriteScoreTable(Program& p) { (void)p; }
int BandOfText(std::string_view text) { (void)text; return 1; }

}  // namespace kelp::log
