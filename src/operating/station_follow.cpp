#include "operating/station_follow.h"

#include <algorithm>
#include <bit>

#include "log/station_copy.h"
#include "log/station_events.h"
#include "rules/qso_line.h"
#include "rules/station_serials.h"
#include "scoring/station_score.h"
#include "scoring/station_serials.h"
#include "scoring/worked.h"
#include "ui/entry.h"
#include "ui/screen.h"

namespace kelp::operating {

namespace {

using namespace ui::colour;  // NOLINT: the colour names

// The mark's cells on the top row: just before the help hint, over the end of the title, or
// just before the cluster's mark while the cluster runs; seven characters at most.
constexpr int kMarkWidth = 8, kMarkRow = 1;
int MarkLeft(const Program& p) {
    return (p.cluster.Active ? ui::kClusterMarkColumn : ui::kHelpHintColumn) - kMarkWidth;
}
// The stream is compared with the log once nothing arrived for this long (the stream read to
// its end, as far as one can tell); events still not back after the longer time are given up
// waiting for, and the comparison sends again what is missing.
constexpr std::int64_t kQuietMs = 1000;
constexpr std::int64_t kInFlightGiveUpMs = 10000;
// The refused events are named on the CW line's row, right of the message row.
constexpr int kNoteLeft = 55, kNoteRight = 80, kNoteRow = 21;

bool OwnEvent(const ui::StationState& st, const std::string& id) {
    const std::string head = std::to_string(st.Position) + "-";
    return id.compare(0, head.size(), head) == 0;
}

void NameRefused(Program& p, const std::string& id, const std::string& reason) {
    auto& st = p.station;
    if (std::find(st.Refused.begin(), st.Refused.end(), id) != st.Refused.end()) return;
    st.Refused.push_back(id);
    ui::ScreenBox(p, kNoteLeft, kNoteRow, kNoteRight, kNoteRow, kRed, kWhite);
    const std::string text = " NET: " + (id == "engine" ? "" : id.substr(0, 8) + " ") + reason;
    p.screen().Write(text.substr(0, kNoteRight - kNoteLeft));  // a full row would scroll
    ui::RestingColours(p);
    ui::PlaceCursor(p);
}

void DrawNetMark(Program& p, const std::string& text, bool warning) {
    auto& st = p.station;
    const int left = MarkLeft(p);
    if (text == st.Mark && p.screen().Text(left, kMarkRow, static_cast<int>(text.size())) == text)
        return;
    st.Mark = text;
    ui::ScreenBox(p, left, kMarkRow, left + kMarkWidth - 1, kMarkRow, kBlack, kLightCyan);
    if (warning) {
        p.screen().TextBackground(kRed);
        p.screen().TextColor(kYellow);
    }
    p.screen().Write(text);
    ui::RestingColours(p);
    ui::PlaceCursor(p);
}

// Another position's new QSO counts in the rate's minute of its own time, when that minute is
// one of the last ten by the clock (a QSO read again from the stream's start is long past).
void CountInRate(Program& p, const std::string& record) {
    if (p.setup.LoggingMode != ui::kOperating) return;
    constexpr int kDay = 24 * 60, kRateMinutes = 10;
    const rules::QsoFields f = rules::FieldsOfRecord(record);
    const int at = rules::HourValue(f.hour) * 60 + rules::HourValue(f.minute);
    const int now =
        rules::HourValue(p.time.HourText.View()) * 60 + rules::HourValue(p.time.MinuteText.View());
    if ((now - at + kDay) % kDay >= kRateMinutes) return;
    p.scoring.MinuteCounters[static_cast<std::size_t>(at % kRateMinutes + 1)] += 1;
}

void TakeArrived(Program& p, platform::Station& link) {
    auto& st = p.station;
    const std::vector<platform::StationEvent> arrived = link.TakeArrived();
    log::KeepStationCopy(p, arrived);
    for (const platform::StationEvent& event : arrived) {
        if (st.Fold.lastSequence > 0 && event.sequence <= st.Fold.lastSequence) {
            // The stream is read again from its start: the engine lost its last writes, or the
            // stream was made anew. What it lacks now goes out again after the reading.
            rules::ClearFold(st.Fold);
            st.InFlight.clear();
            st.CompareDue = true;
            scoring::ScoreWholeLogNext(p);
        }
        std::string reason;
        const std::size_t held = st.Fold.qsos.size();
        switch (rules::ApplyStationEvent(st.Fold, event, reason)) {
            case rules::FoldOutcome::Refused:
                NameRefused(p, event.id, reason);
                break;
            case rules::FoldOutcome::Applied:
                st.ScoreDue = true;
                // One of this position's events from an earlier run: the log may differ.
                if (st.InFlight.erase(event.id) == 0 && OwnEvent(st, event.id))
                    st.CompareDue = true;
                std::erase_if(st.PendingPeriods,
                              [&](const ui::PendingPeriod& pp) { return pp.id == event.id; });
                if (st.Fold.qsos.size() > held && !OwnEvent(st, event.id) &&
                    !st.Fold.qsos.back().deleted) {
                    const std::string& record = st.Fold.qsos.back().record;
                    CountInRate(p, record);
                    // The station's sequence is known to be taken up to its number.
                    scoring::NoteStationSerial(
                        p, rules::SerialOfExchange(rules::FieldsOfRecord(record).sent));
                }
                break;
            case rules::FoldOutcome::Repeated:
                break;
        }
    }
    if (!arrived.empty()) st.QuietSinceMs = p.clock().MonotonicMs();
}

}  // namespace

std::string NetMarkText(bool up, unsigned connected, unsigned seen) {
    if (!up) return "NET?";
    return "NET " + std::to_string(std::popcount(connected)) + "/" +
           std::to_string(std::popcount(seen | connected));
}

void PrepareStation(Program& p) {
    if (p.options.station.enabled && p.platform.station != nullptr) p.log.FollowChanges = true;
}

void StartStation(Program& p) {
    auto* link = p.platform.station;
    if (!p.options.station.enabled || link == nullptr) return;
    auto& st = p.station;
    st.Active = true;
    st.Position = p.options.station.position;
    std::string name(p.setup.OwnCall.View());
    name.erase(name.find_last_not_of(' ') + 1);
    st.Fold.station = name;
    log::LoadEventNumbers(p);
    platform::StationSettings settings;
    settings.servers = p.options.station.servers;
    settings.position = st.Position;
    settings.token = p.options.station.token;
    settings.name = name;
    link->Start(settings);
    st.CompareDue = true;
    st.QuietSinceMs = p.clock().MonotonicMs();
    scoring::ScoreWholeLogNext(p);
}

void PublishLogChange(Program& p, const ui::LogChange& change) {
    using Kind = ui::LogChange::Kind;
    using link::QsoEventKind;
    auto& st = p.station;
    QsoEventKind kind = QsoEventKind::Logged;
    switch (change.kind) {
        case Kind::Logged:
            // Scored live, on the station's worked table, as the last QSO of the merged log.
            scoring::NoteOwnQsoScored(p, change.id, change.record);
            break;
        case Kind::Replaced:
            kind = QsoEventKind::Replaced;
            break;
        case Kind::Deleted:
            kind = QsoEventKind::Deleted;
            break;
        case Kind::Undeleted:
            kind = QsoEventKind::Undeleted;
            break;
    }
    // The editor and the delete score this position's own log again: the station's needs the
    // whole merged log scored again after them.
    if (change.kind != Kind::Logged) scoring::ScoreWholeLogNext(p);
    st.ScoreDue = true;
    // A deleted QSO's lines of the side files are gone with it.
    const auto line = [&](const ui::SideFile& file) {
        return change.kind != Kind::Deleted && change.index < file.lines.size()
                   ? file.lines[change.index]
                   : std::string();
    };
    log::PublishQsoEvent(p, kind, change.id, change.record, line(p.log.Frequency),
                         line(p.log.Portable));
}

void ShareNewPeriod(Program& p) {
    if (!p.station.Active) return;
    // Kept as waiting even when it could not go out (its number not kept on disk): this
    // position keeps the period it started.
    scoring::NoteOwnPeriodStarted(p, log::PublishPeriodStart(p));
}

void StationTick(Program& p) {
    auto* link = p.platform.station;
    auto& st = p.station;
    if (!st.Active || link == nullptr) return;
    link->TakeAcked();
    TakeArrived(p, *link);
    const platform::StationStatus status = link->Status();
    const std::int64_t now = p.clock().MonotonicMs();
    const bool up = status.link == platform::StationStatus::Link::Up;
    if (up && !st.WasUp) {
        st.CompareDue = true;
        st.QuietSinceMs = now;
    }
    st.WasUp = up;
    // An engine that turns this position away (a wrong token, another station's log) is named
    // once, in the engine's words (which never hold the token).
    if (status.link == platform::StationStatus::Link::Refused)
        NameRefused(p, "engine", status.problem);
    const std::int64_t quiet = now - st.QuietSinceMs;
    if (st.CompareDue && up && quiet >= kQuietMs &&
        (st.InFlight.empty() || quiet >= kInFlightGiveUpMs)) {
        st.InFlight.clear();
        st.CompareDue = false;
        log::PublishWhatStreamLacks(p);
    }
    // A call being typed may have become a dupe (or no longer be one) by another position's QSO.
    if (st.ScoreDue) {
        st.ScoreDue = false;
        if (scoring::ScoreStation(p) && p.entry.ActiveField == 1) scoring::ShowDupeInfo(p);
    }
    st.SeenPositions |= status.positions;
    for (int position = 1; position <= platform::kStationMaxPositions; ++position)
        if (st.Fold.highest[static_cast<std::size_t>(position)] > 0)
            st.SeenPositions |= static_cast<std::uint8_t>(1u << (position - 1));
    DrawNetMark(p, NetMarkText(up, status.positions, st.SeenPositions), !up);
}

}  // namespace kelp::operating
