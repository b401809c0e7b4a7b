/*
 * Draws the right-hand pane, either as the band map or as the latest cluster lines. ShowBandMap
 * picks a centre frequency, cuts a window of rows around it from the sorted spots and colours each
 * row by its marks. ShowClusterLines instead gathers wrapped rows from the newest line backwards,
 * then writes them in reverse. Both open their box first, since the rows are placed relative to
 * it, and restore the resting colours at the end.
 */
#include "scoring/band_map_pane.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"
#include "rules/bands.h"
#include "rules/rig_bands.h"
#include "scoring/band_map.h"
#include "ui/screen.h"

namespace kelp::scoring {

namespace {

using namespace ui::colour;  // NOLINT: the colour names
using platform::PaddedTo;

constexpr int kLeft = 55, kRight = 80, kTop = 2, kBottom = 14;
constexpr int kLinesBottom = 20;
// A row stops one cell short of the pane's right edge, so nothing wraps.
constexpr std::size_t kRowWidth = 25;

// The mark letter and the colours (fresh, old) of a spot, the first row that matches.
struct MarkLook {
    unsigned mark;
    char letter;
    int fresh, old;
};
// The order is the priority: a dupe that is also in a new oblast shows D. The entry with mark 0
// matches anything, so it must stay last.
constexpr MarkLook kLooks[] = {
    {kMarkDupe, 'D', kDarkGrey, kDarkGrey}, {kMarkNewOblast, 'O', kLightGreen, kGreen},
    {kMarkNewZone, 'Z', kYellow, kBrown},   {kMarkNoScore, '-', kLightCyan, kCyan},
    {0, ' ', kWhite, kLightGrey},
};

const MarkLook& LookOf(unsigned marks) {
    for (const MarkLook& look : kLooks)
        if ((marks & look.mark) != 0 || look.mark == 0) return look;
    return kLooks[std::size(kLooks) - 1];
}

std::string Frequency(std::int64_t hz) {
    std::string text = link::KiloHertzText(hz);
    if (text.size() < 8) text.insert(0, 8 - text.size(), ' ');
    return text;
}

}  // namespace

std::string BandMapRow(const ui::BandMapSpot& spot, unsigned marks, std::int64_t nowMs) {
    // Whole minutes, rounded down: 119999 ms gives 1. A spot stamped later than now counts as 0.
    const long long minutes = std::max<std::int64_t>(0, nowMs - spot.heardMs) / 60000;
    // The widths add up to the 25 cells of a row: 8 + 1 + 10 + 1 + 1 + 3 + 1.
    return Frequency(spot.hz) + " " + PaddedTo(spot.call, 10) + " " + LookOf(marks).letter +
           platform::RightAligned(minutes, 3) + "m";
}

void ShowBandMap(Program& p) {
    auto& s = p.screen();
    auto& c = p.cluster;
    const int band = p.setup.Band;
    const std::int64_t now = p.clock().MonotonicMs();
    ui::ScreenBox(p, kLeft, kTop, kRight, kBottom, kBlue, kLightCyan);
    s.Write(std::string(kBandMapHeading) + std::string(rules::BandName(band)) +
            (c.Online ? "" : "  (no link)"));
    // Around the radio where it is on this band, else around the last grabbed spot.
    const bool marker =
        p.rig.Active && p.rig.Online && rules::BandOfFrequency(p.rig.FrequencyHz) == band;
    std::int64_t centre = marker ? p.rig.FrequencyHz : c.GrabbedHz;
    // A grabbed frequency from another band would put the window in the wrong place; 0 means no
    // centre, and the list starts at its lowest spot.
    if (rules::BandOfFrequency(centre) != band) centre = 0;
    const std::vector<const BandMapSpot*> spots = SpotsOnBand(c, band);
    // The marker line takes one of the 12 rows, leaving 11 for spots.
    const int rows = kBandMapRows - (marker ? 1 : 0);
    const int n = static_cast<int>(spots.size());
    int below = 0;  // spots under the centre
    while (below < n && spots[static_cast<std::size_t>(below)]->hz < centre) ++below;
    // With 30 spots, 11 rows and 20 spots below the centre, the window starts at 20 - 5 = 15. With
    // 29 below, 24 is held to 19, so the last rows stay filled.
    const int first = centre == 0 ? 0 : std::clamp(below - rows / 2, 0, std::max(0, n - rows));
    int row = 2;
    auto markerRow = [&] {
        s.GotoXY(1, row++);
        s.TextColor(kYellow);
        s.Write(PaddedTo(Frequency(centre) + " <<<<<<<<<<<<<<<<", kRowWidth));
    };
    // Without a marker it counts as drawn already, which switches off both places that would draw
    // it.
    bool markerDrawn = !marker;
    for (int i = first; i < std::min(n, first + rows); ++i) {
        const BandMapSpot& spot = *spots[static_cast<std::size_t>(i)];
        if (!markerDrawn && spot.hz >= centre) {
            markerRow();
            markerDrawn = true;
        }
        const unsigned marks = MarksOf(p, spot, now);
        const MarkLook& look = LookOf(marks);
        s.GotoXY(1, row++);
        s.TextColor((marks & kMarkFresh) != 0 ? look.fresh : look.old);
        s.Write(BandMapRow(spot, marks, now));
    }
    // Each spot shown lies below the radio, or there are none, so the marker closes the list.
    if (!markerDrawn) markerRow();
    c.MapChanged = false;
    c.DrawnMs = now;
    c.DrawnCentreHz = centre;
    ui::RestingColours(p);
}

void ShowClusterLines(Program& p) {
    auto& s = p.screen();
    ui::ScreenBox(p, kLeft, kTop, kRight, kLinesBottom, kBlue, kLightCyan);
    s.Write("  CLUSTER LINES (any key)");
    // The rows the newest lines take, wrapped, counted from the bottom.
    constexpr int kRows = kLinesBottom - kTop;
    std::vector<std::string> rows;
    const auto& lines = p.cluster.Lines;
    for (auto it = lines.rbegin(); it != lines.rend() && static_cast<int>(rows.size()) < kRows;
         ++it) {
        std::vector<std::string> pieces;
        // A line of 60 characters gives pieces of 25, 25 and 10; an empty line gives none.
        for (std::size_t at = 0; at < it->size(); at += kRowWidth)
            pieces.push_back(it->substr(at, kRowWidth));
        // The rows run from the bottom up, so the last piece of a line goes in first.
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) rows.push_back(*piece);
    }
    // What is cut off is the start of the oldest line taken.
    if (static_cast<int>(rows.size()) > kRows) rows.resize(kRows);
    s.TextColor(kWhite);
    // Five rows start at row 15 and end at 19, the last row used.
    int row = 2 + kRows - static_cast<int>(rows.size());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        s.GotoXY(1, row++);
        s.Write(*it);
    }
    ui::RestingColours(p);
}

}  // namespace kelp::scoring
