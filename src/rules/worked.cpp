// The worked table, the dupe test and the awards of a QSO, the period and full resets.
#include "rules/worked.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// A call's ten characters as two numbers that compare as the text does (byte by byte, as
// unsigned): the sort and the search of the table compare calls this way, without a call out.
struct CallKey {
    std::uint64_t high;
    std::uint16_t low;
    bool operator<(const CallKey& other) const {
        return high != other.high ? high < other.high : low < other.low;
    }
    bool operator==(const CallKey& other) const = default;
};

CallKey KeyOf(const char* call) {
    std::uint64_t high = 0;
    std::uint16_t low = 0;
    std::memcpy(&high, call, sizeof high);
    std::memcpy(&low, call + sizeof high, sizeof low);
    if constexpr (std::endian::native == std::endian::little) {
        high = __builtin_bswap64(high);
        low = __builtin_bswap16(low);
    }
    return {high, low};
}

// The replay's hash of the records it added: FNV-1a over the call, open addressing, at most
// half full.
constexpr std::size_t kFirstIndexSlots = 1024;

std::size_t HashOf(std::string_view call) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : call) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

std::string_view CallAt(const WorkedState& s, std::size_t i) {
    return {s.WorkedTable[i].data(), kWorkedCallLength};
}

void PlaceInIndex(std::vector<std::uint32_t>& index, std::string_view call, std::size_t position) {
    std::size_t slot = HashOf(call) & (index.size() - 1);
    while (index[slot] != 0) slot = (slot + 1) & (index.size() - 1);
    index[slot] = static_cast<std::uint32_t>(position + 1);
}

void IndexAdded(WorkedState& s, std::size_t position) {
    const std::size_t added = position + 1 - s.ReplaySorted;
    if (added * 2 > s.ReplayIndex.size()) {
        s.ReplayIndex.assign(s.ReplayIndex.size() * 2, 0);
        for (std::size_t i = s.ReplaySorted; i < position; ++i)
            PlaceInIndex(s.ReplayIndex, CallAt(s, i), i);
    }
    PlaceInIndex(s.ReplayIndex, CallAt(s, position), position);
}

// The record of the call at the place FindWorked gave, added there when it was not found.
WorkedRecord& EnterAt(WorkedState& s, std::string_view call10, int band, bool found,
                      std::size_t position) {
    auto& table = s.WorkedTable;
    if (!found) {
        WorkedRecord record;
        record.fill(' ');
        std::copy(call10.begin(), call10.end(), record.begin());
        if (s.Replaying) {
            position = table.size();
            table.push_back(record);
            IndexAdded(s, position);
        } else {
            table.insert(table.begin() + static_cast<std::ptrdiff_t>(position), record);
        }
    }
    WorkedRecord& record = table[position];
    record[kBandMarks + band - 1] = '1';
    return record;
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
    const std::size_t sorted = s.Replaying ? s.ReplaySorted : table.size();
    const CallKey wanted = KeyOf(key.data());
    std::size_t low = 0, high = sorted;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (KeyOf(table[middle].data()) < wanted)
            low = middle + 1;
        else
            high = middle;
    }
    position = low;
    if (low < sorted && KeyOf(table[low].data()) == wanted) return true;
    if (!s.Replaying) return false;
    const auto& index = s.ReplayIndex;
    for (std::size_t slot = HashOf(key) & (index.size() - 1); index[slot] != 0;
         slot = (slot + 1) & (index.size() - 1)) {
        if (CallOf(table[index[slot] - 1]) == std::string_view(key)) {
            position = index[slot] - 1;
            return true;
        }
    }
    position = table.size();
    return false;
}

void BeginReplay(WorkedState& s) {
    ++s.TableChanges;
    s.Replaying = true;
    s.ReplaySorted = s.WorkedTable.size();
    s.ReplayIndex.assign(kFirstIndexSlots, 0);
}

// The added records are all new calls, so sorting them by call and merging them stably behind
// the sorted ones gives the order that inserting them one by one would have given.
void EndReplay(WorkedState& s) {
    if (!s.Replaying) return;
    ++s.TableChanges;
    const auto byCall = [](const WorkedRecord& a, const WorkedRecord& b) {
        return KeyOf(a.data()) < KeyOf(b.data());
    };
    const auto middle = s.WorkedTable.begin() + static_cast<std::ptrdiff_t>(s.ReplaySorted);
    std::sort(middle, s.WorkedTable.end(), byCall);
    std::inplace_merge(s.WorkedTable.begin(), middle, s.WorkedTable.end(), byCall);
    s.Replaying = false;
    s.ReplaySorted = 0;
    s.ReplayIndex = {};
}

bool IsDupeOnBand(const WorkedState& s, std::string_view call10, int band) {
    std::size_t position = 0;
    return FindWorked(s, call10, position) && WorkedOnBand(s.WorkedTable[position], band);
}

WorkedRecord& EnterWorked(WorkedState& s, std::string_view call10, int band) {
    std::size_t position = 0;
    const bool found = FindWorked(s, call10, position);
    return EnterAt(s, call10, band, found, position);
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
    std::size_t position = 0;
    const bool found = FindWorked(s, key, position);
    if (found && WorkedOnBand(s.WorkedTable[position], band)) return true;
    AwardQra(s, band, EnterAt(s, key, band, found, position), points);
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
    ++s.TableChanges;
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
