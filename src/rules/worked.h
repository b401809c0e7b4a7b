#pragma once
// The worked table, the dupe test and the awards of one QSO, as pure rules over the tables
// they read and change.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/bounded_text.h"
#include "rules/calls.h"

namespace kelp::rules {

// Positions 1-10 call, 11-16 band marks, 17 QRA mark, 18 known mark.
using WorkedRecord = std::array<char, 18>;

struct Totals {
    std::int32_t Qsos = 0, QsoPoints = 0, QraPoints = 0, ZonePoints = 0, OblastPoints = 0;
};

// The four award texts of one QSO: QSO points, QRA points, zone points, oblast code.
using PointTexts = std::array<BoundedText<2>, 4>;

// Everything the scoring of a QSO reads and changes.
struct WorkedState {
    std::array<std::uint8_t, 8> QsoPoints{0, 12, 11, 12, 13, 16, 19, 23};  // index 1..7
    std::vector<WorkedRecord> WorkedTable;                                 // sorted by record text
    std::array<std::array<std::uint8_t, 8>, 7> ZoneWorked{};               // [band 1..6][zone 1..7]
    std::array<std::uint8_t, 90> OblastWorked{};                           // index 1..89
    std::array<Totals, 7> BandTotals{};                                    // index 1..6
    Totals Total;
};

// Record layout (0-based): 0-9 call, 10-15 band marks, 16 QRA mark, 17 known mark.
constexpr std::size_t kWorkedCallLength = 10;
constexpr std::size_t kBandMarks = 10;
constexpr std::size_t kQraMark = 16;
constexpr std::size_t kKnownMark = 17;

std::string_view CallOf(const WorkedRecord& r);
bool WorkedOnBand(const WorkedRecord& r, int band);

// position is 0-based: the record found, or where the call would be inserted.
bool FindWorked(const WorkedState& s, std::string_view call10, std::size_t& position);
// True when the call is in the table with its mark for this band.
bool IsDupeOnBand(const WorkedState& s, std::string_view call10, int band);
// The record of the call, added at its place in the sort order when it is not there yet; its
// mark for the band is set.
WorkedRecord& EnterWorked(WorkedState& s, std::string_view call10, int band);

// The awards: each goes to the band and to the total and sets its text in `points`.
void AwardOblast(WorkedState& s, int band, std::uint8_t oblast, PointTexts& points);
// QSO points and the zone award from the zone digit that begins the received exchange.
// Returns true when the zone earned its points on this band.
bool AwardZone(WorkedState& s, int band, std::string_view number, PointTexts& points);
void AwardQra(WorkedState& s, int band, WorkedRecord& record, PointTexts& points);

// The scoring of a QSO read back from the log: no portable rule is applied, nothing is
// learned. Returns true for a dupe (which scores nothing). The caller has counted the QSO.
bool ScoreLoggedQso(WorkedState& s, std::span<const CallException> exceptions,
                    std::string_view call10, std::string_view number5, int band,
                    PointTexts& points);

// A new period: the zones and the band marks start again.
void PeriodReset(WorkedState& s);
// Everything back to the start; the records of known stations stay, without their marks.
void FullReset(WorkedState& s);

}  // namespace kelp::rules
