#include "export/report_numbers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "rules/calls.h"

namespace kelp::exports {

namespace {

// The oblast number 1..89 of a code as the log line shows it; 0 for none.
int OblastOfCode(std::string_view code) {
    for (int oblast = 1; oblast <= 89; ++oblast)
        if (rules::OblastCode(oblast) == code) return oblast;
    return 0;
}

// The most QSOs within `minutes` minutes: every QSO in turn opens the span.
BestRate Best(const std::vector<ExportQso>& qsos, std::int64_t minutes) {
    BestRate best;
    for (std::size_t first = 0, end = 0; first < qsos.size(); ++first) {
        end = std::max(end, first);
        while (end < qsos.size() && qsos[end].Minute() < qsos[first].Minute() + minutes) ++end;
        const int count = static_cast<int>(end - first);
        if (count > best.qsos) best = {count, qsos[first].Minute()};
    }
    return best;
}

// One entry per clock hour from the first QSO to the last, or per hour that holds QSOs.
std::vector<HourNumbers> HourAxis(const std::vector<ExportQso>& qsos, bool& everyHour) {
    std::vector<HourNumbers> hours;
    if (qsos.empty()) return hours;
    const std::int64_t first = HourOf(qsos.front().Minute()), last = HourOf(qsos.back().Minute());
    everyHour = last - first < kMaxAxisHours;
    if (everyHour) {
        for (std::int64_t h = first; h <= last; ++h) hours.emplace_back().hour = h;
    } else {
        for (const ExportQso& q : qsos)
            if (hours.empty() || hours.back().hour != HourOf(q.Minute()))
                hours.emplace_back().hour = HourOf(q.Minute());
    }
    return hours;
}

}  // namespace

ReportNumbers CountReport(const ExportLog& log) {
    ReportNumbers n;
    const std::vector<ExportQso>& qsos = log.qsos;
    n.hours = HourAxis(qsos, n.everyHour);
    n.best10 = Best(qsos, 10);
    n.best60 = Best(qsos, 60);
    std::size_t at = 0;  // the hour of the QSO in `n.hours`
    PointTally running;
    // Each 10 minutes closes with the tally of every QSO before its end.
    if (!n.hours.empty()) n.hours[0].scoreAfter.fill(running);
    for (const ExportQso& q : qsos) {
        while (n.hours[at].hour != HourOf(q.Minute())) n.hours[++at].scoreAfter.fill(running);
        HourNumbers& hour = n.hours[at];
        const int ten = static_cast<int>((q.Minute() - hour.hour * 60) / 10);
        ++hour.byBand[q.band];
        ++hour.tens[ten];
        running.Add(q);
        std::fill(hour.scoreAfter.begin() + ten, hour.scoreAfter.end(), running);

        if (n.periods.empty() || n.periods.back().period != q.period)
            n.periods.push_back({q.period, q.Minute()});
        if (PointTally::Awarded(q, 2) && !q.received.empty() && q.received[0] >= '1' &&
            q.received[0] <= '7')
            n.zones[q.period][q.band][q.received[0] - '0'] = true;
        if (const int oblast = OblastOfCode(q.points[3]); oblast != 0 && !n.oblasts[oblast]) {
            n.oblasts[oblast] = &q;
            ++n.oblastsWorked;
        }
        if (q.position >= 1 && q.position <= kMaxPositions) {
            n.positions[q.position].Add(q);
            n.hasPositions = true;
        }
    }
    n.total = running;
    return n;
}

}  // namespace kelp::exports

namespace kelp::exports {

std::string StampOf(std::int64_t minute) {
    const std::int64_t days = minute >= 0 ? minute / 1440 : (minute - 1439) / 1440;
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    const std::int64_t inDay = minute - days * 1440;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(inDay / 60), static_cast<int>(inDay % 60));
    return text;
}

}  // namespace kelp::exports
