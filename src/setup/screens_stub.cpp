// Placeholder until this module is built: does nothing, so the program runs.
#include "setup/screens.h"

namespace kelp::setup {

void ShowBanner(Program& p) { (void)p; }
void ShowWelcome(Program& p) { (void)p; }
void StationScreen(Program& p) { p.setupScreens.SetupStep = 2; }
void EntryPowerScreen(Program& p) { p.setupScreens.SetupStep = 3; }
void NameScreen(Program& p) { p.setupScreens.SetupStep = 4; }
void EmailScreen(Program& p) { p.setupScreens.SetupStep = 5; }
void AddressScreen(Program& p) { p.setupScreens.SetupStep = 6; }
void LoggingScreen(Program& p) { p.setupScreens.SetupStep = 7; }
void CwPortScreen(Program& p) { p.setupScreens.SetupStep = 9; }

}  // namespace kelp::setup
