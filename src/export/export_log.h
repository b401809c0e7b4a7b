#pragma once
// The log as the exports see it: the header's values and one record per QSO line, in time
// order, read from the log's text (and the frequency side file's, when there is one).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/calls.h"
#include "rules/points_table.h"
#include "rules/worked.h"

namespace kelp::exports {

// What the QSOs are scored with: the own zone's row of the points table, the exceptions, and
// what the portable rule learned with each QSO (the ".prt" side file's lines) and the
// operator's period decisions (the ".per" side file's lines).
struct ScoringTables {
    rules::QsoPointsRow points = rules::kBuiltInQsoPoints;
    rules::CallExceptions exceptions;
    std::vector<std::string> portableNotes;
    std::vector<std::string> periodMarks;
};

struct ExportHeader {
    std::string contest;               // "Contest  : " (the contest title)
    std::string station;               // "Station  : " (the whole own call)
    std::string category, power;       // "Entry    : " split into the category and the power
    std::string name, email;           // "Name     : ", "E-mail   : "
    std::vector<std::string> address;  // one per "Address  : " line
    std::string club, comments;        // "Club     :", "Comments :" when filled by hand
};

struct ExportQso {
    std::size_t line = 0;          // 1-based line number in the log
    int period = 1;                // as the replay gives it: the hours and the period marks
    int band = 1;                  // 1..6
    int mode = 1;                  // 1 CW, 2 SB
    std::string date;              // yyyy-mm-dd
    std::string time;              // hhmm
    std::string call;              // as logged, no blanks
    std::string sent;              // the sent exchange as logged, no blanks ("2001")
    std::string received;          // the received exchange as logged, no blanks ("3005", "?")
    std::int64_t frequencyHz = 0;  // from the side file; 0: not known
    // The awards of the QSO as the scoring gives them: QSO points ("12", " 0", " -"), "10",
    // "50" and the oblast code, or blanks; and their sum.
    std::array<std::string, 4> points;
    int points_sum = 0;       // the sum of the four awards
    std::int64_t minute = 0;  // minutes since 1970-01-01, for gaps across days and months
    // The position (1..8) of a multi-operator station that logged the QSO, in a merged log;
    // 0 in the log of one position, which is every log read here.
    int position = 0;
    int Points() const { return points_sum; }
    std::int64_t Minute() const { return minute; }
};

struct ExportLog {
    ExportHeader header;
    std::vector<ExportQso> qsos;  // in time order (stable)
    bool reordered = false;       // the log's own order was not the time order
    bool tornLine = false;        // the last line, cut short by a write, was left out
    std::int64_t score = 0;       // the final score
    bool merged = false;          // a multi-operator station's merged log (ExportQso::position)
};

// Reads the log's text as the program reads it back, and scores it with `tables` as the
// program scores a log it reads back. `frequencies` is the text of the frequency side file,
// empty when there is none. On a problem, `problem` names the line ("line 23: no date") and the
// result is empty.
ExportLog ReadExportLog(std::string_view logText, std::string_view frequencies,
                        const ScoringTables& tables, std::string& problem);

// The points of a QSO's four awards: the QSO points as written, 10, 50, and 50 for an
// oblast code.
int PointsOfAwards(const rules::PointTexts& points);

// "FEB.02.2002" as "2002-02-02" and its day number; empty when it is no valid date.
std::string IsoDate(std::string_view date, int& dayNumber);

// The own zone 1..7 of a log: the first character of its first sent exchange; 2 without one.
int OwnZoneOfLog(std::string_view logText);

// The whole exchange split in the zone character and the serial, when it splits: a digit and
// one to four digits behind it.
bool SplitExchange(std::string_view exchange, char& zone, std::string& serial);

}  // namespace kelp::exports
