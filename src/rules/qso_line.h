#pragma once
// The QSO line of the log file and the QSO list record, built from one field table each, so
// logging, loading and rewriting write the same layout.
#include <array>
#include <string>
#include <string_view>

#include "platform/bounded_text.h"

namespace kelp::rules {

struct QsoFields {
    std::string_view date;      // the log line: 11 characters "FEB.02.2002"; the record: 6
    int band = 1;               // 1..6
    std::string_view mode;      // two characters, "CW" or "SB"
    std::string_view hour;      // two characters
    std::string_view minute;    // two characters
    std::string_view call;      // padded to 10
    std::string_view sent;      // padded to 5
    std::string_view received;  // padded to 5
    const std::array<BoundedText<2>, 4>* points = nullptr;  // QSO, QRA, zone, oblast texts
};

// The log file's QSO line (without line end), cut to 78 characters.
std::string BuildQsoLine(const QsoFields& f);
// The QSO list record (53 characters, 52 with a one-digit QSO points text).
std::string BuildQsoRecord(const QsoFields& f);

// The fields of a QSO list record, read at its fixed columns (views into `record`; missing
// characters give shorter views). The band comes from the band text through BandOfText; the
// mode is the record's own two characters; `points` is left unset.
QsoFields FieldsOfRecord(std::string_view record);
// The record's four award texts (a one-digit QSO points text is one character long).
std::array<BoundedText<2>, 4> PointsOfRecord(std::string_view record);
// The record's first 41 characters (band, mode and the rest as they stand) with new points.
std::string RecordWithPoints(std::string_view record, const std::array<BoundedText<2>, 4>& points);
// The log line of a record as it stands, with its own points, stamped with `year`.
std::string LineOfRecord(std::string_view record, std::string_view year);

// The QSO-line test: longer than 55 characters, the first ":" beyond column 20, no "score".
bool IsQsoLine(std::string_view line);

// A QSO line of the log read back the way the start-up replay reads it: each field runs up to
// the next blank, and the blanks and tabs behind it are skipped.
struct LoggedQso {
    // The line's rest from its first field, cut or padded to 11, when that field begins with a
    // letter A..S; empty otherwise (the date of the previous line then holds).
    std::string date;
    int band = 1;  // BandOfText of the band field
    int mode = 1;  // 2 when the mode field begins with "S", else 1
    // The time, when at least five characters are left there: "HH" and "MM" of "HH:MM".
    bool hasTime = false;
    std::string_view hour, minute;
    // False when fewer than twelve characters follow the time: the line is no QSO then.
    bool complete = false;
    std::string call;       // up to the first blank, at most 10 characters, padded to 10
    std::string_view sent;  // at most 5 characters
    std::string number;     // padded to 5; a "?" in its fourth place becomes a blank
};
// Views in the result point into `line`.
LoggedQso ReadQsoLine(std::string_view line);

// The number in an hour text (leading blanks skipped); 0 when it is not a number.
int HourValue(std::string_view text);

}  // namespace kelp::rules
