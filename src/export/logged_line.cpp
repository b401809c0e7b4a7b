/*
 * Tells QSO lines from the other lines of the log and splits one into fields by walking a view
 * from blank to blank, each SkipField leaving it at the next field, so the reads depend on their
 * order.
 */
#include "export/logged_line.h"

#include "log/log_file.h"
#include "platform/text.h"

namespace kelp::exports {

namespace {

// A field runs up to the next blank; skipping it removes it and every blank and tab behind it.
void SkipField(std::string_view& rest) {
    // Only a blank ends a field: from "14", a tab and "CW 12:34" one skip goes as far as "12:34".
    const std::size_t blank = rest.find(' ');
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
}

}  // namespace

bool IsQsoLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    // The index is 0-based, so colon + 1 is the column.
    return line.size() > 55 && colon != std::string_view::npos && colon + 1 > 20 &&
           line.find("score") == std::string_view::npos;
}

LoggedQso ReadQsoLine(std::string_view line) {
    LoggedQso q;
    std::string_view rest = line;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (!rest.empty() && rest.front() >= 'A' && rest.front() <= 'S')
        q.date = platform::PaddedTo(rest, 11);
    // Runs even when no date was taken: the first field is used up whatever it holds, and the band
    // is read from the second.
    SkipField(rest);
    q.band = log::BandOfText(rest.substr(0, 3));
    SkipField(rest);
    q.mode = !rest.empty() && rest.front() == 'S' ? 2 : 1;
    SkipField(rest);
    // Five characters also keep substr(3, 2) in range.
    if (rest.size() >= 5) {
        q.hasTime = true;
        q.hour = rest.substr(0, 2);
        q.minute = rest.substr(3, 2);
    }
    SkipField(rest);
    if (rest.size() < 12) return q;
    q.complete = true;
    std::string_view call = rest.substr(0, 10);
    q.call = platform::PaddedTo(call.substr(0, call.find(' ')), 10);
    SkipField(rest);
    q.sent = rest.substr(0, 5);
    SkipField(rest);
    // Padding comes first so that index 3 exists even when nothing is left of the line.
    q.number = platform::PaddedTo(rest, 5);
    if (q.number[3] == '?') q.number[3] = ' ';
    return q;
}

}  // namespace kelp::exports
