// The worked table, the dupe test and the awards of a QSO, the period and full resets.
#include "rules/worked.h"

#include <algorithm>
#include <string>

#include "platform/text.h"

namespace kelp::rules {

namespace {

using platform::PaddedTo;

constexpr int kQraAward = 10;
constexpr int kZoneAward = 50;
constexpr int kOblastAward = 50;

// Every award goes to the band and to the total at the same time.
void Add(WorkedState& s, int band, std::int32_t Totals::*counter, int amount) {
    s.BandTotals[band].*counter += amount;
    s.Total.*counter += amount;
}

}  // namespace

std::string_view CallOf(const WorkedRecord& r) {
    return {r.data(), kWorkedCallLength};
}

bool WorkedOnBand(const WorkedRecord& r, int band) {
    return r[kBandMarks + band - 1] == '1';
}

// Binary search over the calls (the first 10 characters of each record). Among equal calls (the
// stations data may hold a call twice) it always finds the first, so the marks set by one QSO
// are found again by the next however the table has grown meanwhile.
bool FindWorked(const WorkedState& s, std::string_view call10, std::size_t& position) {
    const std::string key = PaddedTo(call10, kWorkedCallLength);
    const auto& table = s.WorkedTable;
    std::size_t low = 0, high = table.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (CallOf(table[middle]) < std::string_view(key))
            low = middle + 1;
        else
            high = middle;
    }
    position = low;
    return low < table.size() && CallOf(table[low]) == std::string_view(key);
}

bool IsDupeOnBand(const WorkedState& s, std::string_view call10, int band) {
    std::size_t position = 0;
    return FindWorked(s, call10, position) && WorkedOnBand(s.WorkedTable[position], band);
}

WorkedRecord& EnterWorked(WorkedState& s, std::string_view call10, int band) {
    auto& table = s.WorkedTable;
    std::size_t position = 0;
    if (!FindWorked(s, call10, position)) {
        WorkedRecord record;
        record.fill(' ');
        std::copy(call10.begin(), call10.end(), record.begin());
        table.insert(table.begin() + static_cast<std::ptrdiff_t>(position), record);
    }
    WorkedRecord& record = table[position];
    record[kBandMarks + band - 1] = '1';
    return record;
}

void AwardOblast(WorkedState& s, int band, std::uint8_t oblast, PointTexts& points) {
    if (oblast < 1 || oblast > 89 || s.OblastWorked[oblast]) return;
    s.OblastWorked[oblast] = 1;
    Add(s, band, &Totals::OblastPoints, kOblastAward);
    points[3] = OblastCode(oblast);
}

bool AwardZone(WorkedState& s, int band, std::string_view number, PointTexts& points) {
    if (number.empty() || number[0] < '1' || number[0] > '7') return false;
    const int zone = number[0] - '0';
    const int qsoPoints = s.QsoPoints[zone];
    Add(s, band, &Totals::QsoPoints, qsoPoints);
    points[0] = std::to_string(qsoPoints);
    if (s.ZoneWorked[band][zone]) return false;
    s.ZoneWorked[band][zone] = 1;
    Add(s, band, &Totals::ZonePoints, kZoneAward);
    points[2] = "50";
    return true;
}

void AwardQra(WorkedState& s, int band, WorkedRecord& record, PointTexts& points) {
    if (record[kQraMark] != ' ') return;
    Add(s, band, &Totals::QraPoints, kQraAward);
    points[1] = "10";
    record[kQraMark] = '+';
}

bool ScoreLoggedQso(WorkedState& s, std::span<const CallException> exceptions,
                    std::string_view call10, std::string_view number5, int band,
                    PointTexts& points) {
    const std::string key = PaddedTo(call10, kWorkedCallLength);
    if (IsDupeOnBand(s, key, band)) return true;
    AwardQra(s, band, EnterWorked(s, key, band), points);
    AwardOblast(s, band, OblastOfCall(exceptions, key), points);
    AwardZone(s, band, number5, points);
    return false;
}

void PeriodReset(WorkedState& s) {
    for (auto& row : s.ZoneWorked) row.fill(0);
    for (auto& record : s.WorkedTable) {
        std::fill(record.begin() + kBandMarks, record.begin() + kQraMark, ' ');
    }
}

void FullReset(WorkedState& s) {
    s.BandTotals.fill(Totals{});
    s.Total = Totals{};
    s.OblastWorked.fill(0);
    for (auto& row : s.ZoneWorked) row.fill(0);
    std::erase_if(s.WorkedTable, [](const WorkedRecord& r) { return r[kKnownMark] != '*'; });
    for (auto& record : s.WorkedTable) {
        std::fill(record.begin() + kBandMarks, record.begin() + kKnownMark, ' ');
    }
}

}  // namespace kelp::rules
