// The QSOs the log file lacks after a failed write: written again at every chance, counted on
// the screen until the file holds them.
#include "log/log_behind.h"

#include <algorithm>
#include <string>

#include "log/log_file.h"
#include "rules/qso_line.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::log {

namespace {

using namespace ui::colour;  // NOLINT: the colour names

// The message row: the bottom line of the log frame, from column 7 up to its corner (54); the
// CW sender label begins at column 55. The last cell stays free, so the text never wraps.
constexpr int kMessageLeft = 7, kMessageRight = 54, kMessageRow = 22;
// The marker: on the log frame's top line, right of the "<call> log:" title, ending one cell
// before the frame's corner.
constexpr int kMarkerLeft = 30, kMarkerRight = 53, kMarkerRow = 12;
constexpr char kHorizontalDouble = static_cast<char>(205);  // ═, the frame's top line
constexpr int kPollMs = 40;

std::string MissingLines(const Program& p) {
    const auto& list = p.log.QsoList;
    std::string text;
    for (std::size_t i = list.size() - p.log.Behind; i < list.size(); ++i) {
        text += rules::LineOfRecord(list[i], p.time.YearText.View());
        text += "\r\n";
    }
    return text;
}

}  // namespace

int CatchUp(Program& p) {
    auto& log = p.log;
    const std::string name = LogFileName(p);
    log.Behind = std::min(log.Behind, log.QsoList.size());
    if (!p.files().Exists(name)) log.WholeLogDue = true;
    int error = 0;
    if (log.WholeLogDue) {
        error = p.files().ReplaceAtomic(name, LogTextFromList(p));
        // Until a whole log is in place, no QSO is surely in the file.
        log.Behind = error == 0 ? 0 : log.QsoList.size();
        log.WholeLogDue = error != 0;
    } else if (log.Behind > 0) {
        error = p.files().AppendSync(name, MissingLines(p));
        if (error == 0) log.Behind = 0;
    }
    log.RetrySecond = p.clock().MonotonicMs() / 1000;
    ShowLogBehind(p);
    return error;
}

void RetryEachSecond(Program& p) {
    if (p.log.Behind == 0 && !p.log.WholeLogDue) return;
    if (p.clock().MonotonicMs() / 1000 == p.log.RetrySecond) return;
    CatchUp(p);
}

void TellWriteFailure(Program& p, int error) {
    auto& s = p.screen();
    ui::ScreenBox(p, kMessageLeft, kMessageRow, kMessageRight, kMessageRow, kRed, kWhite);
    constexpr std::string_view kLead = " LOG NOT WRITTEN: ", kKey = " KEY..";
    constexpr std::size_t kRoom = kMessageRight - kMessageLeft;  // the last cell stays free
    std::string reason = platform::ErrorText(error);
    reason.resize(std::min(reason.size(), kRoom - kLead.size() - kKey.size()));
    s.Write(std::string(kLead) + reason + std::string(kKey));
    ui::AlarmBeep(p, false);
    // Any key, Alt+X included, only acknowledges: ending the program here would leave the log
    // without the QSOs it lacks. Once the file has caught up the message no longer holds.
    for (;;) {
        if (p.keyboard().WaitForKey(kPollMs)) {
            ui::ReadKey(p);
            break;
        }
        RetryEachSecond(p);
        if (p.log.Behind == 0 && !p.log.WholeLogDue) break;
    }
    ui::RestorePromptLine(p);
}

bool CatchUpOrTell(Program& p) {
    const int error = CatchUp(p);
    // A log without QSOs loses nothing; its header is written again with the score table.
    if (error == 0 || p.log.Behind == 0) return true;
    TellWriteFailure(p, error);
    return p.log.Behind == 0;
}

void ShowLogBehind(Program& p) {
    auto& s = p.screen();
    // One cell wider than the area, so writing up to its end never wraps the window.
    s.Window(kMarkerLeft, kMarkerRow, kMarkerRight + 1, kMarkerRow);
    s.TextBackground(kBlue);
    s.TextColor(kLightGrey);
    s.GotoXY(1, 1);
    s.Write(std::string(kMarkerRight - kMarkerLeft + 1, kHorizontalDouble));
    if (p.log.Behind > 0) {
        const std::string marker = " LOG BEHIND: " + std::to_string(p.log.Behind) + " QSO ";
        const int width = kMarkerRight - kMarkerLeft;  // one frame cell stays before the corner
        const int length = std::min(static_cast<int>(marker.size()), width);
        s.GotoXY(width - length + 1, 1);
        s.TextBackground(kRed);
        s.TextColor(kWhite);
        s.Write(marker.substr(0, static_cast<std::size_t>(length)));
    }
    ui::RestingColours(p);
}

}  // namespace kelp::log
