// The summary: one table row per period and band that holds QSOs, then the totals, the
// multipliers and the times. CR LF line ends like every file of the program.
#include "export/summary.h"

#include <array>
#include <map>
#include <utility>

#include "export/tally.h"
#include "platform/text.h"
#include "rules/station_serials.h"

namespace kelp::exports {

namespace {

using platform::RightAligned;

constexpr std::string_view kEnd = "\r\n";
// Band numbers index this list directly, so they must lie in 0 to 6; number 4 gives "14", and
// index 0 is a blank name.
constexpr std::string_view kBandNames[] = {"", "1.8", "3.5", "7", "14", "21", "28"};

using Row = PointTally;

//          1         2         3         4         5
// 12345678901234567890123456789012345678901234567890
// Period  Band   QSOs   QSO   QRA  ZONE   OBL
//      1  14       12    58    50   200   250
std::string TableRow(std::string_view first, std::string_view band, const Row& row) {
    // The columns are 8, 4, 7 and four times 6 characters, 43 in all. The headings are typed by
    // hand to these widths, so a change here has to be made in them too.
    std::string out =
        platform::PaddedTo(first, 8) + platform::PaddedTo(band, 4) + RightAligned(row.qsos, 7);
    for (long long value : row.points) out += RightAligned(value, 6);
    return out;
}

void Line(std::string& out, std::string_view text) {
    out += text;
    out += kEnd;
}

std::string Stamp(const ExportQso& q) {
    return q.date + " " + q.time;
}

// Whole hours, then the rest: 135 minutes give "2 h 15 min".
std::string Duration(std::int64_t minutes) {
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

}  // namespace

std::string SummaryText(const ExportLog& log, const std::vector<OffTime>& offTimes,
                        int minOffMinutes, const std::vector<std::string>& warnings) {
    // The pair key sorts by period first and then by band, which is the order the rows print in.
    // The first QSO of a pair creates its row with zero counts, so a band without QSOs gets no
    // row.
    std::map<std::pair<int, int>, Row> rows;  // by period and band
    std::map<std::pair<int, int>, std::string> zones;
    std::string oblasts;
    int oblastCount = 0;
    Row total;
    for (const ExportQso& q : log.qsos) {
        rows[{q.period, q.band}].Add(q);
        total.Add(q);
        // The zone is the first character of the received text; the test for empty guards that
        // access. Such a QSO still has its zone points in the row but adds nothing to the list.
        if (PointTally::Awarded(q, 2) && !q.received.empty())
            zones[{q.period, q.band}] += std::string(" ") + q.received[0];
        if (PointTally::Awarded(q, 3)) {
            oblasts += " " + q.points[3];
            ++oblastCount;
        }
    }

    std::string out;
    Line(out, log.header.contest + ": " + log.header.station);
    Line(out, "Entry: " + log.header.category +
                  (log.header.power.empty() ? "" : " " + log.header.power));
    Line(out, "");
    Line(out, "Period  Band   QSOs   QSO   QRA  ZONE   OBL");
    // With 22 spaces the first "pts" ends in column 25, right under "QSO", and the others follow
    // at the same step of 6.
    Line(out, std::string(22, ' ') + "pts   pts   pts   pts");
    for (const auto& [key, row] : rows)
        Line(out, TableRow(std::to_string(key.first), kBandNames[key.second], row));
    Line(out, TableRow("Total", "", total));
    Line(out, "");
    Line(out, "Multipliers:");
    for (const auto& [key, list] : zones)
        Line(out, "  zones, period " + std::to_string(key.first) + ", band " +
                      std::string(kBandNames[key.second]) + ":" + list);
    Line(out, "  oblasts: " + std::to_string(oblastCount) + (oblasts.empty() ? "" : ":") + oblasts);
    Line(out, "");
    // This figure comes from the log itself, not from the sums in `total`.
    Line(out, "Claimed score: " + std::to_string(log.score));
    // An empty log has no first or last QSO to take the times from, hence the fixed line.
    // Otherwise the times are those of the first and last entries as stored, so they span the
    // operation only if the log is in time order.
    if (log.qsos.empty()) {
        Line(out, "Operating time: 0 h 0 min");
    } else {
        Line(out, "Operating time: " + Duration(OperatingMinutes(log.qsos, offTimes)) + " (" +
                      Stamp(log.qsos.front()) + " to " + Stamp(log.qsos.back()) + ")");
    }
    // The limit is only printed here: the list is counted and shown as passed in, so it must
    // already have been chosen by that limit.
    Line(out, "Off-times of at least " + std::to_string(minOffMinutes) +
                  " minutes: " + std::to_string(offTimes.size()));
    for (const OffTime& off : offTimes)
        Line(out, "  " + Stamp(*off.before) + " to " + Stamp(*off.after) + " (" +
                      Duration(off.Minutes()) + ")");
    if (!warnings.empty()) {
        Line(out, "");
        Line(out, "Notes:");
        for (const std::string& warning : warnings) Line(out, "  " + warning);
    }
    return out;
}

std::string StationSummaryText(const ExportLog& log, const std::vector<std::uint16_t>& serials) {
    // Sorted by position number, so the rows print in ascending order.
    std::map<int, Row> positions;
    for (const ExportQso& q : log.qsos) positions[q.position].Add(q);
    std::string out;
    Line(out, "");
    Line(out, "Station: QSOs and points per position");
    Line(out, "Position       QSOs   QSO   QRA  ZONE   OBL  points");
    // The band cell stays blank but keeps its width, and the score is added as an eighth column, 8
    // wide, under "points".
    for (const auto& [position, row] : positions)
        Line(out, TableRow(std::to_string(position), "", row) + RightAligned(row.Score(), 8));
    const rules::SerialGaps gaps = rules::FindSerialGaps(serials);
    std::string runs;
    // A run from 5 to 7 prints as " 5-7" and a single serial 9 as " 9".
    for (const rules::SerialRange& run : gaps.runs)
        runs += " " + std::to_string(run.first) +
                (run.last > run.first ? "-" + std::to_string(run.last) : "");
    Line(out, "Serial gaps: " + std::to_string(gaps.count) + (runs.empty() ? "" : ":") + runs);
    return out;
}

}  // namespace kelp::exports
