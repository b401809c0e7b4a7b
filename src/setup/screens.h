#pragma once
// The banner, the welcome note and the setup screens.

#include "ui/program.h"

namespace kelp::setup {

void ShowBanner(Program& p);
void ShowWelcome(Program& p);
void StationScreen(Program& p);
void EntryPowerScreen(Program& p);
void NameScreen(Program& p);
void EmailScreen(Program& p);
void AddressScreen(Program& p);
void LoggingScreen(Program& p);
void CwPortScreen(Program& p);
// CategoryText and PowerText from the stored Category and Power: the Entry screen sets them,
// and a setup ended by the previous-setup shortcut takes them so the log header keeps its
// entry line.
void FillEntryTexts(Program& p);

}  // namespace kelp::setup
