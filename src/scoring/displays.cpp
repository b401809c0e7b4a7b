// The score displays: the RF-zones grid, the band table, the oblast list, the QSO rate and the
// band changes of the hour. Each redraws its whole area from the scoring state.
#include "scoring/displays.h"

#include <cstdio>
#include <string>

#include "platform/text.h"
#include "rules/bands.h"
#include "scoring/band_map_pane.h"
#include "ui/screen.h"

namespace kelp::scoring {

namespace {

using platform::RightAligned;

using namespace ui::colour;  // NOLINT: the colour names

constexpr int kBands = 6, kZones = 7, kOblasts = 89;

// One band-table row: QSOs in 4, then QSO, QRA, zone and oblast points in 6, 5, 5, 5.
std::string TableRow(const rules::Totals& t) {
    // The widths add up to 25 characters, the width of the band window in ShowBandTable (columns
    // 29 to 53).
    return RightAligned(t.Qsos, 4) + RightAligned(t.QsoPoints, 6) + RightAligned(t.QraPoints, 5) +
           RightAligned(t.ZonePoints, 5) + RightAligned(t.OblastPoints, 5);
}

// Rate colours: the first bound the rate stays below picks the colour.
struct RateColour {
    int below;
    int colour;
};
// The bounds must ascend because the search stops at the first match. A rate of 30 is light grey,
// 31 white and 120 light red; the last bound lies above the largest 16-bit rate, so a colour is
// always found.
constexpr RateColour kRateColours[] = {
    {1, kBlack}, {31, kLightGrey}, {61, kWhite}, {120, kYellow}, {65536, kLightRed}};

}  // namespace

void ShowRfZones(Program& p) {
    auto& s = p.screen();
    ui::ScreenBox(p, 2, 4, 22, 10, kLightGrey, kBlue);
    s.Write(" RF ZONES:\r\n");
    for (int band = 1; band <= kBands; ++band) {
        s.TextColor(kBlack);
        s.Write(" " + std::string(rules::BandName(band)) + ": ");
        for (int zone = 1; zone <= kZones; ++zone) {
            s.TextColor(p.scoring.ZoneWorked[band][zone] ? kBlack : kWhite);
            s.Write(RightAligned(zone, 2));
        }
        // The title and six bands fill the seven rows of the box, so a line break after band 6
        // would run past its last row.
        if (band < kBands) s.Write("\r\n");
    }
    ui::RestingColours(p);
}

void ShowBandTable(Program& p) {
    auto& s = p.screen();
    // The six band rows are written without line breaks and rely on wrapping at the right edge;
    // the seventh row is left for the total.
    s.Window(29, 5, 53, 11);
    for (int band = 1; band <= kBands; ++band) {
        const bool current = band == p.setup.Band;
        s.TextBackground(current ? kLightGrey : kBlue);
        s.TextColor(current ? kBlue : kLightGrey);
        s.Write(TableRow(p.scoring.BandTotals[band]));
    }
    s.Window(29, 11, 54, 11);
    ui::RestingColours(p);
    s.Write(TableRow(p.scoring.Total));
}

void ShowOblasts(Program& p) {
    // The band map stands in the oblast list's place while it is shown (Alt+M).
    if (p.cluster.BandMapShown) {
        p.scoring.Pane = ui::PaneGeometry{15, 7, 4};
        ShowBandMap(p);
        return;
    }
    auto& s = p.screen();
    p.scoring.Pane = ui::PaneGeometry{15, 7, 4};
    ui::ScreenBox(p, 55, 2, 80, 14, kLightGrey, kBlue);
    s.Write("  RUSSIAN OBLASTs:\r\n");
    for (int i = 0; i < kOblasts; ++i) {
        s.GotoXY(i / 12 * 3 + 3, i % 12 + 2);
        s.TextColor(p.scoring.OblastWorked[i + 1] ? kBlack : kWhite);
        s.Write(p.scoring.OblastCodes[i + 1].View());
        s.Write(" ");
    }
    ui::RestingColours(p);
}

void ShowRate(Program& p) {
    auto& sc = p.scoring;
    unsigned sum = 0;
    for (int slot = 1; slot <= 10; ++slot) sum += sc.MinuteCounters[slot];
    sc.Rate = static_cast<std::uint16_t>(6 * sum);
    if (p.time.MinuteSlot >= 1 && p.time.MinuteSlot <= 10) sc.MinuteCounters[p.time.MinuteSlot] = 0;
    DrawRate(p);
}

void DrawRate(Program& p) {
    const auto& sc = p.scoring;
    auto& s = p.screen();
    s.Window(20, 2, 24, 2);
    s.TextBackground(kBlue);
    for (const RateColour& c : kRateColours) {
        if (sc.Rate < c.below) {
            s.TextColor(c.colour);
            break;
        }
    }
    s.Write(RightAligned(sc.Rate, 3));
}

void ShowBandChanges(Program& p) {
    const int changes = p.scoring.BandChanges;
    if (changes < 1) {
        ui::ScreenBox(p, 2, 11, 22, 11, kBlue, p.screen().Foreground());
    } else {
        const bool many = changes >= 10;
        ui::ScreenBox(p, 2, 11, 22, 11, many ? kRed : kCyan, many ? kWhite : kBlack);
        p.screen().Write(RightAligned(changes, 3) +
                         (changes == 1 ? " BandChange/hour" : " BandChanges/hour"));
    }
    ui::RestingColours(p);
}

}  // namespace kelp::scoring
