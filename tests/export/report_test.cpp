// The report read back as XML: the pictures' elements hold the numbers counted by hand from a
// small log; the headline agrees with the summary and the Cabrillo file; empty and tiny logs,
// hostile header texts, the positions of a merged log, the command and its problems.
#include "export/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "export/export_command.h"
#include "export/export_fixture.h"
#include "export/off_times.h"

namespace kelp::exports::testing {
namespace {

using kelp::testing::TestData;

// The page as an XML document; a page that is no well-formed document fails the test.
struct Page {
    pugi::xml_document doc;
    explicit Page(const std::string& html) {
        const pugi::xml_parse_result r =
            doc.load_string(html.c_str(), pugi::parse_default | pugi::parse_doctype);
        EXPECT_TRUE(r) << r.description() << " at byte " << r.offset << ": "
                       << html.substr(r.offset > 40 ? r.offset - 40 : 0, 80);
    }
    pugi::xpath_node_set All(const char* path) const { return doc.select_nodes(path); }
    std::string Text(const char* path) const { return doc.select_node(path).node().text().get(); }
};

double Number(const pugi::xml_node& node, const char* attribute) {
    return node.attribute(attribute).as_double();
}

struct ReportFolder : ::testing::Test, ExportFolder {
    CommandResult Run(std::vector<std::string> args) {
        return RunReportCommand(files(), {2026, 2, 3, 4, 5, 6}, args, "1.2.3");
    }
    // The report of `log` written by the command, read back.
    std::string ReportOf(const std::string& log) {
        Put("UA3DX.log", log);
        const CommandResult r = Run({"UA3DX.log"});
        EXPECT_EQ(0, r.code) << r.err;
        EXPECT_EQ("UA3DX.html\n", r.out);
        return Read("UA3DX.html");
    }
};

// report-contest.log, own zone 3, the built-in points: ten QSOs from 12:00 to 00:10 the next
// day; off-times of 30, 100 and 545 minutes; a dupe; a station outside Russia; a new period.
TEST_F(ReportFolder, TheChartsHoldTheNumbersCountedByHand) {
    const Page page(ReportOf(TestData("report-contest.log")));

    // QSOs per clock hour and band: every hour from 12 to 00 has its group; the empty ones none.
    const std::map<std::string, std::map<std::string, int>> hours = {
        {"2002-02-02 12", {{"7", 2}, {"14", 3}}},
        {"2002-02-02 13", {{"14", 1}, {"21", 2}}},
        {"2002-02-02 15", {{"28", 1}}},
        {"2002-02-03 00", {{"7", 1}}},
    };
    const auto groups = page.All("//svg[@id='hours']/g[@class='hour']");
    EXPECT_EQ(13u, groups.size());
    double perQso = 0, base = 0;
    for (const pugi::xpath_node& g : groups) {
        const std::string hour = g.node().attribute("data-hour").value();
        std::map<std::string, int> bars;
        double top = 0;  // where the next bar of the stack must end
        for (pugi::xml_node rect : g.node().children("rect")) {
            const int qsos = rect.attribute("data-qsos").as_int();
            bars[rect.attribute("data-band").value()] = qsos;
            // Every bar is as high as its QSOs, on one scale, stacked without a gap.
            if (perQso == 0) {
                perQso = Number(rect, "height") / qsos;
                base = Number(rect, "y") + Number(rect, "height");
            }
            EXPECT_NEAR(perQso * qsos, Number(rect, "height"), 0.11) << hour;
            EXPECT_NEAR(top == 0 ? base : top, Number(rect, "y") + Number(rect, "height"), 0.11)
                << hour;
            top = Number(rect, "y");
        }
        const auto expected = hours.find(hour);
        const std::map<std::string, int> none;
        EXPECT_EQ(expected == hours.end() ? none : expected->second, bars) << hour;
    }
    // The tallest hour (5 QSOs) reaches at most the top of the plot.
    EXPECT_LE(5 * perQso, base);

    // QSOs in each 10 minutes.
    std::map<std::string, int> tens;
    for (const pugi::xpath_node& r : page.All("//svg[@id='rate']/rect[@class='ten']"))
        tens[r.node().attribute("data-from").value()] = r.node().attribute("data-qsos").as_int();
    const std::map<std::string, int> expectedTens = {
        {"2002-02-02 1200", 2}, {"2002-02-02 1230", 1}, {"2002-02-02 1240", 1},
        {"2002-02-02 1250", 1}, {"2002-02-02 1300", 1}, {"2002-02-02 1310", 1},
        {"2002-02-02 1320", 1}, {"2002-02-02 1500", 1}, {"2002-02-03 0010", 1}};
    EXPECT_EQ(expectedTens, tens);
    // The best 60 minutes run from 12:35 (six QSOs), more than any clock hour holds.
    EXPECT_EQ("6", page.Text("//b[@id='best60']"));
    EXPECT_EQ("2", page.Text("//b[@id='best10']"));
    const pugi::xml_node best =
        page.doc.select_node("//svg[@id='rate']/rect[@class='best']").node();
    EXPECT_NE(std::string::npos,
              std::string(best.child_value("title")).find("6 QSOs from 2002-02-02 1235"));

    // The off-times and the new period marked on the time axis of each time chart.
    for (const char* chart : {"hours", "rate", "score"}) {
        std::vector<int> off;
        for (const pugi::xpath_node& r :
             page.All((std::string("//svg[@id='") + chart + "']/rect[@class='off']").c_str()))
            off.push_back(r.node().attribute("data-minutes").as_int());
        EXPECT_EQ((std::vector<int>{30, 100, 545}), off) << chart;
        EXPECT_EQ(
            1u, page.All((std::string("//svg[@id='") + chart + "']/line[@class='period']").c_str())
                    .size());
    }

    // The oblasts: five worked, with the band and time of their first QSO; the rest missing.
    std::map<std::string, std::string> worked;
    for (const pugi::xpath_node& r : page.All("//svg[@id='oblasts']/rect[@class='worked']"))
        worked[r.node().attribute("data-oblast").value()] =
            std::string(r.node().attribute("data-band").value()) + " " +
            r.node().attribute("data-time").value();
    const std::map<std::string, std::string> expectedOblasts = {{"3D", "14 2002-02-02 1200"},
                                                                {"1A", "14 2002-02-02 1205"},
                                                                {"3X", "7 2002-02-02 1235"},
                                                                {"9A", "14 2002-02-02 1250"},
                                                                {"0K", "21 2002-02-02 1310"}};
    EXPECT_EQ(expectedOblasts, worked);
    EXPECT_EQ(84u, page.All("//svg[@id='oblasts']/rect[@class='missing']").size());
    EXPECT_EQ("5", page.Text("//b[@id='oblasts-worked']"));

    // The zones of each period, by band.
    std::map<std::string, std::set<int>> zones;
    for (const pugi::xpath_node& r :
         page.All("//svg[starts-with(@id,'zones-')]/rect[@class='worked']"))
        zones[std::string(r.parent().attribute("id").value()) + " " +
              r.node().attribute("data-band").value()]
            .insert(r.node().attribute("data-zone").as_int());
    const std::map<std::string, std::set<int>> expectedZones = {{"zones-1 14", {1, 3, 5}},
                                                                {"zones-1 7", {3}},
                                                                {"zones-1 21", {1, 7}},
                                                                {"zones-1 28", {3}},
                                                                {"zones-2 7", {3}}};
    EXPECT_EQ(expectedZones, zones);

    // The headline.
    EXPECT_EQ("10", page.Text("//tr[@id='qsos']/td"));
    EXPECT_EQ("1", page.Text("//tr[@id='dupes']/td"));
    EXPECT_EQ("0 h 55 min (2002-02-02 1200 to 2002-02-03 0010)",
              page.Text("//tr[@id='operating']/td"));
    // No station positions in a log of one position.
    EXPECT_TRUE(page.All("//*[@id='positions-section']").empty());
}

// The claimed score and the point totals of the summary and the Cabrillo file for the same log.
TEST_F(ReportFolder, TheNumbersAreThoseOfTheSummaryAndTheCabrillo) {
    for (const char* fixture : {"report-contest.log", "export-contest.log"}) {
        SCOPED_TRACE(fixture);
        if (std::string(fixture) == "export-contest.log")
            Put("Points.lst", TestData("export-contest-points.lst"));
        const std::string log = TestData(fixture);
        Put("UA3DX.log", log);
        const ExportOutcome both = WriteExports(
            files(), Request("UA3DX.log", {ExportKind::kSummary, ExportKind::kCabrillo}));
        ASSERT_EQ("", both.problem);
        const Page page(ReportOf(log));
        const std::string summary = Read("UA3DX.sum"), cabrillo = Read("UA3DX.cbr");

        const std::string score = page.Text("//tr[@id='score']/td");
        EXPECT_NE(std::string::npos, summary.find("Claimed score: " + score + "\r\n"));
        EXPECT_NE(std::string::npos, cabrillo.find("CLAIMED-SCORE: " + score + "\r\n"));
        // The summary's total row: QSOs and the four kinds of points.
        const std::size_t total = summary.find("\r\nTotal ");
        std::istringstream row(
            summary.substr(total + 7, summary.find('\r', total + 2) - total - 7));
        std::vector<std::string> numbers;
        for (std::string word; row >> word;) numbers.push_back(word);
        EXPECT_EQ(
            (std::vector<std::string>{
                page.Text("//tr[@id='qsos']/td"), page.Text("//tr[@id='qso-points']/td"),
                page.Text("//tr[@id='qra-points']/td"), page.Text("//tr[@id='zone-points']/td"),
                page.Text("//tr[@id='oblast-points']/td")}),
            numbers);
        // The score over time ends at the claimed score.
        const auto rows = page.All("//section[@id='score-section']/table/tr");
        EXPECT_EQ(score, rows[rows.size() - 1].node().last_child().text().get());
    }
}

// A page that stands alone: one style sheet, no script, nothing fetched, every chart sized.
void ExpectSelfContained(const Page& page, const std::string& html) {
    EXPECT_EQ(1u, page.All("/html/head/style").size());
    EXPECT_EQ(1u, page.All("/html/head/meta[@charset='utf-8']").size());
    EXPECT_TRUE(page.All("//script").empty());
    EXPECT_TRUE(page.All("//*[@src or @href or @xlink:href]").empty());
    EXPECT_EQ(std::string::npos, html.find("url("));
    EXPECT_EQ(std::string::npos, html.find("@import"));
    for (const pugi::xpath_node& svg : page.All("//svg")) {
        EXPECT_GT(Number(svg.node(), "width"), 0) << svg.node().attribute("id").value();
        EXPECT_GT(Number(svg.node(), "height"), 0) << svg.node().attribute("id").value();
    }
}

TEST_F(ReportFolder, AnEmptyLogAndALogOfOneQsoGiveAWholePage) {
    const std::string head =
        "<START-OF-HEAD>\r\nContest  : THE GRAND KELP CUP CW CONTEST\r\nStation  : UA3DX\r\n"
        "Entry    : SOAB LOW POWER\r\n<END-OF-HEAD>\r\n<START-OF-LOG>\r\n";
    struct Case {
        std::string log;
        std::size_t hourBars, oblastsWorked;
        const char* score;
    };
    const Case cases[] = {
        {head, 0, 0, "0"},
        // Own zone 3, zone 5 received: 16 QSO points, 10 QRA, 50 zone, 50 oblast.
        {head + "FEB.02.2002  14   CW  23:59  UA9AA      3001   5011      16  10  50  9A\r\n", 1, 1,
         "126"},
    };
    for (const Case& c : cases) {
        const std::string html = ReportOf(c.log);
        const Page page(html);
        ExpectSelfContained(page, html);
        EXPECT_EQ(c.hourBars, page.All("//svg[@id='hours']/g/rect").size());
        EXPECT_EQ(c.oblastsWorked, page.All("//svg[@id='oblasts']/rect[@class='worked']").size());
        EXPECT_EQ(89u, page.All("//svg[@id='oblasts']/rect").size());
        EXPECT_EQ(c.score, page.Text("//tr[@id='score']/td"));
        EXPECT_EQ(c.hourBars == 0, !page.All("//p[@id='no-qsos']").empty());
    }
}

// A wrong date can put a QSO decades away: the time axes then hold only the hours with QSOs,
// and a date before 1970 counts its hours and minutes like any other.
TEST_F(ReportFolder, ALogOverYearsGetsOnlyTheHoursThatHoldQsos) {
    const Page page(
        ReportOf("<START-OF-HEAD>\r\nStation  : UA3DX\r\n<START-OF-LOG>\r\n"
                 "DEC.31.1969  7    CW  23:55  RA1AB      3001   1005      11  10  50  1A\r\n"
                 "FEB.02.2002  14   CW  12:07  UA9AA      3002   5011      16  10  50  9A\r\n"));
    std::vector<std::string> hours;
    for (const pugi::xpath_node& g : page.All("//svg[@id='hours']/g"))
        hours.push_back(g.node().attribute("data-hour").value());
    EXPECT_EQ((std::vector<std::string>{"1969-12-31 23", "2002-02-02 12"}), hours);
    std::vector<std::string> tens;
    for (const pugi::xpath_node& r : page.All("//svg[@id='rate']/rect[@class='ten']"))
        tens.push_back(r.node().attribute("data-from").value());
    EXPECT_EQ((std::vector<std::string>{"1969-12-31 2350", "2002-02-02 1200"}), tens);
    EXPECT_EQ(1u, page.All("//svg[@id='hours']/rect[@class='off']").size());
}

TEST_F(ReportFolder, WhatTheLogHoldsIsWrittenAsText) {
    std::string log = TestData("report-contest.log");
    log.replace(log.find("THE GRAND KELP CUP CW CONTEST"), 29,
                "</title><script>alert(1)</script>&amp; \"x\" 'y'");
    log.replace(log.find("SOAB LOW POWER"), 14, "SOAB \x8F\xE0\xA8\x01");
    Put("Options.ini", "[cabrillo]\ncontest = KELP-CUP\n");  // the title is no Cabrillo value
    const std::string html = ReportOf(log);
    const Page page(html);
    ExpectSelfContained(page, html);
    EXPECT_EQ("</title><script>alert(1)</script>&amp; \"x\" 'y': UA3DX",
              page.Text("/html/body/h1"));
    // Bytes of no UTF-8 text become the replacement character.
    EXPECT_EQ("SOAB \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
              page.Text("//tr[@id='category']/td"));
}

// A merged log of a multi-operator station: its QSOs carry their position.
TEST(ReportPositions, ASectionPerPositionOnlyWhenTheQsosCarryOne) {
    std::string problem;
    ExportLog log = ReadExportLog(TestData("report-contest.log"), "", {}, problem);
    ASSERT_EQ("", problem);
    const auto offTimes = OffTimes(log.qsos, 30);
    EXPECT_EQ(std::string::npos, ReportHtml(log, offTimes, {}).find("positions-section"));
    // QSOs 1..4 from position 2, the rest from position 5.
    for (std::size_t i = 0; i < log.qsos.size(); ++i) log.qsos[i].position = i < 4 ? 2 : 5;
    const std::string html = ReportHtml(log, offTimes, {});
    const Page page(html);
    std::map<int, int> bars;
    for (const pugi::xpath_node& r : page.All("//svg[@id='positions']/rect"))
        bars[r.node().attribute("data-position").as_int()] =
            r.node().attribute("data-qsos").as_int();
    EXPECT_EQ((std::map<int, int>{{1, 0}, {2, 4}, {3, 0}, {4, 0}, {5, 6}, {6, 0}, {7, 0}, {8, 0}}),
              bars);
    // The table: position, QSOs, dupes, the four kinds, the points; the rows add up to the score.
    const auto rows = page.All("//section[@id='positions-section']/table/tr[th and td]");
    ASSERT_EQ(2u, rows.size());
    long long points = 0;
    for (const pugi::xpath_node& row : rows) points += row.node().last_child().text().as_llong();
    EXPECT_EQ(log.score, points);
    EXPECT_EQ("2", std::string(rows[0].node().first_child().text().get()));
    EXPECT_EQ("4", std::string(rows[0].node().child("td").text().get()));
}

TEST_F(ReportFolder, TheCommandTakesTheOwnCallsLogAndRefusesWhatTheExportsRefuse) {
    Put("KELP.ini", "UA3DX\r\n42113 1\r\n21009\r\nT191625\r\n");
    Put("UA3DX.log", TestData("report-contest.log"));
    CommandResult r = Run({});
    EXPECT_EQ(0, r.code) << r.err;
    EXPECT_EQ("UA3DX.html\n", r.out);
    EXPECT_FALSE(Has("UA3DX.cbr"));

    r = Run({"a.log", "b.log"});
    EXPECT_EQ(2, r.code);
    EXPECT_EQ("Usage: kelp report [--station] [LOG]\n", r.err);

    Put("bad.log",
        "<START-OF-LOG>\r\nFEB.30.2002  14   CW  12:00  UA3DX      3001   3005"
        "      12  10  50  3D\r\n");
    r = Run({"bad.log"});
    EXPECT_EQ(1, r.code);
    EXPECT_EQ(0u, r.err.find("kelp: bad.log line 2: no date in the form FEB.02.2002")) << r.err;
    EXPECT_FALSE(Has("bad.html"));
}

}  // namespace
}  // namespace kelp::exports::testing
