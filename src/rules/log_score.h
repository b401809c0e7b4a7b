#pragma once
// Scoring a whole log from its text, as the program scores a log it reads back at start-up:
// every QSO line in order, a new period wherever the hour goes back or the operator's period
// marks say (rules/periods.h), no portable rule and nothing learned but the notes it is given.
// The claimed score of an export and its summary come from here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/calls.h"
#include "rules/points_table.h"
#include "rules/worked.h"

namespace kelp::rules {

struct ScoredQso {
    std::size_t line = 0;  // 1-based line number in the log text
    std::string call;      // padded to 10, as logged
    int band = 1;          // 1..6
    int period = 1;        // the contest period: 1, then one more at every hour going back
    bool dupe = false;
    // As the log line shows them: " -" and blanks for a dupe, " 0" and blanks for a station
    // outside Russia, else the QSO points, "10", "50" and the oblast code of the awards won.
    PointTexts points;
};

struct LogScore {
    std::vector<ScoredQso> qsos;
    std::array<Totals, 7> bandTotals{};  // index 1..6
    Totals total;
    // The final score: the plain sum of the four point totals.
    std::int64_t Score() const;
};

// `qsoPoints` is the own zone's row of the points table (QsoPointsOfZone); `exceptions` the
// entries of Exceptions.lst, which decide the oblast of the calls they begin. Lines are cut to
// 78 characters; only lines that pass IsQsoLine and hold a call count as QSOs.
// `portableNotes` holds line n of the ".prt" side file for the n-th QSO: what the portable
// rule learned with it, learned again just before it is scored, as the program does.
// `periodMarks` holds the period mark of the n-th QSO (the ".per" side file's line n): the
// operator's decisions, merged from wherever they were taken.
LogScore ScoreLog(std::string_view logText, const QsoPointsRow& qsoPoints,
                  std::span<const CallException> exceptions = {},
                  std::span<const std::string> portableNotes = {},
                  std::span<const std::string> periodMarks = {});

}  // namespace kelp::rules
