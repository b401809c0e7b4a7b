#pragma once
// The QSO points table: the points of a QSO with each RF zone, for the own zone, from the text
// of Points.lst.
#include <array>
#include <cstdint>
#include <string_view>

namespace kelp::rules {

// Index 1..7: the points of a QSO with that zone (index 0 unused).
using QsoPointsRow = std::array<std::uint8_t, 8>;

// The row of an operator in zone 2, used until Points.lst gives the row of the own zone.
constexpr QsoPointsRow kBuiltInQsoPoints{0, 12, 11, 12, 13, 16, 19, 23};

// The row of own zone 1..7 from a Points.lst text: line `ownZone` holds up to 7 fields, each
// ended by a blank or the end of the line (two blanks in a row make an empty field, which still
// counts as a zone); each field's first two characters are its points when they are digits.
// Fields that are no number, and a text without that line, leave the built-in values.
QsoPointsRow QsoPointsOfZone(std::string_view pointsText, int ownZone);

}  // namespace kelp::rules
