#pragma once
// The scoring records: the geography tables, the learned call exceptions, the worked table with
// its marks and the band totals (the rules' WorkedState), the partial-check pane geometry and
// the rate and band-change counters.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bounded_text.h"
#include "rules/calls.h"
#include "rules/worked.h"

namespace kelp::ui {

struct PaneGeometry {
    std::uint8_t firstRow = 2, lastIndex = 33, rowsPerColumn = 17;
};

// The points row, the worked table, the zone and oblast marks and the totals come from the
// rules' WorkedState, so the rules score straight on this record.
struct ScoringState : rules::WorkedState {
    std::array<std::string, 10> OblastTable;     // one 52-character row per call-area digit
    std::array<BoundedText<2>, 90> OblastCodes;  // index 1..89
    // The entries of Exceptions.lst, then the learned ones.
    rules::CallExceptions CallExceptions;
    std::size_t FileExceptions = 0;  // how many of them came from Exceptions.lst
    // What the portable rule taught while the last QSO was scored live (an empty call when it
    // taught nothing): the log keeps it beside the QSO's line.
    rules::CallException PortableTaught;
    PaneGeometry Pane;
    std::array<std::uint8_t, 11> MinuteCounters{};  // index 1..10 by MinuteSlot
    std::uint16_t Rate = 0;
    std::int8_t BandChanges = -1;  // -1: no QSO yet this hour
};

}  // namespace kelp::ui
