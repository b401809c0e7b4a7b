// Logging one QSO: the logged forms of the call and the exchanges, the counts, the scoring,
// the line appended to the log file, the QSO list record and the rate and band-change counters.
#include "log/logging.h"

#include <algorithm>
#include <array>

#include "log/log_behind.h"
#include "log/log_changes.h"
#include "log/log_file.h"
#include "log/portable_notes.h"
#include "log/side_file.h"
#include "rules/bands.h"
#include "rules/periods.h"
#include "rules/qso_line.h"
#include "scoring/analysis.h"
#include "scoring/displays.h"
#include "scoring/worked.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::log {

namespace {

constexpr std::size_t kCallWidth = 10, kExchangeWidth = 5;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string NormaliseNumber(std::string_view number) {
    if (number.empty() || !IsDigit(number[0])) return std::string(number);
    const std::string zone(1, number[0]);
    switch (number.size()) {
        case 1:
            return "100" + zone;
        case 2:
            return zone + "00" + number[1];
        case 3:
            return zone + "0" + std::string(number.substr(1));
        case 5:
            if (number[1] == '0') return zone + std::string(number.substr(2));
            break;
        default:
            break;
    }
    return std::string(number);
}

void LogQso(Program& p) {
    auto& entry = p.entry;
    auto& log = p.log;
    entry.CallField.PadTo(kCallWidth);
    entry.NumberField = NormaliseNumber(entry.NumberField.View());
    entry.NumberField.PadTo(kExchangeWidth);
    p.setup.SentExchange.PadTo(kExchangeWidth);

    p.console.IsDupe = 0;
    log.PointTexts = {" -", "  ", "  ", "  "};
    const int band = p.setup.Band;
    p.scoring.BandTotals[band].Qsos += 1;
    p.scoring.Total.Qsos += 1;
    if (p.setup.LoggingMode == ui::kOperating) {
        p.scoring.MinuteCounters[p.time.MinuteSlot] += 1;
    }
    p.scoring.PortableTaught = {};
    if (scoring::IsRussianCall(entry.CallField.View())) {
        scoring::ScoreQso(p);
        entry.CallField.PadTo(kCallWidth);
    } else {
        log.PointTexts[0] = " 0";
    }

    const std::string date = p.time.DateText.Str() + "." + p.time.YearText.Str();
    rules::QsoFields f;
    f.date = date;
    f.band = band;
    f.mode = rules::ModeName(p.setup.Mode);
    f.hour = p.time.HourText.View();
    f.minute = p.time.MinuteText.View();
    f.call = entry.CallField.View();
    f.sent = p.setup.SentExchange.View();
    f.received = entry.NumberField.View();
    f.points = &log.PointTexts;
    f.date = p.time.DateText.View();
    // The record goes in first: the file is written from the list, and a write that fails is
    // made good from it. The alarm and the message tell the operator at once; the marker
    // counts the QSOs the file lacks until it has them.
    // The period decision is judged against the QSO before: whether its hour is higher.
    const bool hourWentBack =
        !log.QsoList.empty() &&
        rules::HourValue(rules::FieldsOfRecord(log.QsoList.back()).hour) > rules::HourValue(f.hour);
    log.QsoList.push_back(BuildQsoRecord(f));
    // What the portable rule learned is on disk before the line that needs it, and so is the
    // QSO's frequency.
    AppendSideLine(p, log.Portable, PortableNote(p));
    AppendSideLine(p, log.Frequency, std::move(log.QsoFrequency));
    log.QsoFrequency.clear();
    AppendSideLine(p, log.Periods, rules::PeriodMark(log.PeriodStarted, hourWentBack));
    log.PeriodStarted = false;
    AppendSideLine(p, log.Ids, log.FollowChanges ? NewQsoId(p) : std::string());
    log.Behind += 1;
    if (int error = CatchUp(p)) TellWriteFailure(p, error);
    NoteLogChange(p, ui::LogChange::Kind::Logged, log.QsoList.size() - 1);

    if (band != log.LastBand) {
        p.scoring.BandChanges += 1;
        scoring::ShowBandChanges(p);
    }
    log.LastBand = static_cast<std::uint8_t>(band);
}

}  // namespace kelp::log
