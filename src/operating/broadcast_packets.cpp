#include "operating/broadcast_packets.h"

#include <charconv>
#include <chrono>

#include "export/cabrillo.h"
#include "export/export_log.h"
#include "export/frequency.h"
#include "rules/bands.h"
#include "rules/qso_line.h"
#include "scoring/analysis.h"

namespace kelp::operating {

namespace {

std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// Asks the Cabrillo export for the id, so both name the contest alike. The log is empty but for
// its title, and whatever is reported on the way is dropped.
std::string ContestName(const Program& p) {
    exports::ExportLog log;
    log.header.contest = p.setup.ContestTitle.Str();
    exports::Report ignored;
    return exports::ContestId(log, p.options.cabrillo, ignored);
}

// The contact's modes as the programs name them.
std::string_view ModeText(std::string_view mode) {
    // The result views the argument or a literal, so it must not outlive the argument.
    return mode == "SB" ? "SSB" : mode;
}

// The signal report a CW and a phone QSO stand for: the log keeps none.
std::string_view ReportText(std::string_view mode) {
    return mode == "SB" ? "59" : "599";
}

// The serial of an exchange ("3005" -> "5"), "0" when it is no zone and serial.
std::string SerialOf(std::string_view exchange, char& zone) {
    std::string serial;
    zone = 0;
    // For "3005" the split leaves zone '3' and serial "005", and the conversion below drops the
    // leading zeros.
    if (!exports::SplitExchange(exchange, zone, serial)) return "0";
    int value = 0;
    std::from_chars(serial.data(), serial.data() + serial.size(), value);
    return std::to_string(value);
}

std::int64_t HzOf(std::string_view frequency) {
    std::int64_t hz = 0;
    const auto [end, error] =
        std::from_chars(frequency.data(), frequency.data() + frequency.size(), hz);
    // The whole text must be a number: "14025000" is taken, "14025.0" gives 0. The caller treats 0
    // as not known.
    return error == std::errc() && end == frequency.data() + frequency.size() ? hz : 0;
}

}  // namespace

std::string QsoTimestamp(const Program& p, std::string_view record) {
    const rules::QsoFields f = rules::FieldsOfRecord(record);
    int day = 0;
    std::string date = exports::IsoDate(std::string(f.date) + "." + p.time.YearText.Str(), day);
    // A date that cannot be converted still yields a timestamp of the usual shape.
    if (date.empty()) date = "0000-00-00";
    return date + " " + std::string(f.hour) + ":" + std::string(f.minute) + ":00";
}

link::ContactPacket ContactOfQso(const Program& p, std::string_view record,
                                 std::string_view frequency, const std::string& id) {
    const rules::QsoFields f = rules::FieldsOfRecord(record);
    const auto points = rules::PointsOfRecord(record);
    link::ContactPacket c;
    c.contestName = ContestName(p);
    c.timestamp = QsoTimestamp(p, record);
    c.myCall = c.operatorCall = p.setup.OwnCall.Str();
    c.band = Trimmed(rules::BandName(f.band));
    const std::int64_t hz = HzOf(frequency);
    // Both frequencies are the same. The fallback is in kHz, hence the factor: 7000 becomes
    // 7000000 Hz.
    c.rxFreq = c.txFreq = link::TenHzText(hz > 0 ? hz : exports::FrequencyKhz(0, f.band) * 1000);
    c.mode = ModeText(f.mode);
    c.call = Trimmed(f.call);
    c.snt = c.rcv = ReportText(f.mode);
    // Only the received zone is sent; ownZone just takes the output SerialOf requires.
    char ownZone = 0, zone = 0;
    c.sntNr = SerialOf(Trimmed(f.sent), ownZone);
    c.rcvNr = SerialOf(Trimmed(f.received), zone);
    c.exchange1 = Trimmed(f.received);
    c.zone = zone != 0 ? std::string(1, zone) : std::string();
    // Looked up by the trimmed call, so c.call must be set before this. Outside 1 to 89 there is
    // no code to tell and qth is left alone.
    const std::uint8_t oblast = scoring::OblastOfCall(p, c.call);
    if (oblast >= 1 && oblast <= 89) c.qth = std::string(scoring::OblastCode(oblast));
    // The multipliers: a new oblast, a new zone on the band.
    c.isMultiplier1 = Trimmed(points[3].View()).empty() ? "0" : "1";
    // An award column that is blank after trimming means no multiplier.
    c.isMultiplier2 = Trimmed(points[2].View()).empty() ? "0" : "1";
    c.points = std::to_string(exports::PointsOfAwards(points));
    c.radioInterfaced = p.rig.Active ? "1" : "0";
    c.stationName = c.netBiosName = p.broadcasts.StationName;
    c.id = id;
    return c;
}

link::ContactDeletePacket DeleteOfQso(const Program& p, std::string_view record,
                                      const std::string& id) {
    link::ContactDeletePacket d;
    d.timestamp = QsoTimestamp(p, record);
    d.call = Trimmed(rules::FieldsOfRecord(record).call);
    d.stationName = p.broadcasts.StationName;
    d.id = id;
    return d;
}

link::RadioPacket RadioOfStatus(const Program& p, const platform::RigStatus& status) {
    link::RadioPacket r;
    r.stationName = p.broadcasts.StationName;
    r.freq = r.txFreq = link::TenHzText(status.frequencyHz);
    // The rig's own mode goes first; the program's mode stands in when the rig reports none.
    r.mode =
        status.mode.empty() ? std::string(ModeText(rules::ModeName(p.setup.Mode))) : status.mode;
    r.opCall = p.setup.OwnCall.Str();
    r.isRunning = link::TrueFalse(p.setup.CqMode == 1);
    r.isTransmitting = link::TrueFalse(p.keyer.PttHeld);
    // Being online is not enough: at least one poll must have been counted.
    r.isConnected = link::TrueFalse(status.online && status.polls > 0);
    return r;
}

link::SpotPacket SpotOfReport(const Program& p, const SpotReport& spot,
                              const platform::DateTime& now) {
    link::SpotPacket s;
    s.stationName = p.broadcasts.StationName;
    s.dxCall = spot.call;
    s.frequency = link::KhzText(spot.frequencyHz);
    s.spotterCall = spot.spotter;
    s.mode = spot.mode;
    s.comment = spot.comment;
    platform::DateTime at = now;
    // With either part out of range, as with the default -1, the spot keeps the full current time.
    if (spot.hour >= 0 && spot.hour < 24 && spot.minute >= 0 && spot.minute < 60) {
        // A spot's time is of today, or of yesterday when it lies ahead of now (a spot from
        // just before midnight).
        at.hour = spot.hour, at.minute = spot.minute, at.second = 0;
        // Five minutes of clock difference are allowed. At 12:00 the limit is 725, so 12:05 stays
        // today and 12:06 goes to yesterday.
        if (spot.hour * 60 + spot.minute > now.hour * 60 + now.minute + 5) {
            using namespace std::chrono;
            // Counting in days carries over month and year ends: the day before 1 March 2024 is 29
            // February.
            const sys_days yesterday =
                sys_days{year{now.year} / month{static_cast<unsigned>(now.month)} /
                         day{static_cast<unsigned>(now.day)}} -
                days{1};
            const year_month_day ymd{yesterday};
            at.year = static_cast<int>(ymd.year());
            at.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
            at.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
        }
    }
    s.timestamp = link::TimestampText(at);
    return s;
}

}  // namespace kelp::operating
