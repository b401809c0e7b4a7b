#include "scoring/rate.h"

#include <array>
#include <string_view>

#include "rules/qso_line.h"
#include "rules/station_fold.h"
#include "scoring/displays.h"

namespace kelp::scoring {

namespace {

constexpr std::array<std::string_view, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr int kMinutesPerDay = 24 * 60;
constexpr int kSlots = 10;

// Days since 1970-01-01 of a civil date.
int DaysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int TwoDigits(std::string_view text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return -1;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// The minute of a record ("FEB.02" and "12:00") counted like `now`'s, or -1. The records carry
// no year: a month after the clock's is last year's.
int MinuteOfRecord(std::string_view record, const platform::DateTime& now) {
    const rules::QsoFields f = rules::FieldsOfRecord(record);
    if (f.date.size() < 6) return -1;
    int month = 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (f.date.substr(0, 3) == kMonths[i]) month = static_cast<int>(i) + 1;
    const int day = TwoDigits(f.date.substr(4, 2)), hour = TwoDigits(f.hour),
              minute = TwoDigits(f.minute);
    if (month == 0 || day < 1 || hour < 0 || minute < 0) return -1;
    const int year = month > now.month ? now.year - 1 : now.year;
    return DaysFromCivil(year, month, day) * kMinutesPerDay + hour * 60 + minute;
}

}  // namespace

void RecountRate(Program& p) {
    if (p.setup.LoggingMode != ui::kOperating) return;
    const platform::DateTime now = p.clock().Now();
    const int current =
        DaysFromCivil(now.year, now.month, now.day) * kMinutesPerDay + now.hour * 60 + now.minute;
    auto& counters = p.scoring.MinuteCounters;
    counters.fill(0);
    unsigned tenAgo = 0;  // the minute whose slot the current one has taken over
    const auto count = [&](const std::string& record) {
        const int minute = MinuteOfRecord(record, now);
        if (minute < 0) return;
        const int age = current - minute;
        if (age >= 0 && age < kSlots) ++counters[static_cast<std::size_t>(minute % kSlots + 1)];
        if (age == kSlots) ++tenAgo;
    };
    for (const std::string& record : p.log.QsoList) count(record);
    // At a station the rate is the station's: the other positions' QSOs of the merged log too.
    const auto& station = p.station;
    if (station.Active)
        for (const rules::StationQso& q : station.Fold.qsos)
            if (q.position != station.Position && !q.deleted) count(q.record);
    const std::size_t slot = static_cast<std::size_t>(now.minute % kSlots + 1);
    unsigned sum = tenAgo;
    for (std::size_t s = 1; s <= kSlots; ++s)
        if (s != slot) sum += counters[s];
    p.scoring.Rate = static_cast<std::uint16_t>(6 * sum);
    DrawRate(p);
}

}  // namespace kelp::scoring
