#pragma once
// The fixed main screen, the status line and the mode display with the keyer's area.
#include <string_view>

#include "ui/program.h"

namespace kelp::operating {

void DrawMainScreen(Program& p, std::string_view title, int loggingMode);
// The main screen with the mode, the band table and the status line; one serial back, so the
// first cycle's step shows the serial to send.
void DrawStatusLine(Program& p);
// The mode on the status line; in CW while OPERATING also the function-key bar, the sending
// style, the sender label and the speed, else half-baud off.
void ShowMode(Program& p, int mode);

}  // namespace kelp::operating
