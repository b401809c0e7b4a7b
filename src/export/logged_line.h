#pragma once
// A QSO line of the log read back field by field, the way the start-up replay reads it.
#include <string>
#include <string_view>

namespace kelp::exports {

// The QSO-line test: longer than 55 characters, the first ":" beyond column 20, no "score".
bool IsQsoLine(std::string_view line);

// Each field runs up to the next blank, and the blanks and tabs behind it are skipped.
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

}  // namespace kelp::exports
