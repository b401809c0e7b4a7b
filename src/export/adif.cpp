// The ADIF writer: every field as <NAME:length>data, the records in time order, CR LF after
// each <EOR>. Names and addresses that are not plain ASCII stay out of the header.
#include "export/adif.h"

#include <algorithm>
#include <cstdio>

namespace kelp::exports {

namespace {

constexpr std::string_view kEnd = "\r\n";
constexpr std::string_view kBandNames[] = {"", "160m", "80m", "40m", "20m", "15m", "10m"};

void Field(std::string& out, std::string_view name, std::string_view data) {
    if (data.empty()) return;
    out += '<';
    out += name;
    out += ':';
    out += std::to_string(data.size());
    out += '>';
    out += data;
}

// Printable ASCII without "<", which would start a field inside the header's text.
bool PlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= ' ' && c < 127 && c != '<'; });
}

std::string Digits(const platform::DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d %02d%02d%02d", t.year % 10000, t.month % 100,
                  t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
    return text;
}

// Hz as MHz with as many decimals as it needs ("7.0123", "14.0253").
std::string Megahertz(std::int64_t hz) {
    std::string fraction = std::to_string(1000000 + hz % 1000000).substr(1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return std::to_string(hz / 1000000) + "." + (fraction.empty() ? "0" : fraction);
}

// The serial of an exchange as an integer ("001" is 1); empty when it has no digits after its
// first character.
std::string SerialNumber(std::string_view exchange) {
    if (exchange.size() < 2) return {};
    const std::string_view serial = exchange.substr(1);
    if (!std::all_of(serial.begin(), serial.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return std::to_string(std::stoi(std::string(serial)));
}

// The received exchange string: zone and serial when it splits, else as logged.
std::string ReceivedString(std::string_view exchange) {
    char zone = 0;
    std::string serial;
    if (SplitExchange(exchange, zone, serial)) return std::string(1, zone) + " " + serial;
    return std::string(exchange);
}

void HeaderLine(std::string& out, std::string_view label, std::string_view value, Report& report,
                bool warn) {
    if (value.empty()) return;
    if (!PlainText(value)) {
        if (warn)
            report.warnings.push_back("ADIF: the " + std::string(label) +
                                      " is not plain ASCII and is left out of the header");
        return;
    }
    out += label;
    out += ": ";
    out += value;
    out += kEnd;
}

}  // namespace

std::string AdifText(const ExportLog& log, std::string_view contestId, std::string_view version,
                     const platform::DateTime& created, Report& report) {
    const ExportHeader& h = log.header;
    std::string out = "KELP ADIF export";
    out += kEnd;
    HeaderLine(out, "Contest", h.contest, report, false);
    HeaderLine(out, "Station", h.station, report, false);
    HeaderLine(out, "Name", h.name, report, true);
    for (const std::string& line : h.address) HeaderLine(out, "Address", line, report, true);
    Field(out, "ADIF_VER", "3.1.6");
    out += kEnd;
    Field(out, "PROGRAMID", "KELP");
    out += kEnd;
    Field(out, "PROGRAMVERSION", version);
    out += kEnd;
    Field(out, "CREATED_TIMESTAMP", Digits(created));
    out += kEnd;
    out += "<EOH>";
    out += kEnd;
    for (const ExportQso& q : log.qsos) {
        if (!PlainText(q.call) || !PlainText(q.received)) {
            report.problem = "line " + std::to_string(q.line) + ": not plain ASCII";
            return {};
        }
        Field(out, "CALL", q.call);
        std::string date = q.date;
        date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
        Field(out, "QSO_DATE", date);
        Field(out, "TIME_ON", q.time);
        Field(out, "BAND", kBandNames[std::clamp(q.band, 1, 6)]);
        if (q.frequencyHz > 0) Field(out, "FREQ", Megahertz(q.frequencyHz));
        Field(out, "MODE", q.mode == 2 ? "SSB" : "CW");
        Field(out, "STATION_CALLSIGN", h.station);
        Field(out, "OPERATOR", h.station);
        Field(out, "CONTEST_ID", contestId);
        Field(out, "STX", SerialNumber(q.sent));
        Field(out, "SRX", SerialNumber(q.received));
        Field(out, "STX_STRING", ExchangeTokens(q.sent));
        Field(out, "SRX_STRING", ReceivedString(q.received));
        // ADIF has no field for the computer of a multi-operator station that made the QSO:
        // an application field, as the standard asks, only in a station's merged log.
        if (q.position > 0) Field(out, "APP_KELP_POSITION", std::to_string(q.position));
        out += "<EOR>";
        out += kEnd;
    }
    return out;
}

}  // namespace kelp::exports
