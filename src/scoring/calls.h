#pragma once
// Call-sign analysis: Russian calls, oblast and zone, exceptions, the portable rule.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/program.h"

namespace kelp::scoring {

// Oblast numbers: 1..89 an oblast, 0 a blank cell of the table, 90 not determined.
constexpr std::uint8_t kNoOblast = 0;
constexpr std::uint8_t kOblastUnknown = 90;
// The exceptions list holds the entries of Exceptions.lst (at most 25 are read) and, behind
// them, the ones the portable rule learned (as many as there are).
constexpr std::size_t kMaxFileExceptions = 25;

// Fills the state's OblastTable (ten 52-character rows) and OblastCodes from the fixed tables.
void BuildOblastTables(Program& p);
// Replaces CallExceptions by the entries of Exceptions.lst in the working directory: one call
// and its oblast number per line, "#" starts a comment line. A missing file gives no entries;
// bad lines are skipped; at most 25 entries are taken.
void LoadExceptions(Program& p);
bool IsRussianCall(std::string_view call);
std::uint8_t OblastOfCall(const Program& p, std::string_view call);
std::uint8_t ZoneOfOblast(int oblast);
void PrefillZone(Program& p);
// OblastOfCall on CallField into CallOblast, then PrefillZone: what leaving the call field does.
void AnalyseCall(Program& p);
std::string ApplyPortableForm(Program& p, std::string_view call10, std::uint8_t oblast);

// The cell of the oblast table at a call-area digit and a letter: 0 for a blank cell or when
// the digit or the letter is out of range.
std::uint8_t OblastAt(char digit, char letter);
// The two-character code of an oblast 1..89; two blanks for anything else.
std::string_view OblastCode(int oblast);
// The oblast of the first exception the call begins with.
std::optional<std::uint8_t> LookUpException(const Program& p, std::string_view call);
// Appends an exception, unless an equal one (the same call and oblast) is held already.
void AppendException(Program& p, std::string_view call, std::uint8_t oblast);
// Back to the entries of Exceptions.lst: what the portable rule learned is forgotten.
void ForgetLearnedExceptions(Program& p);

}  // namespace kelp::scoring
