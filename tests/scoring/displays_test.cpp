/*
 * Sets scoring state by hand, calls one display function and reads the text and colours back from
 * a simulated screen. The displays show zones, band totals, oblasts, the QSO rate and band
 * changes. Colour carries meaning as well as text: it marks what has been worked, the current band
 * and how high a rate or count is. ShowRate also changes the state it reads, so it has to run once
 * for each new minute slot.
 */
#include "scoring/displays.h"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace kelp::scoring {
namespace {

using testing::TestProgram;

// Each display may switch colours while it draws but has to leave 1 on 7 behind, since whatever is
// written next takes over the colours in force.
void ExpectResting(TestProgram& t) {
    EXPECT_EQ(t.screen().Background(), 7);
    EXPECT_EQ(t.screen().Foreground(), 1);
}

// The digits are the same whether or not a zone has been worked; only the colour differs, 0 for
// worked and 15 for open. ZoneWorked is indexed by band, then zone, and band b is drawn in row 4 +
// b: band 4 with zone 7 is at column 21, row 8.
TEST(ShowRfZones, GridShowsTheZonesCountedPerBand) {
    TestProgram t;
    t.p().scoring.ZoneWorked[1][1] = 1;
    t.p().scoring.ZoneWorked[4][7] = 1;
    ShowRfZones(t.p());
    EXPECT_EQ(t.Text(2, 4, 21), " RF ZONES:           ");
    const char* rows[] = {" 1.8:  1 2 3 4 5 6 7 ", " 3.5:  1 2 3 4 5 6 7 ",
                          " 7  :  1 2 3 4 5 6 7 ", " 14 :  1 2 3 4 5 6 7 ",
                          " 21 :  1 2 3 4 5 6 7 ", " 28 :  1 2 3 4 5 6 7 "};
    for (int band = 1; band <= 6; ++band) {
        EXPECT_EQ(t.Text(2, 4 + band, 21), rows[band - 1]) << t.Dump();
        EXPECT_EQ(t.Fg(3, 4 + band), 0) << "band name in black";
        EXPECT_EQ(t.Bg(3, 4 + band), 7);
    }
    // Zone z's digit is in column 7 + 2z.
    EXPECT_EQ(t.Fg(9, 5), 0);
    EXPECT_EQ(t.Fg(11, 5), 15);
    EXPECT_EQ(t.Fg(21, 8), 0);
    EXPECT_EQ(t.Fg(19, 8), 15);
    EXPECT_EQ(t.Fg(21, 10), 15);
    ExpectResting(t);
}

// Band b is in row 4 + b and the totals are in row 11. Total is set separately here and agrees
// with the two filled bands: 3 + 12 = 15 QSOs.
TEST(ShowBandTable, RowsPerBandWithTheCurrentBandInvertedAndTotals) {
    TestProgram t;
    t.p().setup.Band = 4;
    t.p().scoring.BandTotals[1] = {3, 33, 30, 50, 100};
    t.p().scoring.BandTotals[4] = {12, 132, 100, 250, 300};
    t.p().scoring.Total = {15, 165, 130, 300, 400};
    ShowBandTable(t.p());
    EXPECT_EQ(t.Text(29, 5, 25), "   3    33   30   50  100");
    EXPECT_EQ(t.Text(29, 6, 25), "   0     0    0    0    0");
    EXPECT_EQ(t.Text(29, 8, 25), "  12   132  100  250  300");
    EXPECT_EQ(t.Text(29, 11, 26), "  15   165  130  300  400 ");
    for (int row = 5; row <= 10; ++row) {
        // Row 8 is band 4. The foreground is read at the first column and the background at the
        // last, 29 + 24 = 53, so the inversion must span the row.
        const bool current = row == 8;
        EXPECT_EQ(t.Fg(29, row), current ? 1 : 7) << row;
        EXPECT_EQ(t.Bg(53, row), current ? 7 : 1) << row;
    }
    EXPECT_EQ(t.Fg(29, 11), 1);
    EXPECT_EQ(t.Bg(29, 11), 7);
    ExpectResting(t);
}

// Codes run down the columns: oblast n is in row 3 + (n - 1) % 12, and its column starts at 57 + 3
// * ((n - 1) / 12). For 89 that is row 7, column 78. Seven full columns hold 84 codes, leaving
// five for the eighth.
TEST(ShowOblasts, EightColumnsOfTwelveCodesAndTheShortPane) {
    TestProgram t;
    for (int n = 1; n <= 89; ++n) {
        // Replaces the real codes by the oblast numbers, so the expected rows show the order
        // directly.
        t.p().scoring.OblastCodes[n] = std::string(1, static_cast<char>('0' + n / 10)) +
                                       std::string(1, static_cast<char>('0' + n % 10));
    }
    t.p().scoring.OblastWorked[1] = 1;
    t.p().scoring.OblastWorked[89] = 1;
    ShowOblasts(t.p());
    EXPECT_EQ(t.Text(55, 2, 26), "  RUSSIAN OBLASTs:        ");
    EXPECT_EQ(t.Text(55, 3, 26), "  01 13 25 37 49 61 73 85 ") << t.Dump();
    EXPECT_EQ(t.Text(55, 7, 26), "  05 17 29 41 53 65 77 89 ");
    EXPECT_EQ(t.Text(55, 8, 26), "  06 18 30 42 54 66 78    ");
    EXPECT_EQ(t.Text(55, 14, 26), "  12 24 36 48 60 72 84    ");
    EXPECT_EQ(t.Fg(57, 3), 0);
    EXPECT_EQ(t.Fg(60, 3), 15);
    EXPECT_EQ(t.Fg(78, 7), 0);
    EXPECT_EQ(t.Bg(78, 7), 7);
    // Drawing the oblasts also sets up the pane, which begins right under their last row, 14.
    EXPECT_EQ(t.p().scoring.Pane.firstRow, 15);
    EXPECT_EQ(t.p().scoring.Pane.lastIndex, 7);
    EXPECT_EQ(t.p().scoring.Pane.rowsPerColumn, 4);
    ExpectResting(t);
}

// Ten one-minute slots are added up and multiplied by 6 to give QSOs per hour: 11 QSOs make 66.
// The colour changes between 0 and 6, 30 and 36, 60 and 66, and 114 and 120.
TEST(ShowRate, RateOfTheLastTenMinutesInItsColour) {
    struct Case {
        int qsos;
        const char* text;
        int colour;
    };
    const Case cases[] = {{0, "  0", 0},   {1, "  6", 7},   {5, " 30", 7},
                          {6, " 36", 15},  {10, " 60", 15}, {11, " 66", 14},
                          {19, "114", 14}, {20, "120", 12}, {45, "270", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qsos);
        TestProgram t;
        auto& counters = t.p().scoring.MinuteCounters;
        // Spread over the slots; the current slot (3) holds the count of ten minutes ago.
        for (int q = 0; q < c.qsos; ++q) ++counters[q % 10 + 1];
        t.p().time.MinuteSlot = 3;
        ShowRate(t.p());
        EXPECT_EQ(t.p().scoring.Rate, 6 * c.qsos);
        EXPECT_EQ(t.Text(20, 2, 3), c.text);
        EXPECT_EQ(t.Fg(20, 2), c.colour);
        EXPECT_EQ(t.Bg(20, 2), 1);
        EXPECT_EQ(counters[3], 0);
    }
}

// First (4 + 1) * 6 = 30. That call empties slot 3 for the minute now starting, so the next one
// finds only slot 4: 1 * 6 = 6.
TEST(ShowRate, NextMinuteNoLongerCountsTheClearedSlot) {
    TestProgram t;
    t.p().scoring.MinuteCounters[3] = 4;
    t.p().scoring.MinuteCounters[4] = 1;
    t.p().time.MinuteSlot = 3;
    ShowRate(t.p());
    EXPECT_EQ(t.Text(20, 2, 3), " 30");
    t.p().time.MinuteSlot = 4;
    ShowRate(t.p());
    EXPECT_EQ(t.Text(20, 2, 3), "  6");
}

// Zero and below blank the field, 1 takes the singular, and from 10 on the colours turn from 0 on
// 3 to 15 on 4. All texts are 21 wide, so a shorter one wipes out a longer one.
TEST(ShowBandChanges, CounterTextAndColours) {
    struct Case {
        int changes;
        const char* text;
        int background, foreground;
    };
    // A foreground of -1 means it is not checked, as blanks show none.
    const Case cases[] = {
        {-1, "                     ", 1, -1}, {0, "                     ", 1, -1},
        {1, "  1 BandChange/hour  ", 3, 0},   {2, "  2 BandChanges/hour ", 3, 0},
        {9, "  9 BandChanges/hour ", 3, 0},   {10, " 10 BandChanges/hour ", 4, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes);
        TestProgram t;
        t.screen().Window(1, 11, 80, 11);
        t.screen().Write(std::string(79, '#'));
        t.p().scoring.BandChanges = static_cast<std::int8_t>(c.changes);
        ShowBandChanges(t.p());
        // The marks at columns 1 and 23 must survive, so the text fills exactly 2 to 22.
        EXPECT_EQ(t.Text(1, 11, 23), "#" + std::string(c.text) + "#");
        EXPECT_EQ(t.Bg(2, 11), c.background);
        EXPECT_EQ(t.Bg(22, 11), c.background);
        if (c.foreground >= 0) {
            EXPECT_EQ(t.Fg(4, 11), c.foreground);
        }
        ExpectResting(t);
    }
}

}  // namespace
}  // namespace kelp::scoring
