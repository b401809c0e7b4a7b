/*
 * Checks that serials from 8000 up are kept as reserve blocks for positions 1 to 8, that a serial
 * is read out of a sent exchange, and that gaps are sought in the ordinary sequence alone.
 */
#include "rules/station_serials.h"

#include <gtest/gtest.h>

namespace kelp::rules {
namespace {

TEST(StationSerialRules, ReserveRangesSitAboveTheSequenceOnePerPositionApart) {
    EXPECT_EQ(ReserveRange(1).first, 9750);
    EXPECT_EQ(ReserveRange(1).last, 9999);
    EXPECT_EQ(ReserveRange(8).first, kStationReserveFloor);
    EXPECT_EQ(ReserveRange(8).last, 8249);
    for (int p = 1; p < 8; ++p) EXPECT_EQ(ReserveRange(p + 1).last + 1, ReserveRange(p).first);
    // A position outside 1..8 gets an empty range, with first above last.
    EXPECT_GT(ReserveRange(0).first, ReserveRange(0).last);
    EXPECT_GT(ReserveRange(9).first, ReserveRange(9).last);
    EXPECT_FALSE(InReserve(7999));
    EXPECT_TRUE(InReserve(8000));
}

TEST(StationSerialRules, TheSerialOfASentExchange) {
    // The first character is not part of the serial, so 29750 gives 9750; 0 means no number.
    const std::pair<const char*, int> cases[] = {
        {"2001 ", 1}, {"29750", 9750}, {"3123", 123}, {"2", 0}, {"", 0}, {"2T01", 0},
    };
    for (const auto& [sent, serial] : cases) EXPECT_EQ(SerialOfExchange(sent), serial) << sent;
}

TEST(StationSerialRules, GapsAreTheNumbersOfTheSequenceNobodySent) {
    EXPECT_EQ(FindSerialGaps({}).count, 0u);
    EXPECT_EQ(FindSerialGaps({1, 2, 3}).count, 0u);
    // Out of order, doubled, with reserve numbers and a zero (no number): holes 1, 4..5 only.
    const SerialGaps gaps = FindSerialGaps({6, 3, 2, 3, 9750, 8001, 0});
    // Counts missing numbers, not runs: 1, 4 and 5 are absent below 6, the highest ordinary
    // number.
    EXPECT_EQ(gaps.count, 3u);
    ASSERT_EQ(gaps.runs.size(), 2u);
    EXPECT_EQ(gaps.runs[0].first, 1);
    EXPECT_EQ(gaps.runs[0].last, 1);
    EXPECT_EQ(gaps.runs[1].first, 4);
    EXPECT_EQ(gaps.runs[1].last, 5);
}

}  // namespace
}  // namespace kelp::rules
