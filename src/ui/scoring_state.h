#pragma once
// The scoring records: the geography tables, the learned call exceptions, the worked table with
// its marks and the band totals (the rules' WorkedState), the partial-check pane geometry and
// the rate and band-change counters.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bounded_text.h"
#include "rules/call_index.h"
#include "rules/calls.h"
#include "rules/worked.h"

namespace kelp::ui {

struct PaneGeometry {
    std::uint8_t firstRow = 2, lastIndex = 33, rowsPerColumn = 17;
};

// The calls the partial check looks through besides the table's records: MASTER.SCP (read at
// start-up, indexed at the first look-up, so the main screen does not wait for it), and
// indexes over the table's calls, rebuilt when the table has changed (its TableChanges differ
// from IndexedAt, or its size from IndexedSize) and kept up to date by live logging.
struct KnownCalls {
    std::string scpText;             // MASTER.SCP as read at start-up, until it is indexed
    rules::CallIndex scp;            // MASTER.SCP, indexed when first looked at
    rules::CallIndex stations;       // the table's known calls (Stns.dta)
    rules::GrowingCallIndex worked;  // the table's calls worked in the contest
    std::size_t workedCount = 0;
    std::uint64_t IndexedAt = ~std::uint64_t{0};
    std::size_t IndexedSize = 0;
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
    KnownCalls Known;
    std::array<std::uint8_t, 11> MinuteCounters{};  // index 1..10 by MinuteSlot
    std::uint16_t Rate = 0;
    std::int8_t BandChanges = -1;  // -1: no QSO yet this hour
};

}  // namespace kelp::ui
