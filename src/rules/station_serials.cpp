/*
 * Splits the top of the number range into reserves, reads the serial out of a sent exchange and
 * finds the holes in the shared sequence.
 */
#include "rules/station_serials.h"

#include <algorithm>

namespace kelp::rules {

SerialRange ReserveRange(int position) {
    if (position < 1 || position > 8) return {1, 0};
    // Ranges are laid downwards from the top: position 2 ends at 9999 - 250 = 9749 and starts at
    // 9500.
    const int last = kStationLastSerial - (position - 1) * kStationReserveRangeSize;
    return {static_cast<std::uint16_t>(last - kStationReserveRangeSize + 1),
            static_cast<std::uint16_t>(last)};
}

bool InReserve(std::uint16_t serial) {
    return serial >= kStationReserveFloor && serial <= kStationLastSerial;
}

std::uint16_t SerialOfExchange(std::string_view sent) {
    if (sent.size() < 2) return 0;
    unsigned value = 0;
    for (char c : sent.substr(1)) {
        if (c == ' ') break;
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Tested after each digit, so a long run of digits cannot overflow the value.
        if (value > kStationLastSerial) return 0;
    }
    return static_cast<std::uint16_t>(value);
}

SerialGaps FindSerialGaps(const std::vector<std::uint16_t>& sentSerials) {
    std::vector<std::uint16_t> sequence;
    for (std::uint16_t s : sentSerials)
        if (s >= 1 && !InReserve(s)) sequence.push_back(s);
    std::sort(sequence.begin(), sequence.end());
    sequence.erase(std::unique(sequence.begin(), sequence.end()), sequence.end());
    SerialGaps gaps;
    std::uint16_t expected = 1;
    // Relies on the sorted order without duplicates: 1, 2, 5 gives one run 3..4 and a count of 2.
    for (std::uint16_t s : sequence) {
        if (s > expected) {
            gaps.runs.push_back({expected, static_cast<std::uint16_t>(s - 1)});
            gaps.count += s - expected;
        }
        expected = static_cast<std::uint16_t>(s + 1);
    }
    return gaps;
}

}  // namespace kelp::rules
