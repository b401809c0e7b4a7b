#include "log/undelete.h"

#include <string>
#include <string_view>

#include "log/editor.h"
#include "log/log_changes.h"
#include "log/rewrite.h"
#include "log/side_file.h"
#include "scoring/displays.h"
#include "scoring/entry_check.h"
#include "scoring/rate.h"
#include "ui/screen.h"

namespace kelp::log {

namespace {

// A QSO kept for undelete: the record without its points (columns 1-41); the rewrite scores
// it again when it comes back.
constexpr std::size_t kKeptLength = 41;
// The sent exchange in a record: columns 31-35.
constexpr std::size_t kSentFirst = 30, kSentWidth = 5;

// The sent exchange of a record, without the blanks that pad it.
std::string SentOf(std::string_view record) {
    std::string_view sent = record.size() > kSentFirst ? record.substr(kSentFirst, kSentWidth) : "";
    const std::size_t end = sent.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view()
                                                     : sent.substr(0, end + 1));
}

// The log rewritten from the QSO list, and everything drawn from it redrawn. The QSO cycle then
// ends keeping the entry line.
void RewriteAndRedraw(Program& p, std::string_view sentExchange) {
    ui::ScreenBox(p, 3, 14, 53, 20, 1, 7);
    RewriteLog(p);
    // The rate of the log as it now stands; the clock redraws its fields at its next tick.
    scoring::RecountRate(p);
    p.console.ForceClockRedraw = 1;
    // With no QSO left there is no sent exchange to take: the last one keeps its value.
    if (!sentExchange.empty()) p.console.LastSentExchange = sentExchange;
    scoring::ShowBandTable(p);
    ShowRecentQsos(p);
    ui::RestingColours(p);
    scoring::StepBand(p, 0);
}

}  // namespace

void DeleteLastQso(Program& p) {
    auto& list = p.log.QsoList;
    if (list.empty()) return;
    // A QSO deleted earlier and not restored is given up here.
    p.log.DeletedQso = list.back().substr(0, kKeptLength);
    NoteLogChange(p, ui::LogChange::Kind::Deleted, list.size() - 1);
    list.pop_back();
    for (SideFile* side : SideFiles(p)) DropLastSideLine(*side);
    RewriteAndRedraw(p, list.empty() ? std::string() : SentOf(list.back()));
    scoring::StepSerial(p, -1);
}

void UndeleteLastQso(Program& p) {
    // One delete can be undone once.
    std::string kept;
    kept.swap(p.log.DeletedQso);
    if (kept.empty()) return;
    p.log.QsoList.push_back(kept);
    for (SideFile* side : SideFiles(p)) RestoreSideLine(*side);
    RewriteAndRedraw(p, SentOf(kept));
    // Queued after the rewrite, which scores the QSO again: the record has its points.
    NoteLogChange(p, ui::LogChange::Kind::Undeleted, p.log.QsoList.size() - 1);
    scoring::StepSerial(p, +1);
}

}  // namespace kelp::log
