#pragma once
// The worked table, dupes and the scoring of a QSO.
#include <cstddef>
#include <string_view>

#include "rules/worked.h"
#include "ui/program.h"

namespace kelp::scoring {

// The rules' records, under the names the program has always used for them.
using rules::Totals;
using rules::WorkedRecord;

// position is 0-based: the record found, or where the call would be inserted.
bool FindWorked(const Program& p, std::string_view call10, std::size_t& position);
void ScoreQso(Program& p);
// The scoring of a QSO replayed from the log or rewritten: no portable rule, no redraw;
// fills the log's PointTexts and IsDupe. The caller has counted the QSO and set the texts.
void ScoreReplayedQso(Program& p, std::string_view call10, std::string_view number5, int band);
void PeriodReset(Program& p, bool redraw);
void FullReset(Program& p);
void ShowDupeInfo(Program& p);
void CheckCall(Program& p);
// The partial-check list back to its full size (first row 2, last index 33, 17 rows).
void SetFullPane(Program& p);

}  // namespace kelp::scoring
