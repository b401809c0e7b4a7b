// The log file's name, header, trailer and band column reader.
#include "log/log_file.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace kelp::log {
namespace {

using testing::CatchExit;
using testing::TestProgram;

// Joins lines with CR LF after each.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (auto line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// The call is cut to eight characters and a slash becomes a dash, one for one: RA9ABCD/P loses its
// P and ends as RA9ABCD-, and R3A/9/QRP ends as R3A-9-QR.
TEST(LogFileName, CutToEightWithSlashAsDash) {
    struct Case {
        std::string_view call, name;
    } cases[] = {{"UA3ABC", "UA3ABC.log"},
                 {"UA3ABC/1", "UA3ABC-1.log"},
                 {"RA9ABCD/P", "RA9ABCD-.log"},
                 {"R3A/9/QRP", "R3A-9-QR.log"}};
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setup.OwnCall = c.call;
        EXPECT_EQ(c.name, LogFileName(t.p())) << c.call;
        EXPECT_EQ(c.name.substr(0, c.name.size() - 4), LogBaseName(t.p())) << c.call;
    }
}

// The part of the header behind the address lines. It does not depend on the setup values these
// tests change, so both header tests share it.
const std::string kHeaderTail = Lines({
    "Club     :",
    "Equipment:",
    "Antennae :",
    "Comments :",
    "<END-OF-HEAD>",
    "------------------------------------------------------------------------",
    "DATE        BAND MODE  UT    STATION    SENT   RCVD     QSO QRA ZONE OBL",
    "                                                        pts pts  pts",
    "------------------------------------------------------------------------",
    "<START-OF-LOG>",
});

TEST(LogHeader, FromTheSetupWithOnlyTheSecondAddressLine) {
    TestProgram t;
    auto& s = t.p().setup;
    s.OwnCall = "UA3ABC";
    s.CategoryText = "SOAB";
    s.PowerText = "LOW POWER";
    s.OperatorName = "Ivan Petrov";
    s.Email = "ua3abc@example.org";
    s.AddressLines[1] = "Moscow";
    EXPECT_EQ(Lines({"<START-OF-HEAD>", "Contest  : THE GRAND KELP CUP CW CONTEST",
                     "Station  : UA3ABC", "Entry    : SOAB LOW POWER", "Name     : Ivan Petrov",
                     "E-mail   : ua3abc@example.org", "Address  : Moscow"}) +
                  kHeaderTail,
              LogHeaderText(t.p()));
}

TEST(LogHeader, NoAddressLinesThreeAddressLines) {
    TestProgram t;
    auto& s = t.p().setup;
    s.OwnCall = "RA9XYZ";
    // Empty values keep their rows, unlike empty address lines. Entry ends in two blanks: one
    // behind the colon and one between the empty category and the empty power.
    const std::string head =
        Lines({"<START-OF-HEAD>", "Contest  : THE GRAND KELP CUP CW CONTEST", "Station  : RA9XYZ",
               "Entry    :  ", "Name     : ", "E-mail   : "});
    EXPECT_EQ(head + kHeaderTail, LogHeaderText(t.p()));
    s.AddressLines[0] = "a";
    s.AddressLines[1] = "b";
    s.AddressLines[2] = "c";
    EXPECT_EQ(head + Lines({"Address  : a", "Address  : b", "Address  : c"}) + kHeaderTail,
              LogHeaderText(t.p()));
}

// The table goes behind what the file already holds, starting with the end mark of the log, and
// bands without QSOs still get their row of zeros.
TEST(ScoreTable, EmptyLogGivesZeroRowsAppendedToTheLog) {
    TestProgram t;
    t.p().setup.OwnCall = "UA3ABC";
    t.fake.WriteFile("UA3ABC.log", "<START-OF-LOG>\r\n");
    WriteScoreTable(t.p());
    EXPECT_EQ(Lines({"<START-OF-LOG>",
                     "<END-OF-LOG>",
                     "",
                     "SCORE TABLE:",
                     "-------------------------------------",
                     "Band     QSOs:  QSO   QRA  ZONE   OBL",
                     "                pts   pts   pts   pts",
                     "-------------------------------------",
                     "1.8         0     0     0     0     0",
                     "3.5         0     0     0     0     0",
                     "7           0     0     0     0     0",
                     "14          0     0     0     0     0",
                     "21          0     0     0     0     0",
                     "28          0     0     0     0     0",
                     "",
                     "Total       0     0     0     0     0",
                     "-------------------------------------",
                     "",
                     "FINAL SCORE:      0 + 0 + 0 + 0 = 0",
                     "-------------------------------------",
                     "* VESTRA software",
                     "<END-OF-FILE>"}),
              t.fake.ReadFile("UA3ABC.log"));
}

TEST(ScoreTable, WideNumbersPushTheRowAndTheSumDoesNotOverflow) {
    TestProgram t;
    t.p().setup.OwnCall = "UA3ABC";
    auto& sc = t.p().scoring;
    // The five values are the number of QSOs, then QSO, QRA, zone and oblast points; indexes 3 and
    // 6 are the rows for 7 and 28. Total is set by hand and printed as it stands, not summed from
    // the bands: its 2000000000 QRA points stand in no band.
    sc.BandTotals[3] = {12, 150, 100, 2050, 500};
    sc.BandTotals[6] = {1234567, 2000000000, 0, 50, 0};
    sc.Total = {1234579, 2000000150, 2000000000, 2100, 500};
    t.fake.WriteFile("UA3ABC.log", "");
    WriteScoreTable(t.p());
    const auto lines = platform::SplitLines(t.fake.ReadFile("UA3ABC.log"));
    // The file starts empty, so the table begins at index 0: the six band rows are at 7 to 12, the
    // totals at 14 and the final score at 17.
    ASSERT_EQ(21u, lines.size());
    EXPECT_EQ("7          12   150   100  2050   500", lines[9]);
    // A number too wide for its column is written in full and runs into the one before it: 1234567
    // and 2000000000 stand here without a blank between them.
    EXPECT_EQ("28    12345672000000000     0    50     0", lines[12]);
    EXPECT_EQ("Total 123457920000001502000000000  2100   500", lines[14]);
    // The sum 4000002750 is more than a signed 32-bit number can hold (2147483647), so adding up
    // in such a type would fail here.
    EXPECT_EQ("FINAL SCORE:2000000150 + 2000000000 + 2100 + 500 = 4000002750", lines[17]);
}

TEST(ScoreTable, FailedAppendEndsTheProgramNamingTheFile) {
    TestProgram t;
    t.p().setup.OwnCall = "UA3ABC";
    t.fake.files->Fail("AppendSync", 28);
    const auto result = CatchExit([&] { WriteScoreTable(t.p()); });
    ASSERT_TRUE(result.exited);
    EXPECT_NE(0, result.code);
    EXPECT_NE(std::string::npos, result.report.find("UA3ABC.log")) << result.report;
    // The expected text comes from ErrorText itself, so the report must give the cause, error 28,
    // without the test fixing its wording.
    EXPECT_NE(std::string::npos, result.report.find(platform::ErrorText(28))) << result.report;
}

TEST(ScoreTable, LogThatLacksQsosOrIsGoneIsMadeWholeFirst) {
    struct Case {
        const char* what;
        std::size_t behind;
        bool wholeLogDue;
        bool header;       // the file holds the header (else `file`)
        const char* file;  // nullptr: no log file under its name
    } cases[] = {{"a QSO the file lacks", 1, false, true, nullptr},
                 {"a whole-log write due", 1, true, false, "partial"},
                 {"the log removed", 0, false, false, nullptr}};
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setup.OwnCall = "UA3ABC";
        // The list form has no year; in the file FEB.02 becomes FEB.02.2002.
        t.p().log.QsoList = {"FEB.0214  CW 12:34 UA3ABC     2001  3005  12 10 50 MA"};
        t.p().log.Behind = c.behind;
        t.p().log.WholeLogDue = c.wholeLogDue;
        if (c.header) t.fake.WriteFile("UA3ABC.log", LogHeaderText(t.p()));
        if (c.file != nullptr) t.fake.WriteFile("UA3ABC.log", c.file);
        WriteScoreTable(t.p());
        const std::string log = t.fake.ReadFile("UA3ABC.log");
        // Finding the text at position 0 proves that nothing stands before the header, so the file
        // holding "partial" was replaced and not added to. The end mark straight after the QSO
        // shows that its line is there once and the table follows it.
        EXPECT_EQ(0u,
                  log.find(LogHeaderText(t.p()) +
                           "FEB.02.2002  14   CW  12:34  UA3ABC     2001   3005      12  10  50  "
                           "MA\r\n<END-OF-LOG>\r\n"))
            << c.what;
        // Once the log is whole both marks must be down; left set, they would still call for lines
        // the file now has.
        EXPECT_EQ(0u, t.p().log.Behind) << c.what;
        EXPECT_FALSE(t.p().log.WholeLogDue) << c.what;
    }
}

}  // namespace
}  // namespace kelp::log
