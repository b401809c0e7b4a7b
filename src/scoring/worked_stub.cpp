// Placeholder until this module is built: does nothing, so the program runs.
#include "scoring/worked.h"

namespace kelp::scoring {

bool FindWorked(const Program& p, std::string_view call10, std::size_t& position) { (void)p; (void)call10; position = 0; return false; }
void ScoreQso(Program& p) { (void)p; }
void ScoreReplayedQso(Program& p, std::string_view call10, std::string_view number5, int band) { (void)p; (void)call10; (void)number5; (void)band; }
void PeriodReset(Program& p, bool redraw) { (void)p; (void)redraw; }
void FullReset(Program& p) { (void)p; }
void ShowDupeInfo(Program& p) { (void)p; }
void CheckCall(Program& p) { (void)p; }
void SetFullPane(Program& p) { (void)p; }

}  // namespace kelp::scoring
