// The report page: the headline, then one section per picture with its numbers under it.
#include "export/report.h"

#include "export/report_charts.h"
#include "export/report_numbers.h"
#include "export/report_style.h"
#include "export/svg.h"
#include "rules/calls.h"

namespace kelp::exports {

namespace {

// Assembles the report page as one HTML string. ReportHtml counts the log once into ReportNumbers
// and hands that to the section functions, which each return a piece of markup, so a picture and
// the table under it come from the same counts. The log's QSOs must be in time order, because the
// headline takes its span from the first and the last one. The off-times point to QSOs, which must
// stay alive until the page is built. Header values, warnings and table cells pass through
// Escaped, while the chart functions' output is inserted as it is.
std::string Duration(std::int64_t minutes) {
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

// A table row of cells, each escaped; the first cell a header cell.
std::string Row(const std::vector<std::string>& cells, std::string_view id = {}) {
    // Without an id the attribute is left out altogether. Cells must be plain text, as markup in
    // them would be escaped and shown literally.
    std::string out = "<tr" + (id.empty() ? std::string() : Attribute("id", id)) + ">";
    for (std::size_t i = 0; i < cells.size(); ++i)
        out += (i == 0 ? "<th>" : "<td>") + Escaped(cells[i]) + (i == 0 ? "</th>" : "</td>");
    return out + "</tr>\n";
}

std::string HeadRow(const std::vector<std::string>& cells) {
    std::string out = "<tr>";
    for (const std::string& cell : cells) out += "<th>" + Escaped(cell) + "</th>";
    return out + "</tr>\n";
}

// Opens a section element that the calling function must close itself. The id gets a suffix:
// "rate" becomes "rate-section".
std::string Heading(std::string_view id, std::string_view title) {
    return "<section" + Attribute("id", std::string(id) + "-section") + ">\n<h2>" + Escaped(title) +
           "</h2>\n";
}

// Each key is a pair of CSS class and visible name. The i element is empty and carries just the
// class, so its look is left to the style sheet.
std::string Legend(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string out = "<p class=\"legend\">";
    for (const auto& [cls, name] : keys)
        out += "<span><i" + Attribute("class", cls) + "></i>" + Escaped(name) + "</span>";
    return out + "</p>\n";
}

std::string Headline(const ExportLog& log, const ReportNumbers& n,
                     const std::vector<OffTime>& offTimes, const ReportPage& page) {
    const ExportHeader& h = log.header;
    std::string out = "<h1>" + Escaped(h.contest.empty() ? "Contest" : h.contest) + ": " +
                      Escaped(h.station) + "</h1>\n<table class=\"headline\" id=\"headline\">\n";
    // The time from first to last QSO less the off-times. Duration splits the minutes with
    // whole-number division, so 1425 reads "23 h 45 min".
    const std::int64_t operating = OperatingMinutes(log.qsos, offTimes);
    // The empty test guards front() and back(), which must not be called on an empty vector; such
    // a log shows its operating time without a span.
    std::string span = log.qsos.empty() ? std::string()
                                        : " (" + StampOf(log.qsos.front().Minute()) + " to " +
                                              StampOf(log.qsos.back().Minute()) + ")";
    // The first text of each pair becomes the row's id in the page, the second its value. The
    // visible name comes from kNames by the same index.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"category", h.category + (h.power.empty() ? "" : " " + h.power)},
        {"score", std::to_string(log.score)},
        {"qsos", std::to_string(n.total.qsos)},
        {"dupes", std::to_string(n.total.dupes)},
        {"qso-points", std::to_string(n.total.points[0])},
        {"qra-points", std::to_string(n.total.points[1])},
        {"zone-points", std::to_string(n.total.points[2])},
        {"oblast-points", std::to_string(n.total.points[3])},
        {"operating", Duration(operating) + span},
        {"off-times", std::to_string(offTimes.size()) + " of at least " +
                          std::to_string(page.minOffMinutes) + " minutes"},
    };
    // Must keep the length and order of rows: a row added there without a name here would read
    // past the end of this array.
    constexpr std::string_view kNames[] = {
        "Category",   "Claimed score", "QSOs",          "Dupes",          "QSO points",
        "QRA points", "Zone points",   "Oblast points", "Operating time", "Off-times"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += Row({std::string(kNames[i]), rows[i].second}, rows[i].first);
    // These rows follow the "Off-times" count directly, and their blank first cell makes them read
    // as its details.
    for (const OffTime& off : offTimes)
        out += Row({"", StampOf(off.before->Minute()) + " to " + StampOf(off.after->Minute()) +
                            " (" + Duration(off.Minutes()) + ")"});
    return out + "</table>\n";
}

std::string TimeKeys() {
    return Legend({{"off-key", "off-time"}, {"period-key", "new period"}});
}

std::string HoursSection(const ReportNumbers& n, const std::vector<OffTime>& offTimes) {
    std::string out = Heading("hours", "QSOs per clock hour, by band");
    std::vector<std::pair<std::string, std::string>> keys;
    // Bands run from 1 to 6, and the number makes the class, "b1" to "b6".
    for (int band = 1; band <= 6; ++band)
        keys.push_back({"b" + std::to_string(band), std::string(ShortBand(band)) + " MHz"});
    out += Legend(keys) + HoursChart(n, offTimes) + TimeKeys();
    // The column heads are fixed text in band order, so they must agree with the loop over bands 1
    // to 6 that fills the cells.
    out += "<table>\n" + HeadRow({"hour", "1.8", "3.5", "7", "14", "21", "28", "QSOs"});
    for (const HourNumbers& h : n.hours) {
        if (h.Total() == 0) continue;  // the picture shows the empty hours
        // h.hour counts hours and StampOf takes minutes, hence the factor 60. The rate and score
        // tables cut the stamp in the same way, so an hour has the same label in all three.
        std::vector<std::string> cells = {StampOf(h.hour * 60).substr(0, 13)};
        for (int band = 1; band <= 6; ++band) cells.push_back(std::to_string(h.byBand[band]));
        cells.push_back(std::to_string(h.Total()));
        out += Row(cells);
    }
    return out + "</table>\n</section>\n";
}

std::string RateSection(const ReportNumbers& n, const std::vector<OffTime>& offTimes) {
    std::string out = Heading("rate", "Rate: QSOs in each 10 minutes");
    // Both best windows give a count and a starting minute. ReportHtml calls this section when
    // there are hours to show, so an empty log does not reach it.
    out += "<p id=\"best\">Best 10 minutes: <b id=\"best10\">" + std::to_string(n.best10.qsos) +
           "</b> QSOs from " + Escaped(StampOf(n.best10.from)) +
           ". Best 60 minutes: <b id=\"best60\">" + std::to_string(n.best60.qsos) +
           "</b> QSOs from " + Escaped(StampOf(n.best60.from)) + ".</p>\n";
    out +=
        RateChart(n, offTimes) + Legend({{"best-key", "best 60 minutes"}, {"off-key", "off-time"}});
    out += "<table>\n" + HeadRow({"hour", ":00", ":10", ":20", ":30", ":40", ":50"});
    for (const HourNumbers& h : n.hours) {
        if (h.Total() == 0) continue;
        std::vector<std::string> cells = {StampOf(h.hour * 60).substr(0, 13)};
        // One cell for each ten-minute count, in the order of the heads ":00" to ":50"; the number
        // of entries in tens has to match those six columns.
        for (int count : h.tens) cells.push_back(std::to_string(count));
        out += Row(cells);
    }
    return out + "</table>\n</section>\n";
}

std::string ScoreSection(const ReportNumbers& n, const std::vector<OffTime>& offTimes) {
    std::string out = Heading("score", "The score over time");
    out += Legend({{"k0", "QSO points"},
                   {"k1", "QRA points"},
                   {"k2", "zone points"},
                   {"k3", "oblast points"}});
    out += ScoreChart(n, offTimes) + TimeKeys();
    out +=
        "<table>\n" + HeadRow({"at the end of", "QSOs", "QSO", "QRA", "zone", "oblast", "score"});
    for (const HourNumbers& h : n.hours) {
        // Skipping an hour without QSOs loses nothing here, because the rows hold running totals
        // and such an hour leaves them unchanged.
        if (h.Total() == 0) continue;
        // Index 5 is the last of the hour's six ten-minute steps, so the row shows the totals as
        // the hour closes, not what that hour added.
        const PointTally& t = h.scoreAfter[5];
        out += Row({StampOf(h.hour * 60).substr(0, 13) + "h", std::to_string(t.qsos),
                    std::to_string(t.points[0]), std::to_string(t.points[1]),
                    std::to_string(t.points[2]), std::to_string(t.points[3]),
                    std::to_string(t.Score())});
    }
    return out + "</table>\n</section>\n";
}

std::string ZonesSection(const ReportNumbers& n) {
    std::string out = Heading("zones", "RF zones per band and period");
    out += Legend({{"worked", "worked"}, {"missing", "missing"}});
    // With no zones the note stands in for the pictures; the loop below then adds nothing, but the
    // div is still opened and closed, so the markup stays balanced.
    if (n.zones.empty()) out += "<p>No zone points yet.</p>\n";
    out += "<div class=\"periods\">\n";
    for (const auto& [period, grid] : n.zones)
        out += "<div><h3>Period " + std::to_string(period) + "</h3>\n" + ZonesChart(period, grid) +
               "</div>\n";
    return out + "</div>\n</section>\n";
}

std::string OblastsSection(const ReportNumbers& n) {
    std::string out = Heading("oblasts", "Oblasts");
    out += "<p>Worked <b id=\"oblasts-worked\">" + std::to_string(n.oblastsWorked) +
           "</b> of 89; each worked one with the band and time of its first QSO.</p>\n";
    out += OblastsChart(n);
    std::string missing;
    // oblasts is indexed by oblast number from 1 to 89, and a null entry means not worked. Each
    // code brings its own leading blank, so the list can follow the colon directly.
    for (int oblast = 1; oblast <= 89; ++oblast)
        if (n.oblasts[oblast] == nullptr) missing += " " + std::string(rules::OblastCode(oblast));
    // The number comes from the counter and the codes from the null entries, so the two must
    // agree: with 60 worked it says 29 and 29 codes should follow.
    out += "<p id=\"oblasts-missing\">Missing (" + std::to_string(89 - n.oblastsWorked) +
           "):" + Escaped(missing) + "</p>\n";
    return out + "</section>\n";
}

std::string PositionsSection(const ReportNumbers& n) {
    std::string out = Heading("positions", "QSOs and points per position");
    out += PositionsChart(n);
    out += "<table>\n" +
           HeadRow({"position", "QSOs", "dupes", "QSO", "QRA", "zone", "oblast", "points"});
    // Starts at 1 because position 0 marks a QSO of a log with a single position. The upper bound
    // is included, so positions needs kMaxPositions + 1 entries.
    for (int position = 1; position <= kMaxPositions; ++position) {
        const PointTally& t = n.positions[position];
        if (t.qsos == 0) continue;
        out += Row({std::to_string(position), std::to_string(t.qsos), std::to_string(t.dupes),
                    std::to_string(t.points[0]), std::to_string(t.points[1]),
                    std::to_string(t.points[2]), std::to_string(t.points[3]),
                    std::to_string(t.Score())});
    }
    return out + "</table>\n</section>\n";
}

}  // namespace

// Returns the complete page as text and writes no file. The order of the appends below is the
// order on the page.
std::string ReportHtml(const ExportLog& log, const std::vector<OffTime>& offTimes,
                       const ReportPage& page) {
    const ReportNumbers n = CountReport(log);
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>" +
        Escaped(log.header.station) + " " + Escaped(log.header.contest) + "</title>\n<style>" +
        std::string(kReportStyle) + "</style>\n</head>\n<body>\n";
    out += Headline(log, n, offTimes, page);
    // An empty log skips the three sections built on hours, which need at least one QSO. Zones and
    // oblasts still follow, with no zone points and all 89 oblasts listed as missing.
    if (n.hours.empty()) {
        out += "<p id=\"no-qsos\">The log holds no QSOs yet.</p>\n";
    } else {
        // Tells the reader that neighbouring hours on the axes may lie far apart. The limit is
        // kept in hours and shown in whole days.
        if (!n.everyHour)
            out += "<p class=\"muted\">The log spans more than " +
                   std::to_string(kMaxAxisHours / 24) +
                   " days: the time axes show only the hours that hold QSOs.</p>\n";
        out += HoursSection(n, offTimes) + RateSection(n, offTimes) + ScoreSection(n, offTimes);
    }
    out += ZonesSection(n) + OblastsSection(n);
    if (n.hasPositions) out += PositionsSection(n);
    // Without warnings the whole section is left out, so no empty "Notes" heading appears.
    if (!page.warnings.empty()) {
        out += "<section id=\"notes-section\">\n<h2>Notes</h2>\n<ul>\n";
        for (const std::string& warning : page.warnings)
            out += "<li>" + Escaped(warning) + "</li>\n";
        out += "</ul>\n</section>\n";
    }
    out += "<footer>Made by KELP " + Escaped(page.version) + " from " + Escaped(page.logName) +
           ".</footer>\n</body>\n</html>\n";
    return out;
}

}  // namespace kelp::exports
