/*
 * Checks how worked stations are stored and what each contact earns: QSO, QRA, zone and oblast
 * points. Contacts go through LogLive or LogReplayed, which prepare the counters and award texts,
 * call the scorer and return the four texts as one string. Both run the same scenario table, so
 * live scoring and replay are held to the same expected values. All state sits in the Program of a
 * fixture: the sorted table of worked calls, the zone and oblast flags and the totals. Contacts
 * build on each other, so their order matters, and a period reset has to come before the contact
 * it affects.
 */
#include "scoring/worked.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scoring/analysis.h"
#include "support/harness.h"

namespace kelp::scoring {
namespace {

using testing::TestProgram;

// Gives exactly the asked width: longer text is cut, shorter text is filled with blanks. The calls
// need this because they are compared at their full width of 10.
std::string Pad(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// The padding makes the text as long as the record, so the copy fills every byte and leaves no
// unset ones behind.
WorkedRecord Record(std::string_view text) {
    WorkedRecord r;
    const std::string padded = Pad(text, r.size());
    std::copy(padded.begin(), padded.end(), r.begin());
    return r;
}

// Takes the full length of the record, trailing blanks included, so a comparison also notices a
// mark that should be blank.
std::string Text(const WorkedRecord& r) {
    return std::string(r.data(), r.size());
}

// A record text: the call padded to 10, the six band marks, the QRA and known marks.
std::string Rec(std::string_view call, std::string_view bandMarks, std::string_view qraKnown) {
    // Only the call is padded. The marks must come as exactly six and two characters, or those
    // after them shift. Rec("UA3D", " 1 1  ", "+ ") is 18 characters long, with bands 2 and 4
    // marked and the QRA award given.
    return Pad(call, 10) + std::string(bandMarks) + std::string(qraKnown);
}

// Joins the texts in the order QSO, QRA, zone, oblast, so one string comparison checks all four
// awards and shows them together on a failure.
std::string PointTexts(const Program& p) {
    const auto& t = p.log.PointTexts;
    return t[0].Str() + "|" + t[1].Str() + "|" + t[2].Str() + "|" + t[3].Str();
}

// What LogQso does around the scoring of a Russian station.
std::string LogLive(Program& p, std::string_view call, std::string_view number, int band) {
    // ScoreQso gets only the program, so the band, the call and the number have to be in place
    // before it runs.
    p.setup.Band = static_cast<std::uint8_t>(band);
    p.entry.CallField = Pad(call, 10);
    p.entry.NumberField = Pad(number, 5);
    // Cleared for each contact, so that a flag read afterwards belongs to this contact and not to
    // an earlier dupe.
    p.console.IsDupe = 0;
    // These are the texts of a contact without awards. What the scorer does not overwrite stays as
    // it is, which is why a dupe reads back as kNothing.
    p.log.PointTexts = {" -", "  ", "  ", "  "};
    // The contact is counted before it is scored, dupes included. That is why a contact and its
    // dupe give 2 QSOs but only 11 QSO points.
    ++p.scoring.BandTotals[band].Qsos;
    ++p.scoring.Total.Qsos;
    ScoreQso(p);
    return PointTexts(p);
}

// The replay twin of LogLive. The call, number and band go in as arguments, and the entry fields
// and the current band are left alone.
std::string LogReplayed(Program& p, std::string_view call, std::string_view number, int band) {
    p.console.IsDupe = 0;
    p.log.PointTexts = {" -", "  ", "  ", "  "};
    ++p.scoring.BandTotals[band].Qsos;
    ++p.scoring.Total.Qsos;
    ScoreReplayedQso(p, Pad(call, 10), Pad(number, 5), band);
    return PointTexts(p);
}

// The oblast tables have to be built before the first contact is scored, because the oblast awards
// are looked up through them.
struct Fixture : TestProgram {
    Fixture() { BuildOblastTables(p()); }
};

TEST(FindWorked, BinarySearchGivesTheRecordOrTheInsertionPlace) {
    Fixture t;
    // 99 is no possible answer here, so the 0 expected below proves that the position is written
    // even when the table is empty.
    std::size_t position = 99;
    EXPECT_FALSE(FindWorked(t.p(), "UA3DX     ", position));
    EXPECT_EQ(position, 0u);

    auto& table = t.p().scoring.WorkedTable;
    // The binary search relies on sorted records, and these calls are pushed in sort order
    // already. The eight characters after the call are six blank band marks, a blank QRA mark and
    // the known mark.
    for (const char* call : {"RA3AA", "RA3AA", "UA1A", "UA1AB", "UA9XX"}) {
        table.push_back(Record(Pad(call, 10) + "       *"));
    }
    struct Case {
        const char* call;
        bool found;
        // Index of the match, or the place where inserting keeps the order. RA3AB gives 2: after
        // the two RA3AA records at 0 and 1, and before UA1A.
        std::size_t position;
    };
    const Case cases[] = {
        {"R", false, 0},     {"RA3AA", true, 0},  // the first of two equal calls
        {"RA3AB", false, 2}, {"UA1A", true, 2},   // a shorter call sorts before a longer one
        {"UA1AB", true, 3},  {"UA1AC", false, 4}, {"UA9XX", true, 4},
        {"UA9XY", false, 5}, {"ZZ", false, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindWorked(t.p(), Pad(c.call, 10), position), c.found) << c.call;
        EXPECT_EQ(position, c.position) << c.call;
    }
}

// One QSO of a scenario: the call as entered, the received exchange, the band, whether a new
// period starts before it, and the award texts it must get (QSO|QRA|ZONE|OBL).
struct Qso {
    const char* call;
    const char* number;
    int band;
    bool newPeriod;
    const char* texts;
    // Listed separately because the texts do not settle it: a number without a zone digit also
    // gives " -" for the QSO, yet that contact is no dupe.
    bool dupe;
};

// The contacts run in order on a fresh program, so a scenario does not see what another one left
// behind.
struct Scenario {
    const char* name;
    std::vector<Qso> qsos;
    // For the same call on two bands this is {2, 22, 10, 100, 50}: 11 points twice, the QRA award
    // once, zone 2 on each band, the oblast once.
    Totals total;  // Qsos, QsoPoints, QraPoints, ZonePoints, OblastPoints
};

constexpr const char* kNothing = " -|  |  |  ";

// Zone 2 earns 11 points, zone 1 earns 12, zone 3 earns 12 (the built-in row). UA3DX and RA3DY
// are both in oblast 12 (code 3D, zone 2); UA1AA is oblast 1 (1A, zone 1).
const Scenario kScenarios[] = {
    {"same call on two bands",
     {{"UA3DX", "2001", 4, false, "11|10|50|3D", false},
      {"UA3DX", "2002", 5, false, "11|  |50|  ", false}},
     {2, 22, 10, 100, 50}},
    {"same call twice on one band",
     {{"UA3DX", "2001", 4, false, "11|10|50|3D", false},
      {"UA3DX", "2002", 4, false, kNothing, true}},
     {2, 11, 10, 50, 50}},
    {"same call on the same band after a new period",
     {{"UA3DX", "2001", 4, false, "11|10|50|3D", false},
      {"UA3DX", "2002", 4, true, "11|  |50|  ", false}},
     {2, 22, 10, 100, 50}},
    {"zone already counted on the band in the new period",
     {{"UA3DX", "2001", 4, false, "11|10|50|3D", false},
      {"RA3DY", "2001", 4, true, "11|10|50|  ", false},
      {"UA3DX", "2002", 4, false, "11|  |  |  ", false}},
     {3, 33, 20, 100, 50}},
    {"two stations of one oblast on different bands",
     {{"UA3DX", "2001", 4, false, "11|10|50|3D", false},
      {"RA3DY", "2005", 2, false, "11|10|50|  ", false}},
     {2, 22, 20, 100, 50}},
    {"received exchange without a zone digit",
     {{"UA3DX", "8001", 4, false, " -|10|  |3D", false},
      {"UA1AA", "9001", 4, false, " -|10|  |1A", false},
      {"RA3DY", "0001", 4, false, " -|10|  |  ", false},
      {"UA9AA", "A001", 4, false, " -|10|  |9A", false}},
     {4, 0, 40, 0, 150}},
    {"two zones on one band, one zone on two bands",
     {{"UA1AA", "1001", 4, false, "12|10|50|1A", false},
      {"UA3DX", "2001", 4, false, "11|10|50|3D", false},
      {"RA3DY", "2002", 6, false, "11|10|50|  ", false},
      {"RA3AA", "2003", 6, false, "11|10|  |3A", false}},
     {4, 45, 40, 150, 150}},
    {"call without an oblast still earns QSO, QRA and zone points",
     {{"UA5AA", "2001", 4, false, "11|10|50|  ", false},
      {"RA", "2001", 4, false, "11|10|  |  ", false}},
     {2, 22, 20, 50, 0}},
};

TEST(ScoreQso, AwardsFollowTheContestRules) {
    for (const Scenario& sc : kScenarios) {
        SCOPED_TRACE(sc.name);
        Fixture t;
        for (const Qso& q : sc.qsos) {
            // In the new-period zone scenario RA3DY takes zone 2 again after the reset. UA3DX then
            // earns its 11 QSO points but no zone, and no second QRA award.
            if (q.newPeriod) PeriodReset(t.p(), false);
            EXPECT_EQ(LogLive(t.p(), q.call, q.number, q.band), q.texts) << q.call;
            // Read after the scoring on the line above, which sets the flag.
            EXPECT_EQ(t.p().console.IsDupe != 0, q.dupe) << q.call;
        }
        const Totals& total = t.p().scoring.Total;
        EXPECT_EQ(total.Qsos, sc.total.Qsos);
        EXPECT_EQ(total.QsoPoints, sc.total.QsoPoints);
        EXPECT_EQ(total.QraPoints, sc.total.QraPoints);
        EXPECT_EQ(total.ZonePoints, sc.total.ZonePoints);
        EXPECT_EQ(total.OblastPoints, sc.total.OblastPoints);
        // The awards are added to the band and to the grand total, so the six bands together have
        // to give the same points. For the first scenario that is 22 + 10 + 100 + 50 = 182 on both
        // sides.
        Totals sum;
        for (int b = 1; b <= 6; ++b) {
            const Totals& band = t.p().scoring.BandTotals[b];
            sum.Qsos += band.Qsos;
            sum.QsoPoints += band.QsoPoints;
            sum.QraPoints += band.QraPoints;
            sum.ZonePoints += band.ZonePoints;
            sum.OblastPoints += band.OblastPoints;
        }
        EXPECT_EQ(sum.QsoPoints + sum.QraPoints + sum.ZonePoints + sum.OblastPoints,
                  total.QsoPoints + total.QraPoints + total.ZonePoints + total.OblastPoints);
    }
}

TEST(ScoreReplayedQso, ReplayGivesTheSameAwardsAsLiveScoring) {
    for (const Scenario& sc : kScenarios) {
        SCOPED_TRACE(sc.name);
        Fixture t;
        for (const Qso& q : sc.qsos) {
            // The replay scorer is given no time, so the new period has to be started from outside
            // here too.
            if (q.newPeriod) PeriodReset(t.p(), false);
            EXPECT_EQ(LogReplayed(t.p(), q.call, q.number, q.band), q.texts) << q.call;
            EXPECT_EQ(t.p().console.IsDupe != 0, q.dupe) << q.call;
        }
        // The number of QSOs is not compared, since LogReplayed itself raises it.
        EXPECT_EQ(t.p().scoring.Total.QsoPoints, sc.total.QsoPoints);
        EXPECT_EQ(t.p().scoring.Total.QraPoints, sc.total.QraPoints);
        EXPECT_EQ(t.p().scoring.Total.ZonePoints, sc.total.ZonePoints);
        EXPECT_EQ(t.p().scoring.Total.OblastPoints, sc.total.OblastPoints);
    }
}

TEST(ScoreQso, NewCallsAreInsertedInSortOrderWithTheirMarks) {
    Fixture t;
    // Entered out of order on purpose. UA3D has to land before UA3DX, because the blank that pads
    // it sorts before a letter.
    for (const char* call : {"UA3DX", "RA3AA", "UA3D", "UA9AA"}) LogLive(t.p(), call, "2001", 4);
    // A second band for a call already in the table adds a mark to its record, giving " 1 1  " for
    // bands 2 and 4, and no new record.
    LogLive(t.p(), "UA3D", "2001", 2);
    std::vector<std::string> texts;
    for (const auto& r : t.p().scoring.WorkedTable) texts.push_back(Text(r));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         Rec("RA3AA", "   1  ", "+ "), Rec("UA3D", " 1 1  ", "+ "),
                         Rec("UA3DX", "   1  ", "+ "), Rec("UA9AA", "   1  ", "+ ")}));
}

TEST(ScoreQso, KnownCallEarnsQraPointsAndKeepsItsMark) {
    Fixture t;
    // The record exists with the known mark only. The QRA award depends on the "+" mark and not on
    // the record being there, so the first contact still earns 10.
    t.p().scoring.WorkedTable.push_back(Record(Rec("UA3DX", "      ", " *")));
    EXPECT_EQ(LogLive(t.p(), "UA3DX", "2001", 3), "11|10|50|3D");
    ASSERT_EQ(t.p().scoring.WorkedTable.size(), 1u);
    EXPECT_EQ(Text(t.p().scoring.WorkedTable[0]), Rec("UA3DX", "  1   ", "+*"));
}

TEST(ScoreQso, ZoneAwardRedrawsTheRfZones) {
    Fixture t;
    LogLive(t.p(), "UA3DX", "2001", 4);
    EXPECT_EQ(t.Text(2, 4, 10), " RF ZONES:");
    // The 14 MHz row: zone 2 (column 11) black, zone 3 (column 13) still white.
    EXPECT_EQ(t.Text(2, 8, 12), " 14 :  1 2 3");
    // The text starts in column 2, which puts the digits 1, 2 and 3 in columns 9, 11 and 13. A
    // zone already counted on the band turns from white to black.
    EXPECT_EQ(t.Fg(11, 8), 0) << t.Dump();
    EXPECT_EQ(t.Fg(13, 8), 15);
}

// Portable form: home call, "/", area digit, letter. The log holds the shortened form, so
// entering the long form again on the same band must be the dupe the replay will find.
TEST(ScoreQso, PortableCallEnteredAgainInLongFormIsADupe) {
    Fixture t;
    EXPECT_EQ(LogLive(t.p(), "UA1ABC/3S", "2001", 4), "11|10|50|3S");
    // The letter S has given the oblast 3S and is then dropped, so the entry field holds the call
    // in the form that goes into the log.
    EXPECT_EQ(t.p().entry.CallField.View(), "UA1ABC/3  ");
    ASSERT_EQ(t.p().scoring.WorkedTable.size(), 1u);

    // Taken after the first contact, so that anything the table learned from it is already counted
    // and only the dupe could raise the number.
    const std::size_t learned = t.p().scoring.CallExceptions.size();
    EXPECT_EQ(LogLive(t.p(), "UA1ABC/3S", "2002", 4), kNothing);
    EXPECT_TRUE(t.p().console.IsDupe);
    EXPECT_EQ(t.p().scoring.CallExceptions.size(), learned) << "a dupe teaches nothing";
    EXPECT_EQ(t.p().entry.CallField.View(), "UA1ABC/3  ") << "logged as the QSO it dupes";

    // The short form typed directly finds the same record, so both spellings are one station.
    EXPECT_EQ(LogLive(t.p(), "UA1ABC/3", "2003", 4), kNothing);
    EXPECT_TRUE(t.p().console.IsDupe);

    // On another band: the same record, no second QRA award.
    EXPECT_EQ(LogLive(t.p(), "UA1ABC/3S", "2004", 5), "11|  |50|  ");
    EXPECT_EQ(t.p().scoring.WorkedTable.size(), 1u);
    // Four contacts with the station, but the QRA award is given once per call, whatever the band.
    EXPECT_EQ(t.p().scoring.Total.QraPoints, 10);

    // The replay of the log as written gives the same awards.
    Fixture r;
    // The short form in the log no longer has the letter that named the oblast, so the replay is
    // given the exceptions that the live side ended with.
    r.p().scoring.CallExceptions = t.p().scoring.CallExceptions;
    LogReplayed(r.p(), "UA1ABC/3", "2001", 4);
    EXPECT_EQ(LogReplayed(r.p(), "UA1ABC/3", "2002", 4), kNothing);
    LogReplayed(r.p(), "UA1ABC/3", "2003", 4);
    LogReplayed(r.p(), "UA1ABC/3", "2004", 5);
    EXPECT_EQ(r.p().scoring.Total.QsoPoints, t.p().scoring.Total.QsoPoints);
    EXPECT_EQ(r.p().scoring.Total.QraPoints, t.p().scoring.Total.QraPoints);
    EXPECT_EQ(r.p().scoring.Total.ZonePoints, t.p().scoring.Total.ZonePoints);
    EXPECT_EQ(r.p().scoring.Total.OblastPoints, t.p().scoring.Total.OblastPoints);
}

TEST(PeriodReset, ReopensDupesAndZonesAndKeepsTheRest) {
    for (bool redraw : {false, true}) {
        SCOPED_TRACE(redraw);
        Fixture t;
        LogLive(t.p(), "UA3DX", "2001", 4);
        LogLive(t.p(), "UA1AA", "1001", 2);
        // A known call that was never worked. The reset has to leave such a record in the table.
        t.p().scoring.WorkedTable.push_back(Record(Rec("UA9XX", "      ", " *")));
        t.screen().Window(1, 1, 80, 25);
        // The zone awards above have already drawn the zone table. Without wiping it, the check at
        // the end could not tell whether the reset drew it again.
        t.screen().ClrScr();
        // A copy, not a reference, so it still holds the old totals after the reset.
        const Totals before = t.p().scoring.Total;

        PeriodReset(t.p(), redraw);
        std::vector<std::string> texts;
        for (const auto& r : t.p().scoring.WorkedTable) texts.push_back(Text(r));
        // The band marks go, which lets the calls be worked again. The "+" stays, so they earn no
        // second QRA award.
        EXPECT_EQ(texts, (std::vector<std::string>{Rec("UA1AA", "      ", "+ "),
                                                   Rec("UA3DX", "      ", "+ "),
                                                   Rec("UA9XX", "      ", " *")}));
        for (int b = 1; b <= 6; ++b)
            for (int z = 1; z <= 7; ++z) EXPECT_EQ(t.p().scoring.ZoneWorked[b][z], 0);
        // Oblasts count once for the whole contest, so their flags outlive the period, unlike the
        // zone flags above.
        EXPECT_EQ(t.p().scoring.OblastWorked[12], 1);
        EXPECT_EQ(t.p().scoring.OblastWorked[1], 1);
        EXPECT_EQ(t.p().scoring.Total.QraPoints, before.QraPoints);
        // Clearing a zone flag only reopens the zone. The 50 points already earned with it stay.
        EXPECT_EQ(t.p().scoring.BandTotals[4].ZonePoints, 50);
        EXPECT_EQ(t.Text(2, 4, 10), redraw ? " RF ZONES:" : "          ");
    }
}

TEST(FullReset, KeepsOnlyKnownRecordsWithClearedMarks) {
    struct Case {
        const char* name;
        std::vector<std::string> records;
        std::vector<std::string> kept;
    };
    // A record is kept for its "*" alone. UA3DX with " 1 1  " and "+*" comes back with " *", while
    // RA3AA and UA9XX, which were only logged, are dropped.
    const Case cases[] = {
        {"only logged calls", {Rec("RA3AA", "   1  ", "+ "), Rec("UA3DX", " 1    ", "+ ")}, {}},
        {"known and logged",
         {Rec("RA3AA", "   1  ", "+ "), Rec("UA1A", "      ", " *"), Rec("UA3DX", " 1 1  ", "+*"),
          Rec("UA9XX", "1     ", "+ ")},
         {Rec("UA1A", "      ", " *"), Rec("UA3DX", "      ", " *")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture t;
        auto& s = t.p().scoring;
        for (const std::string& r : c.records) s.WorkedTable.push_back(Record(r));
        // Totals and flags are filled with non-zero values first, so the zeros expected below can
        // only come from the reset.
        s.BandTotals[3] = {5, 55, 50, 100, 150};
        s.Total = {5, 55, 50, 100, 150};
        s.OblastWorked[12] = 1;
        s.ZoneWorked[3][2] = 1;
        t.p().time.LastHour = 7;

        FullReset(t.p());
        std::vector<std::string> texts;
        for (const auto& r : s.WorkedTable) texts.push_back(Text(r));
        EXPECT_EQ(texts, c.kept);
        EXPECT_EQ(s.BandTotals[3].Qsos, 0);
        EXPECT_EQ(s.BandTotals[3].OblastPoints, 0);
        EXPECT_EQ(s.Total.Qsos, 0);
        EXPECT_EQ(s.Total.ZonePoints, 0);
        EXPECT_EQ(s.OblastWorked[12], 0);
        EXPECT_EQ(s.ZoneWorked[3][2], 0);
        // 25 lies above every hour of the day, so it cannot be mistaken for the hour of a contact.
        EXPECT_EQ(t.p().time.LastHour, 25);
    }
}

}  // namespace
}  // namespace kelp::scoring
