#pragma once
// The scoring records: the geography tables, the learned call exceptions, the points row, the
// worked table with its marks, the band totals, the partial-check pane geometry and the rate
// and band-change counters.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bounded_text.h"
#include "scoring/call_index.h"

namespace kelp::scoring {

struct CallException {
    BoundedText<10> call;
    std::uint8_t oblast = 0;
};

// Positions 1-10 call, 11-16 band marks, 17 QRA mark, 18 known mark.
using WorkedRecord = std::array<char, 18>;

struct Totals {
    std::int32_t Qsos = 0, QsoPoints = 0, QraPoints = 0, ZonePoints = 0, OblastPoints = 0;
};

struct PaneGeometry {
    std::uint8_t firstRow = 2, lastIndex = 33, rowsPerColumn = 17;
};

// The calls the partial check looks through besides the table's records: MASTER.SCP, and
// indexes over the table's calls, rebuilt when the table has changed (TableChanges differs
// from IndexedAt, or the table's size from IndexedSize) and kept up to date by live logging.
struct KnownCalls {
    CallIndex scp;            // MASTER.SCP
    CallIndex stations;       // the table's known calls (Stns.dta)
    GrowingCallIndex worked;  // the table's calls worked in the contest
    std::size_t workedCount = 0;
    std::uint64_t TableChanges = 0;
    std::uint64_t IndexedAt = ~std::uint64_t{0};
    std::size_t IndexedSize = 0;
};

struct ScoringState {
    std::array<std::string, 10> OblastTable;     // one 52-character row per call-area digit
    std::array<BoundedText<2>, 90> OblastCodes;  // index 1..89
    std::vector<CallException> CallExceptions;   // at most 25
    std::array<std::uint8_t, 8> QsoPoints{0, 12, 11, 12, 13, 16, 19, 23};  // index 1..7
    std::vector<WorkedRecord> WorkedTable;                                 // sorted by record text
    // While a log is replayed, the records it adds are appended behind the first ReplaySorted
    // ones and found through ReplayIndex, an open hash of their positions (position + 1, 0 for
    // a free slot, a power of two long); the end of the replay sorts them in.
    bool Replaying = false;
    std::size_t ReplaySorted = 0;
    std::vector<std::uint32_t> ReplayIndex;
    std::array<std::array<std::uint8_t, 8>, 7> ZoneWorked{};  // [band 1..6][zone 1..7]
    std::array<std::uint8_t, 90> OblastWorked{};              // index 1..89
    std::array<Totals, 7> BandTotals{};                       // index 1..6
    Totals Total;
    PaneGeometry Pane;
    KnownCalls Known;
    std::array<std::uint8_t, 11> MinuteCounters{};  // index 1..10 by MinuteSlot
    std::uint16_t Rate = 0;
    std::int8_t BandChanges = -1;  // -1: no QSO yet this hour
};

}  // namespace kelp::scoring
