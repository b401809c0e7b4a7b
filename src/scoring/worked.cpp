// The worked table, the dupe test and the awards of a QSO, the period and full resets, and the
// two look-ups shown while the operator types: the partial-check list and the call check.
#include "scoring/worked.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "rules/bands.h"
#include "rules/worked.h"
#include "scoring/analysis.h"
#include "scoring/displays.h"
#include "scoring/partial_check.h"
#include "ui/entry.h"
#include "ui/screen.h"

namespace kelp::scoring {

namespace {

using platform::PaddedTo;

using rules::BandName;
using rules::CallOf;
using rules::WorkedOnBand;
using rules::WorkedRecord;

constexpr std::size_t kCallLength = rules::kWorkedCallLength;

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
constexpr std::string_view kStationHeading = "P Mc  MD  UT   Sent  Rcvd";

using namespace ui::colour;  // NOLINT: the colour names

// Slice of a QSO list record; shorter records give what they hold.
std::string_view Slice(const std::string& record, std::size_t start, std::size_t length) {
    if (start >= record.size()) return {};
    return std::string_view(record).substr(start, length);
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
    ui::ScreenBox(p, kPaneLeft, kDupeRow, kPaneRight, kPaneBottom, kBlue, kLightGrey);
    s.Write(kHeading);
    s.Write("\r\n");
    s.TextColor(kWhite);
    const std::string band = PaddedTo(rules::BandName(p.setup.Band), kRecordBandLength);
    // At a station the previous QSO may be another position's: the merged log is looked at.
    std::vector<const std::string*> list;
    if (p.station.Active) {
        for (const ui::StationScoredQso& q : p.station.Scored) list.push_back(&q.record);
    } else {
        for (const std::string& record : p.log.QsoList) list.push_back(&record);
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const std::string& record = **it;
        if (Slice(record, kRecordCall, kCallLength) != key) continue;
        if (Slice(record, kRecordBand, kRecordBandLength) != band) continue;
        s.Write(" ");
        s.Write(Slice(record, kRecordTime, kRecordTimeLength));
        s.Write(" ");
        s.Write(Slice(record, kRecordExchanges, kRecordExchangesLength));
        break;
    }
    s.Window(kMessageLeft, kMessageRow, kMessageRight, kMessageRow);
    s.TextBackground(kRed);
    s.TextColor(kYellow);
    s.Write(" DUPE ");
}

}  // namespace

bool FindWorked(const Program& p, std::string_view call10, std::size_t& position) {
    return rules::FindWorked(p.scoring, call10, position);
}

// The dupe test looks at the call as entered and, when the portable rule would shorten it (home
// call, "/", area digit, letter), at that shortened form too. The log holds the shortened form,
// so a station worked as "home call / d" and entered again as "home call / d L" on the same band
// in the same period is a dupe; such a dupe is logged in the shortened form as well, so that the
// replay of the log finds the same dupe. Nothing is learned for a dupe. After the portable rule
// the record is looked up again under the shortened call, so a station worked on another band
// keeps its one record and earns no second QRA award.
void ScoreQso(Program& p) {
    p.scoring.PortableTaught = {};
    const int band = p.setup.Band;
    const std::string key = PaddedTo(p.entry.CallField.View(), kCallLength);
    if (rules::IsDupeOnBand(p.scoring, key, band)) {
        p.console.IsDupe = 1;
        return;
    }
    const std::string shortened = PortableForm(p, key);
    if (shortened != key && rules::IsDupeOnBand(p.scoring, shortened, band)) {
        p.console.IsDupe = 1;
        p.entry.CallField = shortened;
        return;
    }
    p.entry.CallOblast = OblastOfCall(p, key);
    auto& points = p.log.PointTexts;
    rules::AwardOblast(p.scoring, band, p.entry.CallOblast, points);
    if (rules::AwardZone(p.scoring, band, p.entry.NumberField.View(), points)) ShowRfZones(p);
    p.entry.CallField = ApplyPortableForm(p, key, p.entry.CallOblast);
    p.entry.CallField.PadTo(kCallLength);
    if (p.entry.CallField.View() != key) {
        const std::string_view cut = p.entry.CallField.View();
        p.scoring.PortableTaught.call = cut.substr(0, cut.find(' '));
        p.scoring.PortableTaught.oblast = p.entry.CallOblast;
    }
    rules::AwardQra(p.scoring, band, rules::EnterWorked(p.scoring, p.entry.CallField.View(), band),
                    points);
    NoteLoggedCall(p, p.entry.CallField.View());
}

void ScoreReplayedQso(Program& p, std::string_view call10, std::string_view number5, int band) {
    if (rules::ScoreLoggedQso(p.scoring, p.scoring.CallExceptions, call10, number5, band,
                              p.log.PointTexts))
        p.console.IsDupe = 1;
}

void PeriodReset(Program& p, bool redraw) {
    rules::PeriodReset(p.scoring);
    if (redraw) ShowRfZones(p);
}

void FullReset(Program& p) {
    rules::FullReset(p.scoring);
    p.time.LastHour = 25;
}

void ShowDupeInfo(Program& p) {
    auto& s = p.screen();
    const ui::PaneGeometry pane = p.scoring.Pane;
    const bool help = p.console.HelpShown != 0;
    ui::ScreenBox(p, kMessageLeft, kMessageRow, kMessageRight, kMessageRow, kLightGrey,
                  s.Foreground());
    ui::ScreenBox(p, kPaneLeft, help ? kDupeRow : pane.firstRow, kPaneRight, kPaneBottom, kBlue,
                  s.Foreground());

    const std::string_view typed = p.entry.CallField.View();
    if (typed.size() >= 2) {
        p.console.IsDupe = 0;
        // Under the help pane only the dupe rows are shown.
        const auto listed =
            help ? std::vector<ListedCall>{} : PartialCheckList(p, typed, pane.lastIndex + 1u);
        for (std::size_t n = 0; n < listed.size(); ++n) {
            const int x = kListLeft + kListColumnStep * static_cast<int>(n / pane.rowsPerColumn);
            const int y = pane.firstRow + static_cast<int>(n % pane.rowsPerColumn);
            s.Window(x, y, x + kListCellWidth - 1, y);
            s.TextBackground(kBlue);
            s.TextColor(listed[n].colour);
            s.Write(listed[n].call);
        }
        const std::string key = PaddedTo(typed, kCallLength);
        if (rules::IsDupeOnBand(p.scoring, key, p.setup.Band)) {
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
    // At a station the QSOs of every position, in the merged log's order, each behind the
    // number of its position; the exchanges lose their last (blank) cell to make room.
    const bool station = p.station.Active;
    std::vector<std::pair<char, const std::string*>> qsos;
    if (station) {
        for (const ui::StationScoredQso& q : p.station.Scored)
            if (!q.key.empty()) qsos.emplace_back(q.key.front(), &q.record);
    } else {
        for (const std::string& record : p.log.QsoList) qsos.emplace_back(' ', &record);
    }
    bool first = true;
    for (const auto& [position, qso] : qsos) {
        const std::string& record = *qso;
        if (Slice(record, kRecordCall, 8) != key) continue;
        if (first) {
            ui::ScreenBox(p, kPaneLeft, p.scoring.Pane.firstRow + 1, kPaneRight, kCheckBottom,
                          kBlue, kLightGrey);
            s.Write(station ? kStationHeading : kHeading);
            s.Write("\r\n");
            first = false;
        }
        if (station) s.Write(std::string(1, position));
        s.Write(" ");
        s.Write(Slice(record, kRecordTime, kRecordTimeLength));
        s.Write(" ");
        s.Write(Slice(record, kRecordExchanges, kRecordExchangesLength - (station ? 1 : 0)));
        s.Write("\r\n");
    }
    s.TextBackground(kLightGrey);
    s.TextColor(kBlue);
    ui::PlaceCursor(p);
}

void SetFullPane(Program& p) {
    p.scoring.Pane = ui::PaneGeometry{};
}

}  // namespace kelp::scoring
