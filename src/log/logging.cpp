// Logging one QSO: the logged forms of the call and the exchanges, the counts, the scoring,
// the line appended to the log file, the QSO list record and the rate and band-change counters.
#include "log/logging.h"

#include <algorithm>
#include <array>

#include "console/keys.h"
#include "console/screen.h"
#include "log/log_file.h"
#include "log/qso_line.h"
#include "log/side_file.h"
#include "scoring/bands.h"
#include "scoring/calls.h"
#include "scoring/displays.h"
#include "scoring/worked.h"

namespace kelp::log {

namespace {

constexpr std::size_t kCallWidth = 10, kExchangeWidth = 5;

// The prompt row, over the bottom line of the log frame.
constexpr int kPromptLeft = 7, kPromptRight = 57, kPromptRow = 22;
constexpr int kRed = 4, kWhite = 15;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A failed write of the log is told at once: the alarm, a message on the prompt row, and a key
// to acknowledge it. The QSO is counted and kept in memory; the next logging writes the whole
// log from the QSO list.
void ShowLogWriteFailure(Program& p, int error) {
    auto& s = p.screen();
    s.Window(kPromptLeft, kPromptRow, kPromptRight, kPromptRow);
    s.TextBackground(kRed);
    s.TextColor(kWhite);
    s.ClrScr();
    std::string message = " LOG NOT WRITTEN: " + platform::ErrorText(error) + ". QSO KEPT.";
    constexpr std::size_t kRoom = kPromptRight - kPromptLeft;  // the last cell stays free
    message.resize(std::min(message.size(), kRoom - 6));
    message += " KEY..";
    s.Write(message);
    console::AlarmBeep(p, false);
    // Any key, Alt+X included, only acknowledges: ending the program here would leave the log
    // without the QSOs it missed.
    console::ReadKey(p);
    console::RestorePromptLine(p);
}

// Appends the line; after a failed write the whole log is written from the QSO list instead,
// so every QSO it missed is carried into the file at once. So is a log that is no longer under
// its name: appending would start a file holding this QSO alone, without the header and the
// QSOs before it.
void WriteQso(Program& p, const std::string& line) {
    const std::string name = LogFileName(p);
    int error = 0;
    if (p.log.AppendFailed || !p.files().Exists(name)) {
        error = p.files().ReplaceAtomic(name, LogTextFromList(p));
    } else {
        error = p.files().AppendSync(name, line + "\r\n");
    }
    p.log.AppendFailed = error != 0;
    if (error != 0) ShowLogWriteFailure(p, error);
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
    if (p.setup.LoggingMode == console::kOperating) {
        p.scoring.MinuteCounters[p.time.MinuteSlot] += 1;
    }
    if (scoring::IsRussianCall(entry.CallField.View())) {
        scoring::ScoreQso(p);
        entry.CallField.PadTo(kCallWidth);
    } else {
        log.PointTexts[0] = " 0";
    }

    const std::string date = p.time.DateText.Str() + "." + p.time.YearText.Str();
    QsoFields f;
    f.date = date;
    f.band = band;
    f.mode = scoring::ModeName(p.setup.Mode);
    f.hour = p.time.HourText.View();
    f.minute = p.time.MinuteText.View();
    f.call = entry.CallField.View();
    f.sent = p.setup.SentExchange.View();
    f.received = entry.NumberField.View();
    f.points = &log.PointTexts;
    const std::string line = BuildQsoLine(f);
    f.date = p.time.DateText.View();
    // The record goes in first: a write that fails is made good from the list.
    log.QsoList.push_back(BuildQsoRecord(f));
    WriteQso(p, line);
    AppendSideLines(p);

    if (band != log.LastBand) {
        p.scoring.BandChanges += 1;
        scoring::ShowBandChanges(p);
    }
    log.LastBand = static_cast<std::uint8_t>(band);
}

}  // namespace kelp::log
