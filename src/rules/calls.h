#pragma once
// Call-sign analysis: Russian calls, oblast and zone, exceptions, the portable rule.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bounded_text.h"

namespace kelp::rules {

// Oblast numbers: 1..89 an oblast, 0 a blank cell of the table, 90 not determined.
constexpr std::uint8_t kNoOblast = 0;
constexpr std::uint8_t kOblastUnknown = 90;
// The exceptions list holds every entry of Exceptions.lst and, behind them, the ones the
// portable rule learned; neither has a ceiling, so no station's entry is ever dropped.

// A call (or the beginning of calls) whose oblast is known in advance or was learned.
struct CallException {
    BoundedText<10> call;
    std::uint8_t oblast = 0;
};
using CallExceptions = std::vector<CallException>;

// Row `digit` 0..9 of the oblast table as text: 26 two-character cells, A..Z, blanks for none.
std::string OblastTableRow(int digit);
// The entries of an Exceptions.lst text: one call and its oblast number per line, "#" starts a
// comment line; bad lines are skipped; at most 25 entries are taken.
CallExceptions ParseExceptions(std::string_view text);

bool IsRussianCall(std::string_view call);
std::uint8_t OblastOfCall(std::span<const CallException> exceptions, std::string_view call);
std::uint8_t ZoneOfOblast(int oblast);
// The portable rule: the call as it is logged; a shortened call is learned into `exceptions`.
std::string ApplyPortableForm(CallExceptions& exceptions, std::string_view call10,
                              std::uint8_t oblast);

// The cell of the oblast table at a call-area digit and a letter: 0 for a blank cell or when
// the digit or the letter is out of range.
std::uint8_t OblastAt(char digit, char letter);
// The two-character code of an oblast 1..89; two blanks for anything else.
std::string_view OblastCode(int oblast);
// The oblast of the first exception the call begins with.
std::optional<std::uint8_t> LookUpException(std::span<const CallException> exceptions,
                                            std::string_view call);
// Appends an exception, unless an equal one (the same call and oblast) is held already.
void AppendException(CallExceptions& exceptions, std::string_view call, std::uint8_t oblast);
// A note of what the portable rule learned with a QSO, "<cut call> <oblast>" (the ".prt" side
// file's line), read for the QSO with `call`: the entry to learn, when the note is well formed
// and is that QSO's own (its cut call is the QSO's call); nothing otherwise.
std::optional<CallException> PortableNoteFor(std::string_view note, std::string_view call);

}  // namespace kelp::rules
