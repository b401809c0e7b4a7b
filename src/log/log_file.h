#pragma once
// The log file: its name, header and trailer.
#include <string>
#include <string_view>

#include "ui/program.h"

namespace kelp::log {

// The own call cut to 8 characters, "/" as "-", then ".log".
std::string LogFileName(const Program& p);
// The same without ".log" (for ".bak" and ".old").
std::string LogBaseName(const Program& p);
// The base name of the log of `call`: its first 8 characters, "/" as "-".
std::string LogBaseNameOfCall(std::string_view call);
// The header through "<START-OF-LOG>", CR LF line ends.
std::string LogHeaderText(const Program& p);
// The whole log as the QSO list holds it: the header, then one line per record with the
// record's own points, stamped with the current year. No rescoring.
std::string LogTextFromList(const Program& p);
// Appends the trailer (end marker, score table, end-of-file marker) with one synced append. A
// log that lacks QSOs is first made whole from the QSO list. An I/O error ends the program with
// a report naming the file.
void WriteScoreTable(Program& p);

}  // namespace kelp::log
