/*
 * Cuts the four point texts out of a QSO line at fixed columns, once the width of the QSO points
 * has told where the other three begin.
 */
#include "export/logged_points.h"

namespace kelp::exports {

namespace {

// Blanks stand in past the line's end, so the result has exactly `length` characters and qso[0]
// and qso[1] can be read without a check.
std::string At(std::string_view line, std::size_t start, std::size_t length) {
    if (start >= line.size()) return std::string(length, ' ');
    std::string text(line.substr(start, length));
    text.resize(length, ' ');
    return text;
}

}  // namespace

//          1         2         3         4         5         6         7
// 12345678901234567890123456789012345678901234567890123456789012345678901
// FEB.02.2002  14   CW  12:34  UA3ABC     2001   3005      12  10  50  MA
std::array<std::string, 4> LoggedPoints(std::string_view line) {
    const std::string qso = At(line, 57, 2);
    const bool oneDigit = qso[0] >= '0' && qso[0] <= '9' && qso[1] == ' ';
    // With "12" the other texts start at offsets 61, 65 and 69; with "5 " at 60, 64 and 68.
    const std::size_t qra = oneDigit ? 60 : 61;
    return {oneDigit ? qso.substr(0, 1) : qso, At(line, qra, 2), At(line, qra + 4, 2),
            At(line, qra + 8, 2)};
}

}  // namespace kelp::exports
