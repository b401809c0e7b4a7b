#pragma once
// The numbers of a station whose positions share one sequence of serials. The sequence runs
// from 1 up; the numbers from kStationReserveFloor to 9999 are set apart as the positions'
// reserves (each position its own range), used only by a position that cannot reach the
// station's engine, so that they never stand in the way of the sequence the others follow.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelp::rules {

inline constexpr std::uint16_t kStationLastSerial = 9999;
inline constexpr std::uint16_t kStationReserveFloor = 8000;
inline constexpr std::uint16_t kStationReserveRangeSize = 250;

struct SerialRange {
    std::uint16_t first = 0, last = 0;
};

// The reserve range of `position` (1..8): position 1 the top 250 numbers, 9750..9999, position
// 8 the lowest, 8000..8249. An empty range (first > last) for a position out of 1..8.
SerialRange ReserveRange(int position);
bool InReserve(std::uint16_t serial);

// The serial of a sent exchange (the zone digit, then the number); 0 when it holds none.
std::uint16_t SerialOfExchange(std::string_view sent);

// The holes in the station's sequence: every number from 1 to the highest one sent that no QSO
// sent, as runs of numbers; the reserves are not part of the sequence and leave none.
struct SerialGaps {
    std::size_t count = 0;
    std::vector<SerialRange> runs;
};
SerialGaps FindSerialGaps(const std::vector<std::uint16_t>& sentSerials);

}  // namespace kelp::rules
