#include "log/commit_row.h"

#include <algorithm>

#include "log/log_changes.h"
#include "log/side_file.h"
#include "scoring/analysis.h"

namespace kelp::log {

namespace {

// The edited row is padded to this length before its words are taken.
constexpr std::size_t kRowLength = 50;
constexpr std::size_t kWordLength = 10;

// Widths of the fields as they go back into the record.
constexpr std::size_t kBandWidth = 3, kModeWidth = 2, kTimeWidth = 5, kCallWidth = 10,
                      kSentWidth = 5, kReceivedWidth = 5;
// The date (record columns 1-6) is never edited.
constexpr std::size_t kDateWidth = 6;

std::string Fit(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Takes the next word off the front of `rest`: leading blanks go, then the text up to the next
// blank is the word (at most 10 characters kept) and leaves the row. A word with no blank
// behind it is taken as empty and stays where it is.
std::string TakeWord(std::string& rest) {
    rest.erase(0, std::min(rest.find_first_not_of(' '), rest.size()));
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) return {};
    std::string word = rest.substr(0, std::min(blank, kWordLength));
    rest.erase(0, blank);
    return word;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A short received number is completed to a zone digit and three serial digits, judged by the
// position of its first blank: one digit gets the zone of the QSO's call and "00" in front,
// two get "00" and three get "0" after their first digit.
std::string CompleteReceived(const Program& p, std::string received, std::string_view call) {
    if (received.empty() || !IsDigit(received[0])) return received;
    switch (std::min(received.find(' '), received.size())) {
        case 1: {
            const std::string_view typed = call.substr(0, call.find_last_not_of(' ') + 1);
            const int zone = scoring::ZoneOfOblast(scoring::OblastOfCall(p, typed));
            received = std::string(1, static_cast<char>('0' + zone)) + "00" + received;
            break;
        }
        case 2:
            received.insert(1, "00");
            break;
        case 3:
            received.insert(1, "0");
            break;
        default:
            break;
    }
    return Fit(std::move(received), kReceivedWidth);
}

}  // namespace

CommittedRow CommitRow(Program& p, std::string_view rowText, std::size_t record) {
    auto& list = p.log.QsoList;
    std::string rest(rowText.substr(0, kRowLength));
    rest.resize(kRowLength, ' ');

    const std::string band = Fit(TakeWord(rest), kBandWidth);
    const std::string mode = Fit(TakeWord(rest), kModeWidth);
    const std::string time = Fit(TakeWord(rest), kTimeWidth);
    const std::string call = Fit(TakeWord(rest), kCallWidth);
    // Whatever stands between the call and the next digit is dropped.
    rest.erase(rest.begin(), std::find_if(rest.begin(), rest.end(), IsDigit));
    CommittedRow result;
    result.sent = Fit(TakeWord(rest), kSentWidth);
    std::string received = CompleteReceived(p, Fit(TakeWord(rest), kReceivedWidth), call);
    if (received == std::string(kReceivedWidth, ' ')) received = Fit("?", kReceivedWidth);

    if (record < 1 || record > list.size()) return result;
    // A blank call, or one beginning below "1" ("0", "/", "."), removes the QSO.
    if (std::string_view(call) < std::string_view("1")) {
        NoteLogChange(p, ui::LogChange::Kind::Deleted, record - 1);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(record - 1));
        for (SideFile* side : SideFiles(p)) EraseSideLine(*side, record - 1);
        result.deleted = true;
        return result;
    }
    std::string& target = list[record - 1];
    std::string before = target;
    target = Fit(target.substr(0, std::min(target.size(), kDateWidth)), kDateWidth) + band + ' ' +
             mode + ' ' + time + ' ' + call + ' ' + result.sent + ' ' + received;
    // The row holds no points: the QSO changed when its columns did.
    if (before.compare(0, target.size(), target) != 0)
        NoteLogChange(p, ui::LogChange::Kind::Replaced, record - 1, std::move(before));
    return result;
}

}  // namespace kelp::log
