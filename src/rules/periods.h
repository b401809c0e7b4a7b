#pragma once
// The contest periods of a log. Read from the hours alone, a new period begins wherever the
// hour goes back; the operator's own decisions (Alt+P answered Y, the NEW PERIOD question
// answered N when the hour went back) are kept one per QSO, as plain marks: every reading of
// the log (the start-up replay, a rewrite, the exports) passes its QSO's mark here.
#include <string>
#include <string_view>

namespace kelp::rules {

// The marks: "" where the hours give what was decided, kNewPeriodMark where a new period
// begins at this QSO whatever the hours say, kSamePeriodMark where no period begins at it
// though the hour went back. Any other text counts as "".
inline constexpr std::string_view kNewPeriodMark = "NEW";
inline constexpr std::string_view kSamePeriodMark = "SAME";

// How many new periods begin just before a QSO: `hoursBack` counts the times the hour went
// back since the QSO before it (lines that are no QSO included), `mark` is the QSO's mark.
int PeriodsBefore(std::string_view mark, int hoursBack);

// The mark to keep with a QSO being logged: whether a new period was started since the QSO
// before it, and whether its hour is lower than that QSO's. Empty where the hours alone give
// the same reading, so a log whose periods follow the hours has no marks at all.
std::string PeriodMark(bool periodStarted, bool hourWentBack);

}  // namespace kelp::rules
