// The Cabrillo writer. The header follows the entry category table; the QSO lines come from
// one column table per layout, and a value wider than its column refuses the export.
#include "export/cabrillo.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "export/frequency.h"

namespace kelp::exports {

namespace {

constexpr std::string_view kEnd = "\r\n";

// The Cabrillo values of an entry category: operator, band, transmitter ("" leaves it out).
struct CategoryRow {
    std::string_view category, op, band, transmitter;
};
// CategoryOf compares the whole text, so the header must spell a category exactly as here:
// "SOSB-7" gives SINGLE-OP and 40M, while "SOSB-7 " with a blank behind it matches nothing.
constexpr CategoryRow kCategoryRows[] = {
    {"SOAB", "SINGLE-OP", "ALL", ""},     {"SOLB", "SINGLE-OP", "ALL", ""},
    {"SOHB", "SINGLE-OP", "ALL", ""},     {"SOSB-1.8", "SINGLE-OP", "160M", ""},
    {"SOSB-3.5", "SINGLE-OP", "80M", ""}, {"SOSB-7", "SINGLE-OP", "40M", ""},
    {"SOSB-14", "SINGLE-OP", "20M", ""},  {"SOSB-21", "SINGLE-OP", "15M", ""},
    {"SOSB-28", "SINGLE-OP", "10M", ""},  {"VETERAN", "SINGLE-OP", "ALL", ""},
    {"MOMB", "MULTI-OP", "ALL", ""},      {"SWL", "SINGLE-OP", "ALL", "SWL"},
    {"CHECK LOG", "CHECKLOG", "ALL", ""},
};

struct PowerRow {
    std::string_view power, value;
};
// Any other power text makes PowerOf return an empty value, and the CATEGORY-POWER line is then
// left out.
constexpr PowerRow kPowerRows[] = {{"HIGH POWER", "HIGH"}, {"LOW POWER", "LOW"}};

enum class Field {
    kFrequency,
    kMode,
    kDate,
    kTime,
    kOwnCall,
    kSentZone,
    kSentSerial,
    kSent,
    kCall,
    kReceivedZone,
    kReceivedSerial,
    kReceived,
    kTransmitter
};
struct Column {
    Field field;
    // Both the limit a value is checked against, counted in bytes, and the width it is padded to.
    std::size_t width;
    bool right;  // right-aligned (the frequency); the rest are left-aligned
};

// Layout A: zone and serial as two tokens each way.
//                               --------info sent------- --------info rcvd-------
// QSO: freq  mo date       time call          z nr   call          z nr
// QSO: ***** ** yyyy-mm-dd nnnn ************* n nnnn ************* n nnnn
//          1         2         3         4         5         6         7
// 1234567890123456789012345678901234567890123456789012345678901234567890
constexpr Column kLayoutA[] = {
    {Field::kFrequency, 5, true},     {Field::kMode, 2, false},
    {Field::kDate, 10, false},        {Field::kTime, 4, false},
    {Field::kOwnCall, 13, false},     {Field::kSentZone, 1, false},
    {Field::kSentSerial, 4, false},   {Field::kCall, 13, false},
    {Field::kReceivedZone, 1, false}, {Field::kReceivedSerial, 4, false},
};
// A station's merged log has one more column behind either layout: "t", the position (1..8)
// that logged the QSO, as Cabrillo's transmitter.
// Layout B: the exchange as sent on the air, one token each way.
// QSO: freq  mo date       time call          exch   call          exch
// QSO: ***** ** yyyy-mm-dd nnnn ************* nnnnnn ************* nnnnnn
constexpr Column kLayoutB[] = {
    {Field::kFrequency, 5, true}, {Field::kMode, 2, false},     {Field::kDate, 10, false},
    {Field::kTime, 4, false},     {Field::kOwnCall, 13, false}, {Field::kSent, 6, false},
    {Field::kCall, 13, false},    {Field::kReceived, 6, false},
};

constexpr std::string_view kFieldNames[] = {
    "frequency",   "mode",          "date", "time",          "own call",        "sent zone",
    "sent serial", "sent exchange", "call", "received zone", "received serial", "received exchange",
    "transmitter",
};

std::string LinePrefix(std::size_t line) {
    return "line " + std::to_string(line) + ": ";
}

// The zone and serial tokens of an exchange: split when it splits, else its first character
// and the rest as logged, "-" standing in for a missing part so every line has its tokens.
std::array<std::string, 2> Tokens(std::string_view exchange) {
    char zone = 0;
    std::string serial;
    if (SplitExchange(exchange, zone, serial)) return {std::string(1, zone), serial};
    // Without a split, "5AB" becomes "5" and "AB", a lone "5" becomes "5" and "-", and an empty
    // exchange becomes two dashes.
    if (exchange.empty()) return {"-", "-"};
    const std::string rest(exchange.substr(1));
    return {std::string(exchange.substr(0, 1)), rest.empty() ? "-" : rest};
}

std::string ValueOf(const ExportQso& q, const std::string& ownCall, Field field,
                    const std::array<std::string, 2>& sent,
                    const std::array<std::string, 2>& received) {
    switch (field) {
        case Field::kFrequency:
            return std::to_string(FrequencyKhz(q.frequencyHz, q.band));
        case Field::kMode:
            return q.mode == 2 ? "PH" : "CW";
        case Field::kDate:
            return q.date;
        case Field::kTime:
            return q.time;
        case Field::kOwnCall:
            return ownCall;
        case Field::kSentZone:
            return sent[0];
        case Field::kSentSerial:
            return sent[1];
        case Field::kSent:
            return q.sent;
        case Field::kCall:
            return q.call;
        case Field::kReceivedZone:
            return received[0];
        case Field::kReceivedSerial:
            return received[1];
        case Field::kReceived:
            return q.received.empty() ? "-" : q.received;
        case Field::kTransmitter:
            return std::to_string(q.position);
    }
    return {};
}

// A blank is refused too, since inside a value it would split one token into two. Bytes above 127
// fail whether char is signed (they are negative, so below the blank) or unsigned.
bool Printable(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) { return c > ' ' && c < 127; });
}

// One QSO line; empty with a problem when a value does not fit its column.
std::string QsoLine(const ExportQso& q, const std::string& ownCall, std::span<const Column> layout,
                    Report& report) {
    std::string line = "QSO:";
    // Split once per QSO for both layouts; layout B has no column that uses the tokens and takes
    // the exchanges whole.
    const auto sent = Tokens(q.sent), received = Tokens(q.received);
    for (const Column& c : layout) {
        const std::string value = ValueOf(q, ownCall, c.field, sent, received);
        if (value.size() > c.width || !Printable(value)) {
            report.problem = LinePrefix(q.line) +
                             std::string(kFieldNames[static_cast<int>(c.field)]) + " \"" + value +
                             "\" does not fit its " + std::to_string(c.width) + " columns";
            return {};
        }
        // The width test above must come first: the subtraction is unsigned, and a longer value
        // would wrap round to a huge pad.
        const std::string pad(c.width - value.size(), ' ');
        line += ' ';
        // In the five-column frequency, 7012 becomes " 7012" after the separating blank and 14025
        // fills the column, so the last digits line up.
        line += c.right ? pad + value : value + pad;
    }
    // Drops the padding of the last column. The search finds at least the colon of "QSO:", so the
    // position is valid before 1 is added.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Skipping empty values is what makes header lines optional: callers pass whatever they have,
// without testing it first.
void Tag(std::string& out, std::string_view tag, std::string_view value) {
    if (value.empty()) return;
    out += tag;
    out += ": ";
    out += value;
    out += kEnd;
}

// The result points into the constant table, so it stays valid and is not to be freed; null means
// the category is not listed.
const CategoryRow* CategoryOf(std::string_view category) {
    for (const CategoryRow& row : kCategoryRows)
        if (row.category == category) return &row;
    return nullptr;
}

std::string_view PowerOf(std::string_view power) {
    for (const PowerRow& row : kPowerRows)
        if (row.power == power) return row.value;
    return {};
}

}  // namespace

// A bad sent exchange is a problem and ends the check at the first such line. A bad received one
// is only a warning, so the loop goes on and can collect several.
void CheckExchanges(const ExportLog& log, Report& report) {
    for (const ExportQso& q : log.qsos) {
        char zone = 0;
        std::string serial;
        if (!SplitExchange(q.sent, zone, serial) || zone < '1' || zone > '7') {
            report.problem = LinePrefix(q.line) + "the sent exchange \"" + q.sent +
                             "\" is not the own zone and a serial";
            return;
        }
        // The split overwrites zone and serial from the sent exchange, which are no longer needed.
        // The range 1 to 7 is tested for the sent zone only.
        if (!SplitExchange(q.received, zone, serial))
            report.warnings.push_back(LinePrefix(q.line) + "the received exchange \"" + q.received +
                                      "\" is no zone and serial; exported as logged");
    }
}

std::string ContestId(const ExportLog& log, const link::CabrilloOptions& options, Report& report) {
    std::string id = options.contest;
    if (id.empty()) {
        id = log.header.contest.empty() ? "THE GRAND KELP CUP CW CONTEST" : log.header.contest;
        std::replace(id.begin(), id.end(), ' ', '-');
    }
    const bool valid =
        !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        });
    if (!valid)
        report.problem = "the contest \"" + id +
                         "\" is no Cabrillo contest value (A-Z, 0-9 and -, at most 32); set "
                         "contest in the [cabrillo] section of Options.ini";
    return id;
}

std::string ExchangeTokens(std::string_view exchange) {
    const auto tokens = Tokens(exchange);
    return tokens[0] + " " + tokens[1];
}

std::string CabrilloText(const ExportLog& log, const link::CabrilloOptions& options,
                         const std::vector<OffTime>& offTimes, std::string_view version,
                         Report& report) {
    const ExportHeader& h = log.header;
    const std::string contest = ContestId(log, options, report);
    if (!report.problem.empty()) return {};
    if (h.station.empty()) {
        report.problem = "the header has no \"Station  : \" line with the own call";
        return {};
    }
    std::string qsoLines;
    // A station's merged log: every QSO names the position (1..8) that logged it, in the
    // transmitter column behind the layout's columns.
    const bool merged = log.merged;
    std::vector<Column> layout(options.layout == 'B' ? std::begin(kLayoutB) : std::begin(kLayoutA),
                               options.layout == 'B' ? std::end(kLayoutB) : std::end(kLayoutA));
    if (merged) layout.push_back({Field::kTransmitter, 1, false});
    for (const ExportQso& q : log.qsos) {
        qsoLines += QsoLine(q, h.station, layout, report);
        if (!report.problem.empty()) return {};
        qsoLines += kEnd;
    }

    std::string out;
    Tag(out, "START-OF-LOG", "3.0");
    Tag(out, "CREATED-BY", "KELP " + std::string(version));
    Tag(out, "CONTEST", contest);
    Tag(out, "CALLSIGN", h.station);
    const CategoryRow* category = CategoryOf(h.category);
    if (merged) {
        Tag(out, "CATEGORY-OPERATOR", "MULTI-OP");
        Tag(out, "CATEGORY-BAND", category != nullptr ? category->band : "ALL");
    } else if (category != nullptr) {
        Tag(out, "CATEGORY-OPERATOR", category->op);
        Tag(out, "CATEGORY-BAND", category->band);
    }
    const bool mixed = std::any_of(log.qsos.begin(), log.qsos.end(),
                                   [](const ExportQso& q) { return q.mode == 2; });
    Tag(out, "CATEGORY-MODE", mixed ? "MIXED" : "CW");
    Tag(out, "CATEGORY-POWER", PowerOf(h.power));
    if (category != nullptr) Tag(out, "CATEGORY-TRANSMITTER", category->transmitter);
    Tag(out, "X-KELP-CATEGORY", h.category);
    Tag(out, "CLAIMED-SCORE", std::to_string(log.score));
    Tag(out, "OPERATORS", options.operators.empty() ? h.station : options.operators);
    Tag(out, "CLUB", options.club.empty() ? h.club : options.club);
    Tag(out, "LOCATION", options.location);
    Tag(out, "NAME", h.name);
    Tag(out, "EMAIL", h.email);
    for (const std::string& line : h.address) Tag(out, "ADDRESS", line);
    Tag(out, "SOAPBOX", options.soapbox.empty() ? h.comments : options.soapbox);
    for (const OffTime& off : offTimes)
        Tag(out, "OFFTIME",
            off.before->date + " " + off.before->time + " " + off.after->date + " " +
                off.after->time);
    out += qsoLines;
    out += "END-OF-LOG:";
    out += kEnd;
    return out;
}

}  // namespace kelp::exports
