#pragma once
// The numbers behind the report's pictures, counted from the scored QSOs in time order: QSOs
// per clock hour and band and per 10 minutes, the best 10 and 60 minutes, the score over time,
// the RF zones and oblasts worked, and the positions of a multi-operator station.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "export/export_log.h"
#include "export/off_times.h"
#include "export/tally.h"

namespace kelp::exports {

// A chart's time axis runs over every clock hour from the first QSO to the last up to this
// many hours; a longer log (a wrong date, say) gets the hours that hold QSOs only.
constexpr std::int64_t kMaxAxisHours = 8 * 24;
constexpr int kMaxPositions = 8;

struct HourNumbers {
    std::int64_t hour = 0;                 // hours since 1970-01-01
    std::array<int, 7> byBand{};           // index 1..6
    std::array<int, 6> tens{};             // QSOs in minutes 00-09, 10-19, ... 50-59
    std::array<PointTally, 6> scoreAfter;  // the whole log's tally after each 10 minutes
    int Total() const {
        return byBand[1] + byBand[2] + byBand[3] + byBand[4] + byBand[5] + byBand[6];
    }
};

// The most QSOs in a span of the given minutes, and the first QSO's minute where they begin.
struct BestRate {
    int qsos = 0;
    std::int64_t from = 0;  // minutes since 1970-01-01
};

struct PeriodStart {
    int period = 1;
    std::int64_t minute = 0;  // of the first QSO of the period
};

// The first QSO that earned an oblast's points.
using OblastFirsts = std::array<const ExportQso*, 90>;  // index 1..89, null: missing
// The zones that earned their points in a period: [band 1..6][zone 1..7].
using ZoneGrid = std::array<std::array<bool, 8>, 7>;

struct ReportNumbers {
    PointTally total;
    std::vector<HourNumbers> hours;  // in time order
    bool everyHour = true;           // false: only the hours that hold QSOs
    BestRate best10, best60;
    std::vector<PeriodStart> periods;  // in time order, the first period included
    std::map<int, ZoneGrid> zones;     // by period
    OblastFirsts oblasts{};
    int oblastsWorked = 0;
    std::array<PointTally, kMaxPositions + 1> positions;  // index 1..8
    bool hasPositions = false;
};

// `log.qsos` in time order, as ReadExportLog gives them.
ReportNumbers CountReport(const ExportLog& log);

}  // namespace kelp::exports

namespace kelp::exports {

// The clock hour of a minute since 1970-01-01, in hours since then; a log may hold dates
// before 1970, so this rounds down, never toward zero.
constexpr std::int64_t HourOf(std::int64_t minute) {
    return minute >= 0 ? minute / 60 : -((-minute + 59) / 60);
}

// "2002-02-02 1200" for a minute since 1970-01-01, as the summary writes times.
std::string StampOf(std::int64_t minute);

}  // namespace kelp::exports
