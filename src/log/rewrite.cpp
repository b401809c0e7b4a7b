// Rewriting the whole log from the QSO list: every total is recomputed in list order, the
// points are written back into the records, and the new file replaces the old one atomically
// after the old one has been kept under the ".old" name.
#include "log/rewrite.h"

#include <string>

#include "log/log_behind.h"
#include "log/log_file.h"
#include "log/portable_notes.h"
#include "log/replay_steps.h"
#include "log/side_file.h"
#include "platform/text.h"
#include "rules/qso_line.h"
#include "scoring/analysis.h"
#include "scoring/displays.h"
#include "scoring/worked.h"
#include "ui/screen.h"

namespace kelp::log {

namespace {

using platform::RightAligned;

using namespace ui::colour;  // NOLINT: the colour names
// The progress text, in the caller's window (screen column 17, row 16), and the counter window.
constexpr int kProgressColumn = 15, kProgressRow = 3;
constexpr int kCounterLeft = 32, kCounterTop = 16, kCounterRight = 36, kCounterBottom = 17;
constexpr int kProgressLeft = 17, kProgressRight = 42, kProgressScreenRow = 16;
constexpr std::size_t kLineWithEnd = 73;

[[noreturn]] void EndWithIoError(const std::string& what, const std::string& name, int error) {
    throw ProgramExit{1, "I/O error " + std::to_string(error) + " " + what + " " + name + ": " +
                             platform::ErrorText(error)};
}

// Scores one record afresh, writes its points back and returns its log line.
std::string RewriteRecord(Program& p, std::string& record, std::string_view periodMark) {
    const rules::QsoFields read = rules::FieldsOfRecord(record);
    int hoursBack = TakeReplayedHour(p, rules::HourValue(read.hour)) ? 1 : 0;
    StartReplayedPeriods(p, periodMark, hoursBack);
    p.console.IsDupe = 0;
    p.log.PointTexts = {" -", "  ", "  ", "  "};
    p.scoring.BandTotals[read.band].Qsos += 1;
    p.scoring.Total.Qsos += 1;
    if (scoring::IsRussianCall(read.call)) {
        scoring::ScoreReplayedQso(p, read.call, read.received, read.band);
    } else {
        p.log.PointTexts[0] = " 0";
    }
    std::string date(read.date);
    date.resize(6, ' ');
    date += ".";
    date += p.time.YearText.View();
    rules::QsoFields f = read;
    f.date = date;
    f.points = &p.log.PointTexts;
    std::string line = rules::BuildQsoLine(f);

    CountReplayedBand(p, read.band);
    // Last: the fields read above are views into the record.
    record = rules::RecordWithPoints(record, p.log.PointTexts);
    return line;
}

}  // namespace

void RewriteLog(Program& p) {
    auto& s = p.screen();
    s.TextColor(kLightGrey);
    s.GotoXY(kProgressColumn, kProgressRow);
    s.Write("Rewriting Log:      QSOs");
    s.Window(kCounterLeft, kCounterTop, kCounterRight, kCounterBottom);

    scoring::FullReset(p);
    // What the portable rule learned is learned again QSO by QSO, as it was live.
    scoring::ForgetLearnedExceptions(p);
    const std::string name = LogFileName(p);
    const std::string old = LogBaseName(p) + ".old";
    // The log stays under its own name while ".old" takes a copy of it. With no log file there
    // is nothing to keep, and the new log is written from memory all the same.
    if (p.files().Exists(name)) {
        if (int error = p.files().LinkBackup(name, old)) EndWithIoError("keeping", old, error);
    }
    for (SideFile* side : SideFiles(p)) {
        BackupSideFile(p, *side, ".old");
        side->lines.resize(p.log.QsoList.size());
    }

    // The whole new log is built in memory and written in one go.
    std::string text = LogHeaderText(p);
    text.reserve(text.size() + p.log.QsoList.size() * kLineWithEnd);
    std::size_t number = 0;
    auto& notes = p.log.Portable.lines;
    rules::BeginReplay(p.scoring);
    for (std::string& record : p.log.QsoList) {
        notes[number] = LearnPortableNote(p, notes[number], rules::FieldsOfRecord(record).call);
        text += RewriteRecord(p, record, p.log.Periods.lines[number]);
        text += "\r\n";
        s.Write(RightAligned(++number, 4) + "\r\n");
    }
    rules::EndReplay(p.scoring);
    for (SideFile* side : SideFiles(p)) WriteSideFile(p, *side);
    if (int error = p.files().ReplaceAtomic(name, text)) EndWithIoError("writing", name, error);
    p.log.Behind = 0;
    p.log.WholeLogDue = false;
    ShowLogBehind(p);

    s.Window(kProgressLeft, kProgressScreenRow, kProgressRight, kProgressScreenRow);
    s.TextBackground(kBlue);
    s.ClrScr();
    scoring::ShowBandChanges(p);
    scoring::ShowRfZones(p);
    p.console.CycleEnd = 2;
}

}  // namespace kelp::log
