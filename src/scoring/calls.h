#pragma once
// Call-sign analysis: Russian calls, oblast and zone, exceptions, the portable rule.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/program.h"

namespace kelp::scoring {

void BuildOblastTables(Program& p);
void LoadExceptions(Program& p);
bool IsRussianCall(std::string_view call);
std::uint8_t OblastOfCall(const Program& p, std::string_view call);
std::uint8_t ZoneOfOblast(int oblast);
void PrefillZone(Program& p);
// OblastOfCall on CallField into CallOblast, then PrefillZone: what leaving the call field does.
void AnalyseCall(Program& p);
std::string ApplyPortableForm(Program& p, std::string_view call10, std::uint8_t oblast);

}  // namespace kelp::scoring
