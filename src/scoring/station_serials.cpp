#include "scoring/station_serials.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/qso_line.h"
#include "rules/station_serials.h"
#include "scoring/entry_check.h"
#include "ui/entry.h"
#include "ui/screen.h"

namespace kelp::scoring {

namespace {

using Link = platform::StationStatus::Link;
using ui::SerialState;

constexpr std::string_view kKeyPrefix = "serial.";
// The answers taken in one turn: a position back from a cut walks up past the numbers the
// others took meanwhile, one answer each.
constexpr int kAnswersPerTurn = 64;

std::string ClaimKey(std::uint16_t serial) {
    return std::string(kKeyPrefix) + std::to_string(serial);
}

std::uint16_t KeySerial(std::string_view key) {
    if (key.substr(0, kKeyPrefix.size()) != kKeyPrefix) return 0;
    key.remove_prefix(kKeyPrefix.size());
    unsigned value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (error != std::errc() || end != key.data() + key.size()) return 0;
    return value <= rules::kStationLastSerial ? static_cast<std::uint16_t>(value) : 0;
}

int Position(const Program& p) {
    return p.options.station.position;
}

std::string OwnPrefix(const Program& p) {
    return std::to_string(Position(p)) + "-";
}

// Unique to this run of this position: the start's UTC time and its monotonic microsecond.
std::string RunValue(Program& p) {
    const platform::DateTime now = p.clock().Now();
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d.%lld", now.year, now.month, now.day,
                  now.hour, now.minute, now.second,
                  static_cast<long long>(p.clock().MonotonicUs()));
    return OwnPrefix(p) + text;
}

bool EntryTyped(const Program& p) {
    return !p.entry.CallField.empty() || !p.entry.NumberField.empty();
}

// The numbers this position's log already holds: the highest of the station's sequence and
// the highest of its own reserve range.
void ReadOwnLog(Program& p) {
    auto& s = p.serials;
    const rules::SerialRange range = rules::ReserveRange(Position(p));
    auto note = [&](std::string_view record) {
        const std::uint16_t serial = rules::SerialOfExchange(rules::FieldsOfRecord(record).sent);
        if (serial == 0) return;
        if (!rules::InReserve(serial)) {
            s.Highest = std::max(s.Highest, serial);
        } else if (serial >= range.first && serial <= range.last) {
            s.ReserveUsedTop = std::max(s.ReserveUsedTop, serial);
        }
    };
    for (const std::string& record : p.log.QsoList) note(record);
    if (!p.log.DeletedQso.empty()) note(p.log.DeletedQso);
    std::string taken;
    if (s.ReserveFile.empty() || p.files().ReadAll(s.ReserveFile, taken) != 0) return;
    for (const std::string& line : platform::SplitLines(taken)) {
        const std::uint16_t serial = rules::SerialOfExchange("2" + line);
        if (serial >= range.first && serial <= range.last)
            s.ReserveUsedTop = std::max(s.ReserveUsedTop, serial);
    }
}

// The reserve numbers an earlier run won and did not send (above every number the log and the
// reserve file hold): held at once, the lowest passed over, as it may have been keyed.
void ReadHeld(Program& p) {
    auto& s = p.serials;
    std::string text;
    if (s.HeldFile.empty() || p.files().ReadAll(s.HeldFile, text) != 0) return;
    const rules::SerialRange range = rules::ReserveRange(Position(p));
    std::set<std::uint16_t> held;
    for (const std::string& line : platform::SplitLines(text)) {
        const std::uint16_t serial = rules::SerialOfExchange("2" + line);
        if (serial > s.ReserveUsedTop && serial >= range.first && serial <= range.last)
            held.insert(serial);
    }
    if (held.empty()) return;
    s.ReservePassed = *held.begin();
    held.erase(held.begin());
    s.Reserve = std::move(held);
    s.ReserveNext = static_cast<std::uint16_t>(
        std::max<unsigned>(s.ReservePassed, s.Reserve.empty() ? 0 : *s.Reserve.rbegin()) + 1);
}

void Start(Program& p) {
    auto& s = p.serials;
    std::string file = std::move(s.ReserveFile), held = std::move(s.HeldFile);
    s = SerialState{};
    s.ReserveFile = std::move(file);
    s.HeldFile = std::move(held);
    s.Started = true;
    s.ClaimValue = RunValue(p);
    ReadOwnLog(p);
    // The range is claimed from above the last number the log or the reserve file holds: those
    // below went out, and are never held again even should the engine have lost their keys.
    const rules::SerialRange range = rules::ReserveRange(Position(p));
    s.ReserveNext = std::max(range.first, static_cast<std::uint16_t>(s.ReserveUsedTop + 1));
    ReadHeld(p);
}

void StartOnce(Program& p) {
    if (!p.serials.Started) Start(p);
}

bool QsoBegun(const Program& p) {
    return EntryTyped(p) && !p.serials.TakenInQso;
}

void Ask(Program& p) {
    auto& s = p.serials;
    platform::Station& engine = *p.platform.station;
    const std::int64_t now = p.clock().MonotonicMs();
    // A number held since a QSO that was begun and cleared may be below what the others have
    // sent since: an old one is left as a gap.
    if (QsoBegun(p) && s.Candidate != 0 && now - s.CandidateAtMs > kCandidateFreshMs)
        s.Candidate = 0;
    if (QsoBegun(p) && s.Candidate == 0 && s.Asked == 0 &&
        s.Highest + 1 < rules::kStationReserveFloor) {
        s.Asked = static_cast<std::uint16_t>(s.Highest + 1);
        engine.Claim(ClaimKey(s.Asked), s.ClaimValue);
    }
    const rules::SerialRange range = rules::ReserveRange(Position(p));
    while (s.Reserve.size() + s.ReserveAsked.size() < kSerialReserveSize &&
           s.ReserveNext >= range.first && s.ReserveNext <= range.last) {
        s.ReserveAsked.insert(s.ReserveNext);
        engine.Claim(ClaimKey(s.ReserveNext), s.ClaimValue);
        ++s.ReserveNext;
    }
}

// A number of the own range held from before a restart: kept unless the log has it or a
// higher one, and for the first one above the log's highest, which a QSO may have keyed
// before the log got it.
void OwnReserveFromBefore(SerialState& s, std::uint16_t serial) {
    if (serial <= s.ReserveUsedTop || serial == s.ReservePassed) return;
    if (s.ReservePassed == 0) {
        s.ReservePassed = serial;
        return;
    }
    s.Reserve.insert(serial);
}

void Apply(Program& p, const platform::StationClaim& claim) {
    auto& s = p.serials;
    const std::uint16_t serial = KeySerial(claim.key);
    if (serial == 0) return;
    if (serial == s.Asked) {
        s.Asked = 0;
        s.Highest = std::max(s.Highest, serial);
        // Another position's, or this one's from before a restart (perhaps keyed in a QSO
        // the log never got): either way spent, and the next one is asked for.
        if (claim.won) {
            s.Candidate = serial;
            s.CandidateAtMs = p.clock().MonotonicMs();
        }
    } else if (s.ReserveAsked.erase(serial) != 0) {
        if (claim.won) {
            s.Reserve.insert(serial);
            // Not synced: a number missing from the file after a power cut is only not used.
            if (!s.HeldFile.empty()) p.files().Append(s.HeldFile, std::to_string(serial) + "\r\n");
        } else if (claim.holder.rfind(OwnPrefix(p), 0) == 0) {
            OwnReserveFromBefore(s, serial);
        }
    }
}

// The number a QSO takes now: the one won for it, else the lowest of the reserve (noted in
// the reserve file before it goes out); 0 when there is none.
std::uint16_t TakeNumber(Program& p) {
    auto& s = p.serials;
    if (s.Candidate != 0) return std::exchange(s.Candidate, 0);
    if (s.Reserve.empty()) return 0;
    const std::uint16_t serial = *s.Reserve.begin();
    s.Reserve.erase(s.Reserve.begin());
    if (!s.ReserveFile.empty())
        p.files().AppendSync(s.ReserveFile, std::to_string(serial) + "\r\n");
    return serial;
}

void SetSentSerial(Program& p, std::uint16_t serial) {
    p.setup.SentSerial = serial;
    StepSerial(p, 0);
    p.serials.Shown = p.setup.SentExchange.Str();
}

bool LinkUp(Program& p) {
    return p.platform.station->Status().link == Link::Up;
}

// What the next '#' would send: the QSO's number; the one held for it; while the
// engine answers, the next of the station's sequence (asked for as the entry is begun); while
// it cannot be reached, the next of the reserve. 0: none.
std::uint16_t NextNumber(Program& p) {
    const auto& s = p.serials;
    if (s.TakenInQso) return s.Taken;
    if (s.Candidate != 0) return s.Candidate;
    if (LinkUp(p) && s.Highest + 1 < rules::kStationReserveFloor)
        return static_cast<std::uint16_t>(s.Highest + 1);
    return s.Reserve.empty() ? 0 : *s.Reserve.begin();
}

void ShowNextNumber(Program& p) {
    auto& s = p.serials;
    const std::uint16_t next = NextNumber(p);
    if (next != 0) {
        if (next == p.setup.SentSerial && s.Shown == p.setup.SentExchange.View()) return;
        SetSentSerial(p, next);
    } else {
        const std::string none = p.setup.OwnZoneText.Str() + "---";
        if (s.Shown == none) return;
        ShowSentExchange(p, none, ui::colour::kRed);
        s.Shown = none;
    }
    ui::RestingColours(p);
    ui::PlaceCursor(p);
}

}  // namespace

bool StationSerialsOn(const Program& p) {
    return p.platform.station != nullptr && p.options.station.enabled &&
           p.options.station.serials == link::StationSerials::Station &&
           p.setup.LoggingMode == ui::kOperating;
}

void FollowStationSerials(Program& p) {
    if (!StationSerialsOn(p)) return;
    StartOnce(p);
    // An entry emptied ends the QSO's hold on its number for sending: a call typed next is
    // another station, which gets a number of its own.
    if (!EntryTyped(p)) p.serials.TakenInQso = false;
    Ask(p);
    for (int turn = 0; turn < kAnswersPerTurn; ++turn) {
        const std::vector<platform::StationClaim> answers = p.platform.station->TakeClaims();
        if (answers.empty()) break;
        for (const platform::StationClaim& claim : answers) Apply(p, claim);
        Ask(p);
    }
    ShowNextNumber(p);
}

bool StationSerialAvailable(const Program& p) {
    if (!StationSerialsOn(p) || !EntryTyped(p)) return true;
    // A number keyed in a QSO whose entry was cleared is not one for a new '#'; it is logged
    // only when there would be a number for '#' as well.
    const auto& s = p.serials;
    return s.TakenInQso || s.Candidate != 0 || !s.Reserve.empty();
}

bool TakeSerialForSending(Program& p) {
    if (!StationSerialsOn(p) || !EntryTyped(p)) return true;
    StartOnce(p);
    auto& s = p.serials;
    if (!s.TakenInQso) {
        // A number keyed in a QSO that was cleared is a gap now: it is never sent again.
        const std::uint16_t serial = TakeNumber(p);
        if (serial == 0) return false;
        s.Taken = serial;
        s.TakenInQso = true;
    }
    SetSentSerial(p, s.Taken);
    return true;
}

bool TakeSerialForLogging(Program& p) {
    if (!StationSerialsOn(p)) return true;
    StartOnce(p);
    auto& s = p.serials;
    if (s.Taken == 0) s.Taken = TakeNumber(p);
    // Never reached after CheckEntry; should it be, the QSO is logged with 000, a number
    // nobody sends, rather than with one the station may have handed to another position.
    const std::uint16_t serial = std::exchange(s.Taken, 0);
    s.TakenInQso = false;
    SetSentSerial(p, serial);
    return serial != 0;
}

void EndSerialQso(Program& p) {
    p.serials.TakenInQso = false;
}

void NoteStationSerial(Program& p, std::uint16_t serial) {
    if (!StationSerialsOn(p) || rules::InReserve(serial)) return;
    StartOnce(p);
    p.serials.Highest = std::max(p.serials.Highest, serial);
}

}  // namespace kelp::scoring
