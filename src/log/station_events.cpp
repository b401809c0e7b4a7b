/*
 * Turns changes of this position's log into numbered events for the station's stream, and finds
 * what the stream lacks by comparing the log with the fold, the state gathered from the stream.
 * Both ways end in one publishing routine, which takes a number from a block reserved on disk
 * before anything is sent. LoadEventNumbers has to run before the first event, so that a new run
 * starts above the numbers of the last one.
 */
#include "log/station_events.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "log/log_file.h"
#include "rules/periods.h"

namespace kelp::log {

namespace {

std::string NumbersFileName(const Program& p) {
    return LogBaseName(p) + ".qev";
}

// The next event number, kept on disk before it is used; 0 when it could not be kept.
std::uint64_t NextEventNumber(Program& p) {
    auto& st = p.station;
    // Never below a number this position's events in the stream already carry.
    std::uint64_t last =
        std::max(st.LastEventNumber, st.Fold.highest[static_cast<std::size_t>(st.Position)]);
    // Starting from 0, the first call writes 32 and gives 1; numbers up to 32 then need no disk
    // write, and 33 writes 64 first. If the fold already holds 40 while the ceiling is 32, the
    // next number is 41 and the file gets 72.
    if (last + 1 > st.NumberCeiling) {
        const std::uint64_t next = last + kEventNumberBlock;
        if (p.files().ReplaceAtomic(NumbersFileName(p), std::to_string(next) + "\r\n") != 0)
            return 0;
        // Raised only after the write succeeded: a failure leaves both counters as they were, and
        // the next call tries again.
        st.NumberCeiling = next;
    }
    st.LastEventNumber = last + 1;
    return st.LastEventNumber;
}

// A side file can have fewer lines than the log has QSOs; a missing line reads as empty.
std::string LineOf(const ui::SideFile& file, std::size_t index) {
    return index < file.lines.size() ? file.lines[index] : std::string();
}

}  // namespace

void LoadEventNumbers(Program& p) {
    auto& st = p.station;
    std::string text;
    if (p.files().ReadAll(NumbersFileName(p), text) != 0) return;
    std::uint64_t ceiling = 0;
    // Parsing stops at the line end after the digits. Text without a leading number, or a zero,
    // leaves the counters untouched.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ceiling);
    if (error != std::errc() || ceiling == 0) return;
    (void)end;
    // With 32 in the file the first new number is 33, even if only 5 had been used: gaps are
    // harmless, a number given twice is not.
    st.NumberCeiling = ceiling;
    // Numbers of the block may have gone out before a crash: the next block starts above it.
    st.LastEventNumber = std::max(st.LastEventNumber, ceiling);
}

namespace {

// The id of the event published, or empty when none could be.
std::string PublishEvent(Program& p, link::QsoEventKind kind, const std::string& qsoId,
                         const std::string& record, const std::string& frequency,
                         const std::string& portable = {}) {
    auto* station = p.platform.station;
    auto& st = p.station;
    // Checked before a number is taken, so a call that cannot publish uses none up.
    if (station == nullptr || !st.Active || qsoId.empty()) return {};
    const std::uint64_t number = NextEventNumber(p);
    if (number == 0) {
        // The event itself is not queued; the comparison it asks for finds the difference again
        // from the log.
        st.CompareDue = true;
        return {};
    }
    link::QsoEvent e;
    e.station = st.Fold.station;
    e.position = st.Position;
    e.number = number;
    e.kind = kind;
    e.qsoId = qsoId;
    e.record = record.substr(0, link::kEventRecordMax);
    e.frequency = frequency;
    if (portable.size() <= link::kEventPortableMax) e.portable = portable;
    std::string id = link::QsoEventId(st.Position, number);
    // Ties the event's id to its QSO's key before the event is handed over.
    st.InFlight.emplace(id, rules::QsoKey(st.Position, qsoId));
    station->Publish(id, link::EncodeQsoEvent(e));
    return id;
}

}  // namespace

bool PublishQsoEvent(Program& p, link::QsoEventKind kind, const std::string& qsoId,
                     const std::string& record, const std::string& frequency,
                     const std::string& portable) {
    return !PublishEvent(p, kind, qsoId, record, frequency, portable).empty();
}

// The period hangs on the id of the last QSO, or on kNoQsoId in an empty log, and its mark travels
// in the record field.
std::string PublishPeriodStart(Program& p) {
    const auto& ids = p.log.Ids.lines;
    const std::string after = ids.empty() ? std::string(link::kNoQsoId) : ids.back();
    return PublishEvent(p, link::QsoEventKind::Period, after, std::string(rules::kNewPeriodMark),
                        {});
}

// Goes through the log first, then through the fold for QSOs the log no longer has. If the log
// holds A, B and C, and the stream holds A unchanged, B with another frequency and an undeleted D,
// it sends Replaced for B, Logged for C and Deleted for D, and returns 3 if each could be
// published.
std::size_t PublishWhatStreamLacks(Program& p) {
    auto& st = p.station;
    const auto& log = p.log;
    std::size_t sent = 0;
    std::unordered_set<std::string> inLog;
    for (std::size_t i = 0; i < log.QsoList.size() && i < log.Ids.lines.size(); ++i) {
        const std::string& id = log.Ids.lines[i];
        const std::string key = rules::QsoKey(st.Position, id);
        // Noted for unchanged QSOs too, since the second pass takes a key that is not in this set
        // as deleted.
        inLog.insert(key);
        const std::string& record = log.QsoList[i];
        const std::string frequency = LineOf(log.Frequency, i);
        const std::string portable = LineOf(log.Portable, i);
        const rules::StationQso* held = rules::FindStationQso(st.Fold, key);
        link::QsoEventKind kind = link::QsoEventKind::Replaced;
        if (held == nullptr) {
            kind = link::QsoEventKind::Logged;
            // A new period started before it whose event the stream lacks goes out first, so
            // that it stands before the QSO there too.
            const std::string after = i > 0 ? log.Ids.lines[i - 1] : std::string(link::kNoQsoId);
            // The fold is asked first, so a period it already holds after that QSO is not sent
            // twice.
            if (i < log.Periods.lines.size() && log.Periods.lines[i] == rules::kNewPeriodMark &&
                !st.Fold.periodsAfter.contains(rules::QsoKey(st.Position, after)) &&
                !PublishEvent(p, link::QsoEventKind::Period, after,
                              std::string(rules::kNewPeriodMark), {})
                     .empty())
                ++sent;
        } else if (held->deleted) {
            // Sent even if the contents still match, because the deletion itself has to be undone.
            kind = link::QsoEventKind::Undeleted;
        } else if (held->record == record && held->frequency == frequency &&
                   held->portable == portable) {
            continue;
        }
        if (PublishQsoEvent(p, kind, id, record, frequency, portable)) ++sent;
    }
    for (const rules::StationQso& q : st.Fold.qsos) {
        // QSOs of other positions are not in this log, so their absence here must not delete them.
        if (q.position != st.Position || q.deleted) continue;
        if (inLog.contains(rules::QsoKey(q.position, q.qsoId))) continue;
        // The log has no record left to send, so the delete carries the fold's own copy.
        if (PublishQsoEvent(p, link::QsoEventKind::Deleted, q.qsoId, q.record, q.frequency,
                            q.portable))
            ++sent;
    }
    return sent;
}

}  // namespace kelp::log
