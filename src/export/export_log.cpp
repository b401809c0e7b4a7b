// Reading the log for the exports: the header's labelled lines, then every QSO line as the
// start-up replay reads it, with its date and time in the forms the exports write.
#include "export/export_log.h"

#include <algorithm>
#include <chrono>

#include "export/frequency.h"
#include "log/load_log.h"
#include "platform/platform.h"
#include "rules/log_score.h"
#include "rules/qso_line.h"

namespace kelp::exports {

namespace {

// Builds an ExportLog from the text of a log in one pass over its lines, then scores and sorts it.
// Header labels are read until a marker line or the first QSO line; after that each complete QSO
// line becomes one ExportQso. rules::ScoreLog then scores the same text, and its awards are joined
// to the QSOs by line number. Frequencies are matched by a QSO's place in the log. Both joins need
// the log's own order, so the sort by time has to stay last.
constexpr std::size_t kLineLimit = 78;

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Empty text is no number here, so a missing field fails the same test as a malformed one.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Makes no check of its own: callers first pass the text through AllDigits, since any other
// character would be added in as its distance from '0'.
int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// The header's labelled lines: the label up to and with its colon, and where the value goes.
enum class HeaderField { kContest, kStation, kEntry, kName, kEmail, kAddress, kClub, kComments };
// A line matches when it begins with the label exactly, with the padding blanks before the colon.
struct HeaderLabel {
    std::string_view label;
    HeaderField field;
};
constexpr HeaderLabel kHeaderLabels[] = {
    {"Contest  :", HeaderField::kContest}, {"Station  :", HeaderField::kStation},
    {"Entry    :", HeaderField::kEntry},   {"Name     :", HeaderField::kName},
    {"E-mail   :", HeaderField::kEmail},   {"Address  :", HeaderField::kAddress},
    {"Club     :", HeaderField::kClub},    {"Comments :", HeaderField::kComments},
};

// The entry categories; the power follows the category on the Entry line. "CHECK LOG" holds a
// blank, so the category is found by its name rather than by the first word.
constexpr std::string_view kCategories[] = {
    "SOSB-1.8", "SOSB-3.5", "SOSB-14", "SOSB-21", "SOSB-28", "SOSB-7",   "SOAB",
    "SOLB",     "SOHB",     "VETERAN", "MOMB",    "SWL",     "CHECK LOG"};

// Matches by prefix: "SOAB HIGH" gives the category "SOAB" and the power "HIGH", and "CHECK LOG"
// alone leaves the power empty. No listed name begins another, so their order is free. An unlisted
// category takes the whole value, and the power stays as it was.
void TakeEntry(ExportHeader& h, const std::string& value) {
    for (std::string_view category : kCategories) {
        if (value.rfind(category, 0) == 0) {
            h.category = category;
            h.power = Trimmed(std::string_view(value).substr(category.size()));
            return;
        }
    }
    h.category = value;
}

// A repeated label overwrites the earlier value, except for the address, which collects its lines.
// A line without a known label changes nothing.
void TakeHeaderLine(ExportHeader& h, std::string_view line) {
    for (const HeaderLabel& l : kHeaderLabels) {
        if (line.rfind(l.label, 0) != 0) continue;
        const std::string value = Trimmed(line.substr(l.label.size()));
        switch (l.field) {
            case HeaderField::kContest:
                h.contest = value;
                break;
            case HeaderField::kStation:
                h.station = value;
                break;
            case HeaderField::kEntry:
                TakeEntry(h, value);
                break;
            case HeaderField::kName:
                h.name = value;
                break;
            case HeaderField::kEmail:
                h.email = value;
                break;
            case HeaderField::kAddress:
                if (!value.empty()) h.address.push_back(value);
                break;
            case HeaderField::kClub:
                h.club = value;
                break;
            case HeaderField::kComments:
                h.comments = value;
                break;
        }
        return;
    }
}

std::string LinePrefix(std::size_t line) {
    return "line " + std::to_string(line) + ": ";
}

// The awards of a scored QSO as texts and as points: the QSO points as written, 10, 50, and
// 50 for an oblast code.
void TakeAwards(ExportQso& q, const rules::PointTexts& points) {
    // The texts keep their padding, such as " 0"; trimming happens in PointsOfAwards for the sum
    // alone.
    for (std::size_t i = 0; i < q.points.size(); ++i) q.points[i] = points[i].Str();
    q.points_sum = PointsOfAwards(points);
}

// The place in this list plus one is the month number, and the dot is part of what must match.
constexpr std::string_view kMonths[] = {"JAN.", "FEB.", "MAR.", "APR.", "MAY.", "JUN.",
                                        "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};

}  // namespace

// Digits count as their value, and a text that is neither digits nor blank counts in the fourth
// place alone. So " 3", "10", blank and an oblast code make 3 + 10 + 0 + 50 = 63, while " -" as
// QSO points adds nothing.
int PointsOfAwards(const rules::PointTexts& points) {
    int sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string value = Trimmed(points[i].Str());
        if (AllDigits(value))
            sum += Number(value);
        else if (!value.empty() && i == 3)
            sum += 50;  // an oblast code
    }
    return sum;
}

// Works by fixed columns: month with its dot, two-digit day, dot, four-digit year; text beyond the
// eleventh character is ignored. The day number counts from 1970-01-01, so "FEB.02.2002" gives
// 11720. dayNumber is written on success and left alone when the result is empty.
std::string IsoDate(std::string_view date, int& dayNumber) {
    if (date.size() < 11 || date[6] != '.') return {};
    const auto month = std::find(std::begin(kMonths), std::end(kMonths), date.substr(0, 4));
    const std::string_view day = date.substr(4, 2), year = date.substr(7, 4);
    if (month == std::end(kMonths) || !AllDigits(day) || !AllDigits(year)) return {};
    const int m = static_cast<int>(month - std::begin(kMonths)) + 1;
    const std::chrono::year_month_day ymd{std::chrono::year{Number(year)},
                                          std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(Number(day))}};
    // Catches days the month does not have, such as FEB.30, before the conversion to a day count.
    if (!ymd.ok()) return {};
    dayNumber = static_cast<int>(std::chrono::sys_days(ymd).time_since_epoch().count());
    return std::string(year) + "-" + (m < 10 ? "0" : "") + std::to_string(m) + "-" +
           std::string(day);
}

// "3005" gives zone '3' and serial "005", leading zeros kept. On false, zone and serial are
// untouched.
bool SplitExchange(std::string_view exchange, char& zone, std::string& serial) {
    if (exchange.size() < 2 || exchange.size() > 5 || !AllDigits(exchange)) return false;
    zone = exchange[0];
    serial = exchange.substr(1);
    return true;
}

int OwnZoneOfLog(std::string_view logText) {
    for (std::string& text : platform::SplitLines(logText)) {
        if (text.size() > kLineLimit) text.resize(kLineLimit);
        if (!rules::IsQsoLine(text)) continue;
        const rules::LoggedQso read = rules::ReadQsoLine(text);
        if (!read.complete) continue;
        // The first complete QSO line decides: if its exchange does not start with 1 to 7, the
        // answer is 2 at once, without a look at later lines.
        return !read.sent.empty() && read.sent[0] >= '1' && read.sent[0] <= '7' ? read.sent[0] - '0'
                                                                                : 2;
    }
    return 2;
}

// problem is written on failure and otherwise left as it came, so the caller should pass it in
// empty. A failure drops all QSOs read up to then.
ExportLog ReadExportLog(std::string_view wholeText, std::string_view frequencies,
                        const ScoringTables& tables, std::string& problem) {
    ExportLog log;
    // A last line cut short by an interrupted write was never logged.
    log.tornLine = log::HasTornLastLine(wholeText);
    // Keeps everything through the last line break. Without any line break, npos + 1 wraps to 0
    // and the text becomes empty.
    const std::string_view logText =
        log.tornLine ? wholeText.substr(0, wholeText.find_last_of("\r\n") + 1) : wholeText;
    const FrequencyList rig = ReadFrequencies(frequencies);
    log.qsos.reserve(logText.size() / 72);
    bool inHeader = true;
    std::string date;  // the previous line's, in the log's form
    int dayNumber = 0;
    std::string convertedFrom, isoDate;  // the last date converted, and its form
    std::size_t number = 0;
    for (std::string& text : platform::SplitLines(logText)) {
        // Counts each line, QSO or not, because this number is what the scores are joined by and
        // what a problem message names.
        ++number;
        if (text.size() > kLineLimit) text.resize(kLineLimit);
        if (inHeader) {
            if (text.rfind("<START-OF-LOG>", 0) == 0 || text.rfind("<END-OF-HEAD>", 0) == 0)
                inHeader = false;
            else
                TakeHeaderLine(log.header, text);
        }
        if (!rules::IsQsoLine(text)) continue;
        inHeader = false;
        const rules::LoggedQso read = rules::ReadQsoLine(text);
        // Taken before the completeness test, so an incomplete line that carries a date still sets
        // it for the lines below.
        if (!read.date.empty()) date = read.date;
        if (!read.complete) continue;
        ExportQso q;
        q.line = number;
        q.band = read.band;
        q.mode = read.mode;
        // Converts when the date changes and reuses the result otherwise. If no line has given a
        // date yet, both strings are empty, isoDate stays empty and the check below reports the
        // problem.
        if (date != convertedFrom) {
            isoDate = IsoDate(date, dayNumber);
            convertedFrom = date;
        }
        q.date = isoDate;
        if (q.date.empty()) {
            problem = LinePrefix(number) + "no date in the form FEB.02.2002";
            return {};
        }
        // The digit tests come first because Number relies on them; the accepted range is 00:00 to
        // 23:59.
        if (!AllDigits(read.hour) || !AllDigits(read.minute) || read.hour.size() != 2 ||
            read.minute.size() != 2 || Number(read.hour) > 23 || Number(read.minute) > 59) {
            problem = LinePrefix(number) + "no time in the form 12:00";
            return {};
        }
        q.time = std::string(read.hour) + std::string(read.minute);
        // The 64-bit day number makes the whole sum 64-bit. FEB.02.2002 at 12:00 is 11720 * 1440 +
        // 720 = 16877520.
        q.minute = std::int64_t{dayNumber} * 24 * 60 + Number(read.hour) * 60 + Number(read.minute);
        q.call = Trimmed(read.call);
        q.sent = Trimmed(read.sent);
        q.received = Trimmed(read.number);
        // The size before push_back is this QSO's 0-based index among the complete QSO lines,
        // which is how the side file is matched.
        q.frequencyHz = FrequencyOfQso(rig, log.qsos.size());
        log.qsos.push_back(std::move(q));
    }
    // The awards and the periods, as the program gives them to a log it reads back.
    const rules::LogScore score = rules::ScoreLog(logText, tables.points, tables.exceptions,
                                                  tables.portableNotes, tables.periodMarks);
    // Walks both lists once, which needs both in rising line order. A QSO without a scored
    // counterpart keeps blank awards, 0 points and period 1.
    for (std::size_t i = 0, s = 0; i < log.qsos.size(); ++i) {
        while (s < score.qsos.size() && score.qsos[s].line < log.qsos[i].line) ++s;
        if (s < score.qsos.size() && score.qsos[s].line == log.qsos[i].line) {
            TakeAwards(log.qsos[i], score.qsos[s].points);
            log.qsos[i].period = score.qsos[s].period;
        }
    }
    log.score = score.Score();
    const auto earlier = [](const ExportQso& a, const ExportQso& b) { return a.minute < b.minute; };
    // Tested before sorting, since afterwards the answer would be lost. The stable sort keeps QSOs
    // of the same minute in the order they were logged.
    log.reordered = !std::is_sorted(log.qsos.begin(), log.qsos.end(), earlier);
    if (log.reordered) std::stable_sort(log.qsos.begin(), log.qsos.end(), earlier);
    return log;
}

}  // namespace kelp::exports
