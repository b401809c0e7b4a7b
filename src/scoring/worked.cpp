// The worked table, the dupe test and the awards of a QSO, the period and full resets, and the
// two look-ups shown while the operator types: the partial-check list and the call check.
#include "scoring/worked.h"

#include <algorithm>
#include <string>

#include "console/entry.h"
#include "console/screen.h"
#include "platform/text.h"
#include "scoring/bands.h"
#include "scoring/calls.h"
#include "scoring/displays.h"
#include "scoring/partial_check.h"

namespace kelp::scoring {

namespace {

using platform::PaddedTo;

// Record layout (0-based): 0-9 call, 10-15 band marks, 16 QRA mark, 17 known mark.
constexpr std::size_t kCallLength = 10;
constexpr std::size_t kBandMarks = 10;
constexpr std::size_t kQraMark = 16;
constexpr std::size_t kKnownMark = 17;

constexpr int kQraAward = 10;
constexpr int kZoneAward = 50;
constexpr int kOblastAward = 50;

// QSO list record slices (0-based start, length).
constexpr std::size_t kRecordBand = 6, kRecordBandLength = 3;
constexpr std::size_t kRecordTime = 6, kRecordTimeLength = 12;  // band, mode and time
constexpr std::size_t kRecordCall = 19;
constexpr std::size_t kRecordExchanges = 30, kRecordExchangesLength = 11;

// The pane and the cells around it.
constexpr int kPaneLeft = 55, kPaneRight = 80, kDupeRow = 19, kPaneBottom = 20;
constexpr int kListLeft = 56, kListColumnStep = 14, kListCellWidth = 11;
constexpr int kMessageRow = 21, kMessageLeft = 43, kMessageRight = 53;
constexpr int kCallLeft = 20, kCallRight = 30;
constexpr int kCheckBottom = 18;
constexpr std::string_view kHeading = " Mc  MD  UT   Sent  Rcvd";

using namespace console::colour;  // NOLINT: the colour names

std::string_view CallOf(const WorkedRecord& r) {
    return {r.data(), kCallLength};
}

bool WorkedOnBand(const WorkedRecord& r, int band) {
    return r[kBandMarks + band - 1] == '1';
}

// Slice of a QSO list record; shorter records give what they hold.
std::string_view Slice(const std::string& record, std::size_t start, std::size_t length) {
    if (start >= record.size()) return {};
    return std::string_view(record).substr(start, length);
}

// Every award goes to the band and to the total at the same time.
void Add(Program& p, int band, std::int32_t Totals::*counter, int amount) {
    p.scoring.BandTotals[band].*counter += amount;
    p.scoring.Total.*counter += amount;
}

// True when the call is in the table with its mark for this band.
bool IsDupeOnBand(const Program& p, std::string_view key, int band) {
    std::size_t position = 0;
    return FindWorked(p, key, position) && WorkedOnBand(p.scoring.WorkedTable[position], band);
}

void AwardOblast(Program& p, int band, std::uint8_t oblast) {
    if (oblast < 1 || oblast > 89 || p.scoring.OblastWorked[oblast]) return;
    p.scoring.OblastWorked[oblast] = 1;
    Add(p, band, &Totals::OblastPoints, kOblastAward);
    p.log.PointTexts[3] = p.scoring.OblastCodes[oblast].View();
}

// QSO points and the zone award from the zone digit that begins the received exchange.
// Returns true when the zone earned its points on this band.
bool AwardZone(Program& p, int band, std::string_view number) {
    if (number.empty() || number[0] < '1' || number[0] > '7') return false;
    const int zone = number[0] - '0';
    const int points = p.scoring.QsoPoints[zone];
    Add(p, band, &Totals::QsoPoints, points);
    p.log.PointTexts[0] = std::to_string(points);
    if (p.scoring.ZoneWorked[band][zone]) return false;
    p.scoring.ZoneWorked[band][zone] = 1;
    Add(p, band, &Totals::ZonePoints, kZoneAward);
    p.log.PointTexts[2] = "50";
    return true;
}

// The replay's hash of the records it added: FNV-1a over the call, open addressing, at most
// half full.
constexpr std::size_t kFirstIndexSlots = 1024;

std::size_t HashOf(std::string_view call) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : call) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

void PlaceInIndex(std::vector<std::uint32_t>& index, std::string_view call, std::size_t position) {
    std::size_t slot = HashOf(call) & (index.size() - 1);
    while (index[slot] != 0) slot = (slot + 1) & (index.size() - 1);
    index[slot] = static_cast<std::uint32_t>(position + 1);
}

void IndexAdded(ScoringState& s, std::size_t position) {
    const std::size_t added = position + 1 - s.ReplaySorted;
    if (added * 2 > s.ReplayIndex.size()) {
        s.ReplayIndex.assign(s.ReplayIndex.size() * 2, 0);
        for (std::size_t i = s.ReplaySorted; i < position; ++i)
            PlaceInIndex(s.ReplayIndex, CallOf(s.WorkedTable[i]), i);
    }
    PlaceInIndex(s.ReplayIndex, CallOf(s.WorkedTable[position]), position);
}

// The record of the call, added at its place in the sort order when it is not there yet; its
// mark for the band is set.
WorkedRecord& EnterWorked(Program& p, std::string_view key, int band) {
    auto& table = p.scoring.WorkedTable;
    std::size_t position = 0;
    if (!FindWorked(p, key, position)) {
        WorkedRecord record;
        record.fill(' ');
        std::copy(key.begin(), key.end(), record.begin());
        if (p.scoring.Replaying) {
            position = table.size();
            table.push_back(record);
            IndexAdded(p.scoring, position);
        } else {
            table.insert(table.begin() + static_cast<std::ptrdiff_t>(position), record);
        }
    }
    WorkedRecord& record = table[position];
    record[kBandMarks + band - 1] = '1';
    return record;
}

void AwardQra(Program& p, int band, WorkedRecord& record) {
    if (record[kQraMark] != ' ') return;
    Add(p, band, &Totals::QraPoints, kQraAward);
    p.log.PointTexts[1] = "10";
    record[kQraMark] = '+';
}

// The shortened form the portable rule would log for this call, without learning anything:
// the rule's own code runs and the exception it may append is taken back at once.
std::string PortableForm(Program& p, std::string_view key) {
    auto& exceptions = p.scoring.CallExceptions;
    const std::size_t kept = exceptions.size();
    std::string form = PaddedTo(ApplyPortableForm(p, key, 0), kCallLength);
    exceptions.erase(exceptions.begin() + static_cast<std::ptrdiff_t>(kept), exceptions.end());
    return form;
}

// The previous QSO of a dupe under the heading in rows 19 and 20, and the " DUPE " mark.
void ShowDupe(Program& p, std::string_view key) {
    auto& s = p.screen();
    console::ScreenBox(p, kPaneLeft, kDupeRow, kPaneRight, kPaneBottom, kBlue, kLightGrey);
    s.Write(kHeading);
    s.Write("\r\n");
    s.TextColor(kWhite);
    const std::string band = PaddedTo(BandName(p.setup.Band), kRecordBandLength);
    const auto& list = p.log.QsoList;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (Slice(*it, kRecordCall, kCallLength) != key) continue;
        if (Slice(*it, kRecordBand, kRecordBandLength) != band) continue;
        s.Write(" ");
        s.Write(Slice(*it, kRecordTime, kRecordTimeLength));
        s.Write(" ");
        s.Write(Slice(*it, kRecordExchanges, kRecordExchangesLength));
        break;
    }
    s.Window(kMessageLeft, kMessageRow, kMessageRight, kMessageRow);
    s.TextBackground(kRed);
    s.TextColor(kYellow);
    s.Write(" DUPE ");
}

}  // namespace

// Binary search over the calls (the first 10 characters of each record). Among equal calls (the
// stations data may hold a call twice) it always finds the first, so the marks set by one QSO
// are found again by the next however the table has grown meanwhile.
bool FindWorked(const Program& p, std::string_view call10, std::size_t& position) {
    const std::string key = PaddedTo(call10, kCallLength);
    const auto& table = p.scoring.WorkedTable;
    const bool replaying = p.scoring.Replaying;
    const std::size_t sorted = replaying ? p.scoring.ReplaySorted : table.size();
    std::size_t low = 0, high = sorted;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (CallOf(table[middle]) < std::string_view(key))
            low = middle + 1;
        else
            high = middle;
    }
    position = low;
    if (low < sorted && CallOf(table[low]) == std::string_view(key)) return true;
    if (!replaying) return false;
    const auto& index = p.scoring.ReplayIndex;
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

void BeginReplay(Program& p) {
    auto& s = p.scoring;
    NoteTableChanged(p);
    s.Replaying = true;
    s.ReplaySorted = s.WorkedTable.size();
    s.ReplayIndex.assign(kFirstIndexSlots, 0);
}

// The added records are all new calls, so sorting them by call and merging them stably behind
// the sorted ones gives the order that inserting them one by one would have given.
void EndReplay(Program& p) {
    auto& s = p.scoring;
    if (!s.Replaying) return;
    const auto byCall = [](const WorkedRecord& a, const WorkedRecord& b) {
        return CallOf(a) < CallOf(b);
    };
    const auto middle = s.WorkedTable.begin() + static_cast<std::ptrdiff_t>(s.ReplaySorted);
    std::sort(middle, s.WorkedTable.end(), byCall);
    std::inplace_merge(s.WorkedTable.begin(), middle, s.WorkedTable.end(), byCall);
    NoteTableChanged(p);
    s.Replaying = false;
    s.ReplaySorted = 0;
    s.ReplayIndex = {};
}

// The dupe test looks at the call as entered and, when the portable rule would shorten it (home
// call, "/", area digit, letter), at that shortened form too. The log holds the shortened form,
// so a station worked as "home call / d" and entered again as "home call / d L" on the same band
// in the same period is a dupe; such a dupe is logged in the shortened form as well, so that the
// replay of the log finds the same dupe. Nothing is learned for a dupe. After the portable rule
// the record is looked up again under the shortened call, so a station worked on another band
// keeps its one record and earns no second QRA award.
void ScoreQso(Program& p) {
    const int band = p.setup.Band;
    const std::string key = PaddedTo(p.entry.CallField.View(), kCallLength);
    if (IsDupeOnBand(p, key, band)) {
        p.console.IsDupe = 1;
        return;
    }
    const std::string shortened = PortableForm(p, key);
    if (shortened != key && IsDupeOnBand(p, shortened, band)) {
        p.console.IsDupe = 1;
        p.entry.CallField = shortened;
        return;
    }
    p.entry.CallOblast = OblastOfCall(p, key);
    AwardOblast(p, band, p.entry.CallOblast);
    if (AwardZone(p, band, p.entry.NumberField.View())) ShowRfZones(p);
    p.entry.CallField = ApplyPortableForm(p, key, p.entry.CallOblast);
    p.entry.CallField.PadTo(kCallLength);
    AwardQra(p, band, EnterWorked(p, p.entry.CallField.View(), band));
    NoteLoggedCall(p, p.entry.CallField.View());
}

void ScoreReplayedQso(Program& p, std::string_view call10, std::string_view number5, int band) {
    const std::string key = PaddedTo(call10, kCallLength);
    if (IsDupeOnBand(p, key, band)) {
        p.console.IsDupe = 1;
        return;
    }
    AwardQra(p, band, EnterWorked(p, key, band));
    AwardOblast(p, band, OblastOfCall(p, key));
    AwardZone(p, band, number5);
}

void PeriodReset(Program& p, bool redraw) {
    for (auto& row : p.scoring.ZoneWorked) row.fill(0);
    for (auto& record : p.scoring.WorkedTable) {
        std::fill(record.begin() + kBandMarks, record.begin() + kQraMark, ' ');
    }
    if (redraw) ShowRfZones(p);
}

void FullReset(Program& p) {
    auto& s = p.scoring;
    s.BandTotals.fill(Totals{});
    s.Total = Totals{};
    s.OblastWorked.fill(0);
    for (auto& row : s.ZoneWorked) row.fill(0);
    std::erase_if(s.WorkedTable, [](const WorkedRecord& r) { return r[kKnownMark] != '*'; });
    for (auto& record : s.WorkedTable) {
        std::fill(record.begin() + kBandMarks, record.begin() + kKnownMark, ' ');
    }
    NoteTableChanged(p);
    p.time.LastHour = 25;
}

void ShowDupeInfo(Program& p) {
    auto& s = p.screen();
    const PaneGeometry pane = p.scoring.Pane;
    const bool help = p.console.HelpShown != 0;
    console::ScreenBox(p, kMessageLeft, kMessageRow, kMessageRight, kMessageRow, kLightGrey,
                       s.Foreground());
    console::ScreenBox(p, kPaneLeft, help ? kDupeRow : pane.firstRow, kPaneRight, kPaneBottom,
                       kBlue, s.Foreground());

    const std::string_view typed = p.entry.CallField.View();
    if (typed.size() >= 2) {
        p.console.IsDupe = 0;
        const auto listed = PartialCheckList(p, typed, pane.lastIndex + 1u);
        for (std::size_t n = 0; n < listed.size() && !help; ++n) {
            const int x = kListLeft + kListColumnStep * static_cast<int>(n / pane.rowsPerColumn);
            const int y = pane.firstRow + static_cast<int>(n % pane.rowsPerColumn);
            s.Window(x, y, x + kListCellWidth - 1, y);
            s.TextBackground(kBlue);
            s.TextColor(listed[n].colour);
            s.Write(listed[n].call);
        }
        const std::string key = PaddedTo(typed, kCallLength);
        std::size_t position = 0;
        if (FindWorked(p, key, position) &&
            WorkedOnBand(p.scoring.WorkedTable[position], p.setup.Band)) {
            p.console.IsDupe = 1;
            ShowDupe(p, key);
        }
    }

    p.console.EntryChanged = 0;
    s.Window(kCallLeft, kMessageRow, kCallRight, kMessageRow);
    s.TextBackground(kLightGrey);
    s.TextColor(kBlue);
    s.GotoXY(p.entry.CursorColumn, 1);
}

void CheckCall(Program& p) {
    auto& s = p.screen();
    const std::string key = PaddedTo(p.entry.CallField.View(), 8);
    bool first = true;
    for (const std::string& record : p.log.QsoList) {
        if (Slice(record, kRecordCall, 8) != key) continue;
        if (first) {
            console::ScreenBox(p, kPaneLeft, p.scoring.Pane.firstRow + 1, kPaneRight, kCheckBottom,
                               kBlue, kLightGrey);
            s.Write(kHeading);
            s.Write("\r\n");
            first = false;
        }
        s.Write(" ");
        s.Write(Slice(record, kRecordTime, kRecordTimeLength));
        s.Write(" ");
        s.Write(Slice(record, kRecordExchanges, kRecordExchangesLength));
        s.Write("\r\n");
    }
    s.TextBackground(kLightGrey);
    s.TextColor(kBlue);
    console::PlaceCursor(p);
}

void SetFullPane(Program& p) {
    p.scoring.Pane = PaneGeometry{};
}

}  // namespace kelp::scoring
