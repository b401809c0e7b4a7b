// The QSO line of the log file and the QSO list record. Both are built from one column table
// each; the record is also read back at its fixed columns.
#include "rules/qso_line.h"

#include <algorithm>

#include "platform/text.h"
#include "rules/bands.h"

namespace kelp::rules {

namespace {

enum class Field {
    kDate,
    kBand,
    kMode,
    kTime,
    kCall,
    kSent,
    kReceived,
    kQso,
    kQra,
    kZone,
    kOblast
};

// One field of a fixed-column text: its width (0: as long as the text is, which only the QSO
// points text may be) and the blanks that follow it.
struct Column {
    Field field;
    std::size_t width;
    std::string_view after;
};

// The log file's QSO line; a one-digit QSO points text moves the rest one column to the left.
//          1         2         3         4         5         6         7
// 12345678901234567890123456789012345678901234567890123456789012345678901
// FEB.02.2002  14   CW  12:34  UA3ABC     2001   3005      12  10  50  MA
constexpr std::array<Column, 11> kLineColumns{{{Field::kDate, 11, "  "},
                                               {Field::kBand, 3, "  "},
                                               {Field::kMode, 2, "  "},
                                               {Field::kTime, 5, "  "},
                                               {Field::kCall, 10, " "},
                                               {Field::kSent, 5, "  "},
                                               {Field::kReceived, 5, "     "},
                                               {Field::kQso, 0, "  "},
                                               {Field::kQra, 2, "  "},
                                               {Field::kZone, 2, "  "},
                                               {Field::kOblast, 2, ""}}};
constexpr std::size_t kLineLimit = 78;

// The QSO list record, same rule for the QSO points text.
//          1         2         3         4         5
// 12345678901234567890123456789012345678901234567890123
// FEB.0214  CW 12:34 UA3ABC     2001  3005  12 10 50 MA
constexpr std::array<Column, 11> kRecordColumns{{{Field::kDate, 6, ""},
                                                 {Field::kBand, 3, " "},
                                                 {Field::kMode, 2, " "},
                                                 {Field::kTime, 5, " "},
                                                 {Field::kCall, 10, " "},
                                                 {Field::kSent, 5, " "},
                                                 {Field::kReceived, 5, " "},
                                                 {Field::kQso, 0, " "},
                                                 {Field::kQra, 2, " "},
                                                 {Field::kZone, 2, " "},
                                                 {Field::kOblast, 2, ""}}};

// Where the record's fields are read (0-based start, length).
struct Slice {
    std::size_t start, length;
};
constexpr Slice kRecordDate{0, 6}, kRecordBand{6, 3}, kRecordMode{10, 2}, kRecordHour{13, 2},
    kRecordMinute{16, 2}, kRecordCall{19, 10}, kRecordSent{30, 5}, kRecordReceived{36, 5};
constexpr std::size_t kRecordPointsStart = 42;  // the blank before the QSO points is at 41
constexpr std::size_t kRecordKept = 41;         // everything before the points

std::string_view Cut(std::string_view text, Slice s) {
    if (s.start >= text.size()) return {};
    return text.substr(s.start, s.length);
}

std::string PointText(const QsoFields& f, std::size_t index) {
    if (f.points == nullptr) return {};
    return (*f.points)[index].Str();
}

std::string ValueOf(const QsoFields& f, Field field) {
    switch (field) {
        case Field::kDate:
            return std::string(f.date);
        case Field::kBand:
            return std::string(BandName(f.band));
        case Field::kMode:
            return std::string(f.mode);
        case Field::kTime:
            return std::string(f.hour) + ":" + std::string(f.minute);
        case Field::kCall:
            return std::string(f.call);
        case Field::kSent:
            return std::string(f.sent);
        case Field::kReceived:
            return std::string(f.received);
        case Field::kQso:
            return PointText(f, 0);
        case Field::kQra:
            return PointText(f, 1);
        case Field::kZone:
            return PointText(f, 2);
        case Field::kOblast:
            return PointText(f, 3);
    }
    return {};
}

template <std::size_t N>
std::string Build(const QsoFields& f, const std::array<Column, N>& columns) {
    std::string out;
    out.reserve(80);
    for (const Column& c : columns) {
        std::string value = ValueOf(f, c.field);
        if (c.width != 0) value.resize(c.width, ' ');
        out += value;
        out += c.after;
    }
    return out;
}

// The mode text a record's line carries: "SB" for a text beginning with "S"; a text beginning
// with "R" (typed in the editor) keeps its own two characters, so the line keeps its layout;
// anything else is "CW".
std::string_view ModeOfRecord(std::string_view modeText) {
    if (!modeText.empty() && modeText[0] == 'S') return ModeName(2);
    if (!modeText.empty() && modeText[0] == 'R') return modeText;
    return ModeName(1);
}

// A field runs up to the next blank; skipping it removes it and every blank and tab behind it.
void SkipField(std::string_view& rest) {
    const std::size_t blank = rest.find(' ');
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
}

}  // namespace

std::string BuildQsoLine(const QsoFields& f) {
    std::string line = Build(f, kLineColumns);
    if (line.size() > kLineLimit) line.resize(kLineLimit);
    return line;
}

std::string BuildQsoRecord(const QsoFields& f) {
    return Build(f, kRecordColumns);
}

QsoFields FieldsOfRecord(std::string_view record) {
    QsoFields f;
    f.date = Cut(record, kRecordDate);
    f.band = BandOfText(Cut(record, kRecordBand));
    f.mode = ModeOfRecord(Cut(record, kRecordMode));
    f.hour = Cut(record, kRecordHour);
    f.minute = Cut(record, kRecordMinute);
    f.call = Cut(record, kRecordCall);
    f.sent = Cut(record, kRecordSent);
    f.received = Cut(record, kRecordReceived);
    return f;
}

std::array<BoundedText<2>, 4> PointsOfRecord(std::string_view record) {
    std::array<BoundedText<2>, 4> points;
    if (record.size() <= kRecordPointsStart) return points;
    const std::string_view rest = record.substr(kRecordPointsStart);
    // "12 10 50 MA" has 11 characters, "5 10 50 MA" 10.
    const std::size_t qsoLength = rest.size() >= 11 ? 2 : 1;
    points[0] = rest.substr(0, qsoLength);
    for (std::size_t i = 1, at = qsoLength + 1; i < 4; ++i, at += 3) {
        points[i] = at < rest.size() ? rest.substr(at, 2) : std::string_view();
    }
    return points;
}

std::string RecordWithPoints(std::string_view record, const std::array<BoundedText<2>, 4>& points) {
    std::string out(record.substr(0, std::min(record.size(), kRecordKept)));
    out.resize(kRecordKept, ' ');
    for (const auto& text : points) {
        out += ' ';
        out += text.View();
    }
    return out;
}

std::string LineOfRecord(std::string_view record, std::string_view year) {
    QsoFields f = FieldsOfRecord(record);
    std::string date(f.date);
    date.resize(kRecordDate.length, ' ');
    date += ".";
    date += year;
    const auto points = PointsOfRecord(record);
    f.date = date;
    f.points = &points;
    return BuildQsoLine(f);
}

bool IsQsoLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    return line.size() > 55 && colon != std::string_view::npos && colon + 1 > 20 &&
           line.find("score") == std::string_view::npos;
}

LoggedQso ReadQsoLine(std::string_view line) {
    using platform::PaddedTo;
    LoggedQso q;
    std::string_view rest = line;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (!rest.empty() && rest.front() >= 'A' && rest.front() <= 'S') q.date = PaddedTo(rest, 11);

    SkipField(rest);
    q.band = BandOfText(rest.substr(0, 3));
    SkipField(rest);
    q.mode = !rest.empty() && rest.front() == 'S' ? 2 : 1;
    SkipField(rest);
    if (rest.size() >= 5) {
        q.hasTime = true;
        q.hour = rest.substr(0, 2);
        q.minute = rest.substr(3, 2);
    }
    SkipField(rest);
    if (rest.size() < 12) return q;

    q.complete = true;
    std::string_view call = rest.substr(0, 10);
    q.call = PaddedTo(call.substr(0, call.find(' ')), 10);
    SkipField(rest);
    q.sent = rest.substr(0, 5);
    SkipField(rest);
    q.number = PaddedTo(rest, 5);
    if (q.number[3] == '?') q.number[3] = ' ';
    return q;
}

int HourValue(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace kelp::rules
