// Scoring a whole log from its text, with nothing but the rules library linked.
#include "rules/log_score.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelp::rules {
namespace {

std::string TestData(const std::string& name) {
    const char* dir = std::getenv("KELP_TEST_DATA");
    const std::string path = std::string(dir ? dir : "tests/data") + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) ADD_FAILURE() << "missing test data " << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A QSO line in the log's columns; the points written on it are never read.
std::string Line(std::string band, std::string time, std::string call, std::string rcvd) {
    band.resize(3, ' ');
    call.resize(10, ' ');
    rcvd.resize(5, ' ');
    return "FEB.02.2002  " + band + "  CW  " + time + "  " + call + " 2001   " + rcvd +
           "     99  10  50  XX\r\n";
}

const std::string kHeader =
    "<START-OF-HEAD>\r\nStation  : UA3ABC\r\n<END-OF-HEAD>\r\n"
    "DATE        BAND MODE  UT    STATION    SENT   RCVD     QSO QRA ZONE OBL\r\n"
    "<START-OF-LOG>\r\n";

std::string Points(const ScoredQso& q) {
    std::string text;
    for (const auto& p : q.points) text += "[" + p.Str() + "]";
    return text;
}

TEST(ScoreLog, AwardsDupesForeignStationsAndPeriodsQsoByQso) {
    const std::string log = kHeader + Line("14", "12:00", "UA3DX", "3005") +  // line 6
                            Line("14", "12:01", "DL1ABC", "3012") +           // foreign
                            Line("14", "12:02", "UA3DX", "3123") +            // dupe
                            Line("7", "12:03", "UA3DX", "3123") +             // other band
                            Line("7", "12:04", "RA9AA", "512?") +             // '?' is a blank
                            Line("14", "11:00", "UA3DX", "3001") +            // new period
                            "<END-OF-LOG>\r\nSCORE TABLE: not a QSO line at 12:00 score\r\n";
    const LogScore score = ScoreLog(log, kBuiltInQsoPoints);
    struct Expected {
        std::size_t line;
        std::string call;
        int band;
        bool dupe;
        std::string points;
    };
    const std::vector<Expected> expected{
        {6, "UA3DX     ", 4, false, "[12][10][50][3D]"},
        {7, "DL1ABC    ", 4, false, "[ 0][  ][  ][  ]"},
        {8, "UA3DX     ", 4, true, "[ -][  ][  ][  ]"},
        {9, "UA3DX     ", 3, false, "[12][  ][50][  ]"},
        {10, "RA9AA     ", 3, false, "[16][10][50][9A]"},
        // The hour went back: the dupe and the zone on 14 MHz are open again; QRA and oblast
        // points stay once per contest.
        {11, "UA3DX     ", 4, false, "[12][  ][50][  ]"},
    };
    ASSERT_EQ(score.qsos.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ScoredQso& q = score.qsos[i];
        EXPECT_EQ(q.line, expected[i].line) << i;
        EXPECT_EQ(q.call, expected[i].call) << i;
        EXPECT_EQ(q.band, expected[i].band) << i;
        EXPECT_EQ(q.dupe, expected[i].dupe) << i;
        EXPECT_EQ(Points(q), expected[i].points) << i;
    }
    EXPECT_EQ(score.bandTotals[4].Qsos, 4);
    EXPECT_EQ(score.bandTotals[4].QsoPoints, 24);
    EXPECT_EQ(score.bandTotals[4].ZonePoints, 100);
    EXPECT_EQ(score.bandTotals[3].QraPoints, 10);
    EXPECT_EQ(score.total.Qsos, 6);
    EXPECT_EQ(score.total.QsoPoints, 52);
    EXPECT_EQ(score.total.QraPoints, 20);
    EXPECT_EQ(score.total.ZonePoints, 200);
    EXPECT_EQ(score.total.OblastPoints, 100);
    EXPECT_EQ(score.Score(), 372);
}

TEST(ScoreLog, TakesThePointsRowAndTheExceptionsItIsGiven) {
    const std::string log =
        kHeader + Line("14", "12:00", "UA3DX", "5005") + Line("14", "12:01", "RA1AB/3", "3001");
    const QsoPointsRow row = QsoPointsOfZone("12 11 12 13 16 19 23\r\n12 11 12 13 5 19 23\r\n", 2);
    const CallExceptions exceptions = ParseExceptions("RA1AB/3 22\r\n");
    const LogScore score = ScoreLog(log, row, exceptions);
    ASSERT_EQ(score.qsos.size(), 2u);
    EXPECT_EQ(Points(score.qsos[0]), "[5][10][50][3D]");
    EXPECT_EQ(Points(score.qsos[1]), "[12][10][50][3S]");
    // Without the exception the portable call takes the cell of its last digit: 3A.
    EXPECT_EQ(Points(ScoreLog(log, row).qsos[1]), "[12][10][50][3A]");
}

TEST(ScoreLog, APortableNoteIsLearnedJustBeforeItsOwnQso) {
    // The portable call worked first untaught, then taught on 7 MHz; a note of another call and
    // a note that is no note teach nothing.
    const std::string log =
        kHeader + Line("14", "12:00", "RA1AB/3", "3001") + Line("7", "12:01", "RA1AB/3", "3002") +
        Line("21", "12:02", "RA1AB/3", "3003") + Line("28", "12:03", "UA9AA/3", "3004");
    const std::vector<std::string> notes = {"", "RA1AB/3 22", "UA9AA/3 22", "UA9AA/3 x"};
    const LogScore score = ScoreLog(log, kBuiltInQsoPoints, {}, notes);
    ASSERT_EQ(score.qsos.size(), 4u);
    EXPECT_EQ(Points(score.qsos[0]), "[12][10][50][3A]");
    EXPECT_EQ(Points(score.qsos[1]), "[12][  ][50][3S]");
    EXPECT_EQ(Points(score.qsos[2]), "[12][  ][50][  ]");
    EXPECT_EQ(Points(score.qsos[3]), "[12][10][50][  ]");
}

TEST(ScoreLog, ShortAndForeignLinesAreNoQsosButTheirHourStartsAPeriod) {
    // Long enough for a QSO line, but only a call follows the time.
    const std::string cut = "FEB.02.2002" + std::string(40, ' ') + "14   CW  09:00  UA3DX\r\n";
    const std::string log = kHeader + Line("14", "12:00", "UA3DX", "3005") + cut +
                            Line("14", "12:05", "UA3DX", "3005") + "\r\n" + "garbage\r\n";
    const LogScore score = ScoreLog(log, kBuiltInQsoPoints);
    ASSERT_EQ(score.qsos.size(), 2u);
    EXPECT_FALSE(score.qsos[1].dupe) << "the hour 09 of the cut line started a new period";
    EXPECT_EQ(score.qsos[1].line, 8u);
    EXPECT_TRUE(ScoreLog("", kBuiltInQsoPoints).qsos.empty());
}

// The operator's period marks, one per QSO, decide over the hours; any other text leaves the
// hours to decide. Three QSOs of one call on 14: the periods and the dupes they give.
TEST(ScoreLog, PeriodMarksDecideOverTheHours) {
    struct Case {
        const char* what;
        const char* secondHour;  // of the second QSO; the third follows it a minute later
        std::vector<std::string> marks;
        std::vector<int> periods;
        std::vector<bool> dupes;
    };
    const Case cases[] = {
        {"no marks, same hour", "12", {}, {1, 1, 1}, {false, true, true}},
        {"no marks, the hour goes back", "11", {}, {1, 2, 2}, {false, false, true}},
        {"a new period at the third", "12", {"", "", "NEW"}, {1, 1, 2}, {false, true, false}},
        {"no period though the hour went back", "11", {"", "SAME"}, {1, 1, 1}, {false, true, true}},
        {"both, marks longer than the log",
         "11",
         {"", "SAME", "NEW", "NEW"},
         {1, 1, 2},
         {false, true, false}},
        {"an unknown mark reads as none", "11", {"", "new", "P"}, {1, 2, 2}, {false, false, true}},
    };
    for (const Case& c : cases) {
        const std::string h = c.secondHour;
        const std::string log = kHeader + Line("14", "12:00", "UA3DX", "3005") +
                                Line("14", h + ":10", "UA3DX", "3005") +
                                Line("14", h + ":11", "UA3DX", "3005");
        const LogScore score = ScoreLog(log, kBuiltInQsoPoints, {}, {}, c.marks);
        ASSERT_EQ(score.qsos.size(), 3u) << c.what;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(score.qsos[i].period, c.periods[i]) << c.what << ", QSO " << i + 1;
            EXPECT_EQ(score.qsos[i].dupe, c.dupes[i]) << c.what << ", QSO " << i + 1;
        }
    }
}

// A mark is judged against the times the hour went back since the QSO before, lines that are
// no QSO included: SAME undoes them all, NEW starts one period.
TEST(ScoreLog, APeriodMarkCoversTheLinesSinceTheQsoBefore) {
    const std::string cut = "FEB.02.2002" + std::string(40, ' ') + "14   CW  09:00  UA3DX\r\n";
    const std::string log =
        kHeader + Line("14", "12:00", "UA3DX", "3005") + cut + Line("14", "08:00", "UA3DX", "3005");
    EXPECT_EQ(ScoreLog(log, kBuiltInQsoPoints).qsos[1].period, 3);
    const std::vector<std::string> same{"", "SAME"}, started{"", "NEW"};
    EXPECT_TRUE(ScoreLog(log, kBuiltInQsoPoints, {}, {}, same).qsos[1].dupe);
    EXPECT_EQ(ScoreLog(log, kBuiltInQsoPoints, {}, {}, started).qsos[1].period, 2);
}

// The log the program wrote for a short contest: the scorer reads its QSOs back with the
// totals of the score table the program appended. (Its portable QSO was logged with a learned
// exception, which a read-back does not have: it is given here as Exceptions.lst would.)
TEST(ScoreLog, ReadsBackTheTotalsOfALogTheProgramWrote) {
    const QsoPointsRow row = QsoPointsOfZone("12 11 12 13 16 19 23\r\n12 11 12 13 5 19 23\r\n", 2);
    const LogScore score =
        ScoreLog(TestData("log-contest.log"), row, ParseExceptions("UA1AB/3 22\r\n"));
    EXPECT_EQ(score.qsos.size(), 12u);
    EXPECT_EQ(score.bandTotals[3].Qsos, 3);
    EXPECT_EQ(score.bandTotals[4].Qsos, 9);
    EXPECT_EQ(score.total.QsoPoints, 87);
    EXPECT_EQ(score.total.QraPoints, 60);
    EXPECT_EQ(score.total.ZonePoints, 350);
    EXPECT_EQ(score.total.OblastPoints, 300);
    EXPECT_EQ(score.Score(), 797);
}

}  // namespace
}  // namespace kelp::rules
