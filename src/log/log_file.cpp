// The log file: its name, the header, the score table appended at a confirmed quit, and the
// reader of the band column.
#include "log/log_file.h"

#include <array>
#include <cstdint>
#include <string>

#include "log/log_behind.h"
#include "log/side_file.h"
#include "platform/text.h"
#include "rules/bands.h"
#include "rules/qso_line.h"

namespace kelp::log {

namespace {

using platform::RightAligned;

// Same line end as the one CatchUp puts after each line it appends, so a log rebuilt whole and one
// grown line by line look alike.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kBaseLength = 8;

void AddLine(std::string& out, std::string_view line) {
    out += line;
    out += kLineEnd;
}

// QSOs, then QSO, QRA, zone and oblast points, each right-aligned.
std::string TotalsRow(std::string_view name, const rules::Totals& t, std::size_t qsoWidth) {
    return std::string(name) + RightAligned(t.Qsos, qsoWidth) + RightAligned(t.QsoPoints, 6) +
           RightAligned(t.QraPoints, 6) + RightAligned(t.ZonePoints, 6) +
           RightAligned(t.OblastPoints, 6);
}

// Builds the whole trailer as one string, so WriteScoreTable can add it with a single append. The
// table is 37 columns wide: 3 for the band name, 10 for the QSO count and four point columns of 6.
std::string ScoreTableText(const Program& p) {
    const std::string rule(37, '-');
    const rules::Totals& total = p.scoring.Total;
    std::string out;
    AddLine(out, "<END-OF-LOG>");
    AddLine(out, "");
    AddLine(out, "SCORE TABLE:");
    AddLine(out, rule);
    AddLine(out, "Band     QSOs:  QSO   QRA  ZONE   OBL");
    AddLine(out, std::string(16, ' ') + "pts   pts   pts   pts");
    AddLine(out, rule);
    // Bands are numbered from 1, the same index LogQso counts under; entry 0 is not printed.
    for (int band = 1; band <= 6; ++band) {
        std::string name(rules::BandName(band));
        // Brings each name to exactly 3 characters, since the count column starts right after it.
        name.resize(3, ' ');
        AddLine(out, TotalsRow(name, p.scoring.BandTotals[band], 10));
    }
    AddLine(out, "");
    // "Total" is 5 characters and takes a count width of 8, a band name 3 and 10: both end at
    // column 13, so the point columns line up.
    AddLine(out, TotalsRow("Total", total, 8));
    AddLine(out, rule);
    AddLine(out, "");
    // The sum is taken in 64 bits, so four large totals cannot overflow it.
    const std::int64_t score =
        std::int64_t{total.QsoPoints} + total.QraPoints + total.ZonePoints + total.OblastPoints;
    AddLine(out, "FINAL SCORE:" + RightAligned(total.QsoPoints, 7) + " + " +
                     std::to_string(total.QraPoints) + " + " + std::to_string(total.ZonePoints) +
                     " + " + std::to_string(total.OblastPoints) + " = " + std::to_string(score));
    AddLine(out, rule);
    AddLine(out, "* VESTRA software");
    AddLine(out, "<END-OF-FILE>");
    return out;
}

// Leaves by exception with exit status 1, so nothing after the failed write runs in the caller.
[[noreturn]] void EndWithIoError(const std::string& name, int error) {
    throw ProgramExit{1, "I/O error " + std::to_string(error) + " writing " + name + ": " +
                             platform::ErrorText(error)};
}

}  // namespace

// Cuts first, then replaces one character by one, so the result never exceeds 8: "CALL/PORTABLE"
// becomes "CALL/POR", then "CALL-POR". A "/" left in would act as a directory separator. Calls
// that agree in their first 8 characters share one log name.
std::string LogBaseNameOfCall(std::string_view call) {
    std::string base(call.substr(0, kBaseLength));
    for (char& c : base) {
        if (c == '/') c = '-';
    }
    return base;
}

std::string LogBaseName(const Program& p) {
    return LogBaseNameOfCall(p.setup.OwnCall.View());
}

std::string LogFileName(const Program& p) {
    return LogBaseName(p) + ".log";
}

// LookUpLog reads the settings back from this text by keyword and first colon, so the labels must
// match its tests. It skips lines of 13 characters or fewer; after an 11-character label, a value
// needs at least 3 to be read back.
std::string LogHeaderText(const Program& p) {
    const ui::ContestSetup& s = p.setup;
    const std::string rule(72, '-');
    std::string out;
    AddLine(out, "<START-OF-HEAD>");
    AddLine(out, "Contest  : " + s.ContestTitle.Str());
    AddLine(out, "Station  : " + s.OwnCall.Str());
    AddLine(out, "Entry    : " + s.CategoryText.Str() + " " + s.PowerText.Str());
    AddLine(out, "Name     : " + s.OperatorName.Str());
    AddLine(out, "E-mail   : " + s.Email.Str());
    for (const auto& line : s.AddressLines) {
        if (!line.empty()) AddLine(out, "Address  : " + line.Str());
    }
    AddLine(out, "Club     :");
    AddLine(out, "Equipment:");
    AddLine(out, "Antennae :");
    AddLine(out, "Comments :");
    AddLine(out, "<END-OF-HEAD>");
    // LookUpLog stops at the first line containing "---", so every setting it restores must stand
    // above this rule.
    AddLine(out, rule);
    AddLine(out, "DATE        BAND MODE  UT    STATION    SENT   RCVD     QSO QRA ZONE OBL");
    AddLine(out, std::string(56, ' ') + "pts pts  pts");
    AddLine(out, rule);
    AddLine(out, "<START-OF-LOG>");
    return out;
}

std::string LogTextFromList(const Program& p) {
    std::string out = LogHeaderText(p);
    // Only a size estimate to spare reallocations; longer lines still fit.
    out.reserve(out.size() + p.log.QsoList.size() * 73);
    for (const std::string& record : p.log.QsoList) {
        AddLine(out, rules::LineOfRecord(record, p.time.YearText.View()));
    }
    return out;
}

void WriteScoreTable(Program& p) {
    const std::string name = LogFileName(p);
    // A log that lacks QSOs (a failed write), or that is no longer under its name, is first
    // made whole from the QSO list, so the trailer describes the file it ends.
    if (int e = CatchUp(p)) EndWithIoError(name, e);
    for (SideFile* side : SideFiles(p))
        if (side->stale) WriteSideFile(p, *side);
    // The trailer goes last because CatchUp appends at the end of the file: a QSO line written
    // later would land behind the end marker.
    if (int e = p.files().AppendSync(name, ScoreTableText(p))) EndWithIoError(name, e);
}

}  // namespace kelp::log
