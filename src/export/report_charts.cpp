/*
 * Draws each picture of the report as one SVG string from the counts CountReport has gathered. The
 * three time charts share one frame: AxisTop picks a scale, XOf turns minutes into x positions on
 * the axis that `hours` defines, and Marks, ValueAxis and TimeAxis draw around the data. SVG
 * paints later elements over earlier ones, so the order of the calls decides what covers what:
 * shading first, then the grid, then the bars or areas. The other charts lay out fixed rows and
 * cells.
 */
#include "export/report_charts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "export/svg.h"
#include "rules/calls.h"

namespace kelp::exports {

namespace {

constexpr std::string_view kBands[] = {"", "1.8", "3.5", "7", "14", "21", "28"};
// The order is that of `PointTally::points`: CountReport treats index 2 as zones and 3 as oblasts,
// and ScoreChart uses the same index for the classes k0 to k3.
constexpr std::string_view kKinds[] = {"QSO", "QRA", "zone", "oblast"};

// The time charts: the plot inside its margins, the axis labels below it.
constexpr double kWidth = 800, kLeft = 48, kRight = 12, kTop = 12, kPlot = 200, kBelow = 40;
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kBase = kTop + kPlot;  // the y of the zero line

// The step of the value axis: 1, 2 or 5 times a power of ten, about a quarter of the top.
long long Step(long long top) {
    // Tries 1, 2, 5, 10, 20, 50 and so on and takes the first whose fourfold reaches the top. For
    // 37, the step 5 reaches 20 and 10 reaches 40, so the step is 10.
    long long step = 1;
    while (true) {
        for (long long m : {1, 2, 5})
            if (step * m * 4 >= top) return step * m;
        step *= 10;
    }
}

// The top of the value axis: the largest value rounded up to whole steps, at least one step.
long long AxisTop(long long largest) {
    // Raising zero to 1 keeps the top positive, so Height has no zero divisor. 37 gives (37 + 9) /
    // 10 = 4 steps, a top of 40. The top stays within four steps, so Step gives ValueAxis the same
    // step again and the last grid line falls exactly on the top.
    const long long step = Step(std::max(largest, 1LL));
    return std::max(1LL, (largest + step - 1) / step) * step;
}

double Height(long long value, long long top) {
    return static_cast<double>(value) * kPlot / static_cast<double>(top);
}

std::string Data(std::string_view name, long long value) {
    return Attribute(name, std::to_string(value));
}

// Where a minute lies on the time axis; nothing for an hour the axis leaves out.
std::optional<double> XOf(const ReportNumbers& n, std::int64_t minute) {
    const std::int64_t hour = HourOf(minute);
    // The hours can have gaps, so the index cannot be worked out from the first hour; the search
    // needs them in rising order.
    const auto it =
        std::lower_bound(n.hours.begin(), n.hours.end(), hour,
                         [](const HourNumbers& h, std::int64_t value) { return h.hour < value; });
    if (it == n.hours.end() || it->hour != hour) {
        // A span such as the best 60 minutes may end past the last hour shown. Each minute of the
        // hour right after it maps to the right edge, so the shading still gets an end.
        if (it == n.hours.end() && !n.hours.empty() && hour == n.hours.back().hour + 1)
            return kLeft + kPlotWidth;  // the end of the last hour
        return std::nullopt;
    }
    // With 10 hours a slot is 740 / 10 = 74 wide, so half past in the third hour lies at 48 + 2.5
    // * 74 = 233.
    const double slot = kPlotWidth / static_cast<double>(n.hours.size());
    return kLeft + (static_cast<double>(it - n.hours.begin()) +
                    static_cast<double>(minute - hour * 60) / 60.0) *
                       slot;
}

// The value axis: grid lines and their numbers.
void ValueAxis(Svg& svg, long long top) {
    const long long step = Step(top);
    for (long long v = 0; v <= top; v += step) {
        const double y = kBase - Height(v, top);
        svg.Line(kLeft, y, kLeft + kPlotWidth, y, v == 0 ? "axis" : "grid");
        svg.Text(kLeft - 4, y + 4, std::to_string(v), "tick", "end");
    }
}

// The hours below the plot, thinned to at most about 24 labels, and the date at each new day.
void TimeAxis(Svg& svg, const ReportNumbers& n) {
    const double slot = kPlotWidth / static_cast<double>(n.hours.size());
    std::size_t every = 1;
    // Takes the first spacing that brings the whole-number quotient to 24 or less: for 30 hours,
    // 30 / 2 = 15, so even hours are labelled. Each spacing divides 24 and the test below uses the
    // hour since 1970, so labels fall on the same clock hours each day.
    for (std::size_t e : {1, 2, 3, 4, 6, 12, 24}) {
        every = e;
        if (n.hours.size() / e <= 24) break;
    }
    std::string lastDay;
    for (std::size_t i = 0; i < n.hours.size(); ++i) {
        // The cuts below rely on the layout "2002-02-02 1200": ten characters of date, a space,
        // then the hour. The charts cut the same stamp at 13 for date and hour.
        const std::string stamp = StampOf(n.hours[i].hour * 60);
        const double x = kLeft + static_cast<double>(i) * slot;
        if (n.hours[i].hour % static_cast<std::int64_t>(every) == 0 || i == 0)
            svg.Text(x + slot / 2, kBase + 14, stamp.substr(11, 2), "tick", "middle");
        if (stamp.substr(0, 10) != lastDay) {
            lastDay = stamp.substr(0, 10);
            svg.Line(x, kBase, x, kBase + 30, "axis");
            svg.Text(x + 2, kBase + 30, lastDay, "tick");
        }
    }
}

// Off-times shaded behind the bars, and a line at each period after the first.
void Marks(Svg& svg, const ReportNumbers& n, const std::vector<OffTime>& offTimes) {
    for (const OffTime& off : offTimes) {
        const auto from = XOf(n, off.before->Minute()), to = XOf(n, off.after->Minute());
        // An end outside the axis leaves no place to draw to, so the whole off-time is skipped.
        if (!from || !to) continue;
        svg.Rect(
            *from, kTop, *to - *from, kPlot, "off",
            "off-time " + StampOf(off.before->Minute()) + " to " + StampOf(off.after->Minute()),
            Data("data-minutes", off.Minutes()));
    }
    for (std::size_t i = 1; i < n.periods.size(); ++i) {
        const auto x = XOf(n, n.periods[i].minute);
        if (!x) continue;
        svg.Line(*x, kTop, *x, kBase, "period");
        svg.Text(*x + 3, kTop + 10, "period " + std::to_string(n.periods[i].period), "mark");
    }
}

}  // namespace

std::string_view ShortBand(int band) {
    return band >= 1 && band <= 6 ? kBands[band] : kBands[0];
}

std::string HoursChart(const ReportNumbers& n, const std::vector<OffTime>& offTimes) {
    Svg svg("hours", kWidth, kBase + kBelow, "QSOs per clock hour, stacked by band");
    long long largest = 0;
    for (const HourNumbers& h : n.hours) largest = std::max<long long>(largest, h.Total());
    const long long top = AxisTop(largest);
    Marks(svg, n, offTimes);
    ValueAxis(svg, top);
    const double slot = kPlotWidth / static_cast<double>(n.hours.size());
    for (std::size_t i = 0; i < n.hours.size(); ++i) {
        const HourNumbers& h = n.hours[i];
        const std::string stamp = StampOf(h.hour * 60);
        svg.Open("hour",
                 Attribute("data-hour", stamp.substr(0, 13)) + Data("data-qsos", h.Total()));
        // SVG y grows downward, so the stack climbs by taking each height off `y` before drawing.
        // With a top of 40, bands of 10 and 4 QSOs start at 212 - 50 = 162 and 162 - 20 = 142.
        double y = kBase;
        for (int band = 1; band <= 6; ++band) {
            if (h.byBand[band] == 0) continue;
            const double height = Height(h.byBand[band], top);
            y -= height;
            svg.Rect(kLeft + (static_cast<double>(i) + 0.1) * slot, y, slot * 0.8, height,
                     "b" + std::to_string(band),
                     stamp.substr(0, 13) + "h, " + std::string(kBands[band]) +
                         " MHz: " + std::to_string(h.byBand[band]) + " QSOs",
                     Attribute("data-band", kBands[band]) + Data("data-qsos", h.byBand[band]));
        }
        svg.Close();
    }
    TimeAxis(svg, n);
    return svg.Done();
}

std::string RateChart(const ReportNumbers& n, const std::vector<OffTime>& offTimes) {
    Svg svg("rate", kWidth, kBase + kBelow, "QSOs in each 10 minutes");
    long long largest = 0;
    for (const HourNumbers& h : n.hours)
        for (int count : h.tens) largest = std::max<long long>(largest, count);
    const long long top = AxisTop(largest);
    Marks(svg, n, offTimes);
    // The best 60 minutes, shaded.
    if (const auto from = XOf(n, n.best60.from)) {
        // When the end falls in an hour the axis leaves out, it becomes the start, and the band is
        // drawn 1 unit wide so that it stays visible.
        const double to = XOf(n, n.best60.from + 60).value_or(*from);
        svg.Rect(*from, kTop, std::max(to - *from, 1.0), kPlot, "best",
                 "best 60 minutes: " + std::to_string(n.best60.qsos) + " QSOs from " +
                     StampOf(n.best60.from),
                 Data("data-qsos", n.best60.qsos));
    }
    ValueAxis(svg, top);
    const double slot = kPlotWidth / static_cast<double>(n.hours.size() * 6);
    for (std::size_t i = 0; i < n.hours.size(); ++i) {
        const std::string stamp = StampOf(n.hours[i].hour * 60);
        for (int t = 0; t < 6; ++t) {
            const int count = n.hours[i].tens[t];
            if (count == 0) continue;
            const std::string from = stamp.substr(0, 13) + std::to_string(t) + "0";
            svg.Rect(kLeft + (static_cast<double>(i * 6 + t) + 0.1) * slot,
                     kBase - Height(count, top), slot * 0.8, Height(count, top), "ten",
                     from + ": " + std::to_string(count) + " QSOs",
                     Attribute("data-from", from) + Data("data-qsos", count));
        }
    }
    TimeAxis(svg, n);
    return svg.Done();
}

std::string ScoreChart(const ReportNumbers& n, const std::vector<OffTime>& offTimes) {
    Svg svg("score", kWidth, kBase + kBelow, "the score over time, by kind of points");
    const long long top = AxisTop(n.total.Score());
    Marks(svg, n, offTimes);
    ValueAxis(svg, top);
    const double slot = kPlotWidth / static_cast<double>(n.hours.size() * 6);
    // Each kind is the band between the sum of the kinds below it and that sum with it.
    for (int kind = 3; kind >= 0; --kind) {
        // The outline runs along the upper edge from left to right and back along the lower one.
        // Points of `lower` go in front of the earlier ones to reverse their order; appended, they
        // would make the outline cross itself. It starts and ends on the zero line at the left.
        std::string upper = Coordinate(kLeft) + "," + Coordinate(kBase), lower;
        for (std::size_t i = 0; i < n.hours.size(); ++i) {
            for (int t = 0; t < 6; ++t) {
                const PointTally& at = n.hours[i].scoreAfter[t];
                // With 100, 60 and 40 points for kinds 0 to 2, kind 2 fills the band from 160 to
                // 200.
                long long below = 0;
                for (int k = 0; k < kind; ++k) below += at.points[k];
                // The tally holds at the end of its ten minutes, hence the + 1: the first point
                // lies one slot right of the axis start.
                const std::string x = Coordinate(kLeft + static_cast<double>(i * 6 + t + 1) * slot);
                upper += " " + x + "," + Coordinate(kBase - Height(below + at.points[kind], top));
                lower = " " + x + "," + Coordinate(kBase - Height(below, top)) + lower;
            }
        }
        svg.Polygon(upper + lower + " " + Coordinate(kLeft) + "," + Coordinate(kBase),
                    "k" + std::to_string(kind),
                    std::string(kKinds[kind]) + " points: " + std::to_string(n.total.points[kind]));
    }
    TimeAxis(svg, n);
    return svg.Done();
}

std::string ZonesChart(int period, const ZoneGrid& grid) {
    constexpr double kCell = 30, kLabel = 44, kHead = 20;
    Svg svg("zones-" + std::to_string(period), kLabel + 7 * kCell + 50, kHead + 6 * kCell + 4,
            "RF zones worked in period " + std::to_string(period));
    for (int zone = 1; zone <= 7; ++zone)
        svg.Text(kLabel + (zone - 0.5) * kCell, kHead - 6, std::to_string(zone), "tick", "middle");
    for (int band = 1; band <= 6; ++band) {
        const double y = kHead + (band - 1) * kCell;
        svg.Text(kLabel - 6, y + kCell / 2 + 4, kBands[band], "tick", "end");
        int worked = 0;
        for (int zone = 1; zone <= 7; ++zone) {
            // The grid is indexed by band and zone numbers from 1, so its row and column 0 stay
            // unused.
            const bool done = grid[band][zone];
            worked += done ? 1 : 0;
            svg.Rect(kLabel + (zone - 1) * kCell + 2, y + 2, kCell - 4, kCell - 4,
                     done ? "worked" : "missing",
                     std::string(kBands[band]) + " MHz, zone " + std::to_string(zone) +
                         (done ? ": worked" : ": missing"),
                     Attribute("data-band", kBands[band]) + Data("data-zone", zone));
        }
        svg.Text(kLabel + 7 * kCell + 8, y + kCell / 2 + 4, std::to_string(worked) + "/7", "tick");
    }
    return svg.Done();
}

std::string OblastsChart(const ReportNumbers& n) {
    constexpr int kColumns = 10;
    constexpr double kCellWidth = 78, kCellHeight = 40;
    Svg svg("oblasts", kColumns * kCellWidth, 9 * kCellHeight, "the 89 oblasts, worked or missing");
    for (int oblast = 1; oblast <= 89; ++oblast) {
        // Whole-number division puts ten codes in a row: oblast 23 gives column 22 % 10 = 2 and
        // row 22 / 10 = 2, so x = 156 and y = 80.
        const double x = ((oblast - 1) % kColumns) * kCellWidth;
        const double y = ((oblast - 1) / kColumns) * kCellHeight;
        const std::string code(rules::OblastCode(oblast));
        // Points into the QSO list that CountReport was given, so that list must outlive `n` and
        // stay unmoved until the chart is done.
        const ExportQso* first = n.oblasts[oblast];
        if (first == nullptr) {
            svg.Rect(x + 2, y + 2, kCellWidth - 4, kCellHeight - 4, "missing", code + ": missing",
                     Attribute("data-oblast", code));
            svg.Text(x + kCellWidth / 2, y + 17, code, "code", "middle");
            continue;
        }
        const std::string band(kBands[first->band]), time = first->date + " " + first->time;
        svg.Rect(x + 2, y + 2, kCellWidth - 4, kCellHeight - 4, "worked",
                 code + ": first QSO " + first->call + ", " + band + " MHz, " + time,
                 Attribute("data-oblast", code) + Attribute("data-band", band) +
                     Attribute("data-time", time));
        // Both texts must follow the rectangle directly, as the style sheet turns them white
        // through its `.worked + text` rules.
        svg.Text(x + kCellWidth / 2, y + 17, code, "code", "middle");
        svg.Text(x + kCellWidth / 2, y + 31, band + " " + first->time, "tick", "middle");
    }
    return svg.Done();
}

std::string PositionsChart(const ReportNumbers& n) {
    constexpr double kBar = 24, kLabel = 40, kLong = 600;
    Svg svg("positions", kLabel + kLong + 120, kMaxPositions * kBar + 4, "QSOs per position");
    // Starts at 1 so that the length below has no zero divisor when no position holds QSOs. With
    // 300 QSOs at the busiest position, which gets the full 600, one with 120 gets 120 * 600 / 300
    // = 240.
    long long largest = 1;
    for (const PointTally& t : n.positions) largest = std::max(largest, t.qsos);
    for (int position = 1; position <= kMaxPositions; ++position) {
        const PointTally& t = n.positions[position];
        const double y = (position - 1) * kBar;
        const double length = static_cast<double>(t.qsos) * kLong / static_cast<double>(largest);
        svg.Text(kLabel - 6, y + kBar / 2 + 4, std::to_string(position), "tick", "end");
        svg.Rect(kLabel, y + 3, std::max(length, 0.0), kBar - 6, "b4",
                 "position " + std::to_string(position) + ": " + std::to_string(t.qsos) +
                     " QSOs, " + std::to_string(t.Score()) + " points",
                 Data("data-position", position) + Data("data-qsos", t.qsos));
        svg.Text(kLabel + length + 6, y + kBar / 2 + 4, std::to_string(t.qsos), "tick");
    }
    return svg.Done();
}

}  // namespace kelp::exports
