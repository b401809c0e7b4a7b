#pragma once
// The log file: its name, header, trailer and the band column reader.
#include <string>
#include <string_view>

#include "console/program.h"

namespace kelp::log {

// The own call cut to 8 characters, "/" as "-", then ".log".
std::string LogFileName(const Program& p);
// The same without ".log" (for ".bak" and ".old").
std::string LogBaseName(const Program& p);
// The header through "<START-OF-LOG>", CR LF line ends.
std::string LogHeaderText(const Program& p);
void WriteScoreTable(Program& p);
int BandOfText(std::string_view text);

}  // namespace kelp::log
