#pragma once
// The entry check, the band, the sent serial and exchange.

#include <string_view>

#include "ui/program.h"

namespace kelp::scoring {

bool CheckEntry(Program& p);
void StepBand(Program& p, int direction);
void StepSerial(Program& p, int step);
void EditSentExchange(Program& p);
// Writes `text` in the sent-number field of the status line, in `foreground`.
void ShowSentExchange(Program& p, std::string_view text, int foreground);
// Whether the QSO on the entry line has a serial to send and log; when the station hands out
// the serials and none can be had, says " NO NR " on the status line, beeps and returns false.
bool CheckSentSerial(Program& p);

}  // namespace kelp::scoring
