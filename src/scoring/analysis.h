#pragma once
// Call-sign analysis on the program's state: the oblast tables, Exceptions.lst, the call of the
// entry line and the exceptions learned by the portable rule.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/calls.h"
#include "ui/program.h"

namespace kelp::scoring {

// The pure rules, under the names the program has always used for them.
using rules::IsRussianCall;
using rules::kNoOblast;
using rules::kOblastUnknown;
using rules::OblastAt;
using rules::OblastCode;
using rules::ZoneOfOblast;

// Fills the state's OblastTable (ten 52-character rows) and OblastCodes from the fixed tables.
void BuildOblastTables(Program& p);
// Replaces CallExceptions by the entries of Exceptions.lst in the working directory: one call
// and its oblast number per line, "#" starts a comment line. A missing file gives no entries;
// bad lines are skipped; at most 25 entries are taken.
void LoadExceptions(Program& p);
std::uint8_t OblastOfCall(const Program& p, std::string_view call);
void PrefillZone(Program& p);
// OblastOfCall on CallField into CallOblast, then PrefillZone: what leaving the call field does.
void AnalyseCall(Program& p);
std::string ApplyPortableForm(Program& p, std::string_view call10, std::uint8_t oblast);
// The oblast of the first exception the call begins with.
std::optional<std::uint8_t> LookUpException(const Program& p, std::string_view call);
// Appends an exception, unless an equal one (the same call and oblast) is held already.
void AppendException(Program& p, std::string_view call, std::uint8_t oblast);
// Back to the entries of Exceptions.lst: what the portable rule learned is forgotten.
void ForgetLearnedExceptions(Program& p);

}  // namespace kelp::scoring
