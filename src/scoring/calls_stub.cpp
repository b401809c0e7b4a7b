// Placeholder until this module is built: does nothing, so the program runs.
#include "scoring/calls.h"

namespace kelp::scoring {

void BuildOblastTables(Program& p) { (void)p; }
void LoadExceptions(Program& p) { (void)p; }
bool IsRussianCall(std::string_view call) { (void)call; return false; }
std::uint8_t OblastOfCall(const Program& p, std::string_view call) { (void)p; (void)call; return 90; }
std::uint8_t ZoneOfOblast(int oblast) { (void)oblast; return 2; }
void PrefillZone(Program& p) { (void)p; }
void AnalyseCall(Program& p) { (void)p; }
std::string ApplyPortableForm(Program& p, std::string_view call10, std::uint8_t oblast) { (void)p; (void)oblast; return std::string(call10); }

}  // namespace kelp::scoring
