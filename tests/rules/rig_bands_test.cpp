/*
 * Checks how a rig's frequency and mode name become band numbers 1 to 6 and mode numbers 1 and 2,
 * with 0 for no match, and which frequency a band change tunes to.
 */
#include "rules/rig_bands.h"

#include <gtest/gtest.h>

namespace kelp::rules {
namespace {

// Each edge is tried with a neighbour one hertz away: 14350000 is band 4, 14350001 is 0.
TEST(RigBandsTest, BandEdgesAreIncludedAndEverythingElseIsOutOfBand) {
    struct Case {
        std::int64_t hz;
        int band;
    };
    const Case cases[] = {
        {0, 0},        {1799999, 0},  {1800000, 1},  {2000000, 1},  {2000001, 0},   {3499999, 0},
        {3500000, 2},  {4000000, 2},  {5357000, 0},  {6999999, 0},  {7000000, 3},   {7012300, 3},
        {7300000, 3},  {7300001, 0},  {10120000, 0}, {14000000, 4}, {14350000, 4},  {14350001, 0},
        {18100000, 0}, {21000000, 5}, {21450000, 5}, {21450001, 0}, {24900000, 0},  {27999999, 0},
        {28000000, 6}, {29700000, 6}, {29700001, 0}, {50100000, 0}, {145000000, 0}, {-7000000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BandOfFrequency(c.hz), c.band) << c.hz;
}

// The whole name must match: "CWX" and "PKTUSB" give 0 although they contain known names.
TEST(RigBandsTest, ModesOfTheRig) {
    struct Case {
        const char* name;
        int mode;
    };
    const Case cases[] = {{"CW", 1},   {"CWR", 1}, {"USB", 2}, {"LSB", 2}, {"FM", 0},
                          {"RTTY", 0}, {"AM", 0},  {"", 0},    {"CWX", 0}, {"PKTUSB", 0}};
    for (const Case& c : cases) EXPECT_EQ(ModeOfRig(c.name), c.mode) << c.name;
}

// The last frequency is kept only if it lies in the wanted band; otherwise the result is the lower
// edge plus 25 kHz, so 7012000 with band 4 gives 14025000. Bands 0 and 7 give 0.
TEST(RigBandsTest, TuningGoesToTheLastFrequencyOfTheBandOrAboveItsLowerEdge) {
    struct Case {
        int band;
        std::int64_t lastHz, tuneHz;
    };
    const Case cases[] = {
        {4, 14012000, 14012000}, {4, 7012000, 14025000},
        {4, 0, 14025000},        {1, 0, 1825000},
        {2, 0, 3525000},         {3, 7300000, 7300000},
        {5, 0, 21025000},        {6, 29700001, 28025000},
        {0, 7012000, 0},         {7, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TuneFrequency(c.band, c.lastHz), c.tuneHz) << c.band << " " << c.lastHz;
    }
}

}  // namespace
}  // namespace kelp::rules
