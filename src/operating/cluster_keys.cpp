#include "operating/cluster_keys.h"

#include <limits>
#include <string>

#include "operating/cluster_share.h"
#include "operating/help.h"
#include "platform/bounded_text.h"
#include "rules/rig_bands.h"
#include "scoring/band_map.h"
#include "scoring/band_map_pane.h"
#include "scoring/displays.h"
#include "scoring/worked.h"
#include "ui/entry.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::operating {

namespace {

using ui::Key;
namespace scan = ui::scan;
using namespace ui::colour;  // NOLINT: the colour names

// The spot prompt on the prompt row: its label and the longest text it takes.
constexpr int kPromptLeft = 7, kPromptRight = 53, kPromptRow = 22;
constexpr std::string_view kPromptLabel = " Spot: ";
constexpr std::size_t kSpotTextMax = 38;

bool RigOnBand(const Program& p, int band) {
    return p.rig.Active && p.rig.Online && rules::BandOfFrequency(p.rig.FrequencyHz) == band;
}

// Where a grab starts from: the radio on this band, else the last grabbed spot there.
std::int64_t GrabReference(const Program& p) {
    const int band = p.setup.Band;
    if (RigOnBand(p, band)) return p.rig.FrequencyHz;
    if (rules::BandOfFrequency(p.cluster.GrabbedHz) == band) return p.cluster.GrabbedHz;
    return 0;
}

// The spot's call into the entry line (a new station: the number field is emptied) and the
// radio to its frequency.
void TakeSpot(Program& p, const ui::BandMapSpot& spot) {
    auto& e = p.entry;
    p.cluster.GrabbedHz = spot.hz;
    p.cluster.MapChanged = true;
    e.CallField = spot.call;
    e.NumberField.Clear();
    ui::RedrawNumberField(p);
    ui::RedrawCallField(p);
    e.ActiveField = 1;
    e.CursorColumn = static_cast<std::uint8_t>(e.CallField.size() + 1);
    p.console.EntryChanged = 1;
    if (p.rig.Active && p.platform.rig != nullptr) {
        const platform::RigStatus s = p.platform.rig->Status();
        if (s.online) {
            p.platform.rig->SetFrequency(spot.hz);
            p.rig.FrequencyHz = spot.hz;
            // Until the read-out that shows the tuning, an older one would undo it.
            p.rig.HoldUntilPolls = s.polls + 2;
        }
    }
    ui::PlaceCursor(p);
}

// Puts the right-hand pane back after something covered it.
void RestorePane(Program& p) {
    if (p.console.HelpShown) {
        ShowHelp(p);
        return;
    }
    if (p.console.RightPane == 2) scoring::ShowOblasts(p);
    scoring::ShowDupeInfo(p);
}

void ShowPrompt(Program& p, std::string_view text) {
    ui::ScreenBox(p, kPromptLeft, kPromptRow, kPromptRight, kPromptRow, kRed, kWhite);
    p.screen().Write(text);
}

// The spot's text: the call in the entry line, else the last QSO's; the radio's frequency,
// else the band map's for that call, else the last grabbed spot's.
std::string OfferedSpot(const Program& p) {
    std::string call = p.entry.CallField.Str();
    if (call.empty()) call = p.console.LastLoggedCall.Str();
    if (call.empty()) return {};
    std::int64_t hz = p.rig.Active && p.rig.Online ? p.rig.FrequencyHz : 0;
    for (const ui::BandMapSpot& s : p.cluster.Spots)
        if (hz == 0 && s.call == call) hz = s.hz;
    if (hz == 0) hz = p.cluster.GrabbedHz;
    // Without a frequency the operator types it after the call; nodes take either order.
    return hz == 0 ? "DX " + call + " " : link::SpotCommand(hz, call);
}

// Edits the text on the prompt row: true with Enter, false with Esc.
bool EditSpot(Program& p, BoundedText<kSpotTextMax>& text) {
    std::size_t cursor = text.size();
    for (;;) {
        ShowPrompt(p, std::string(kPromptLabel) + text.Str());
        p.screen().GotoXY(static_cast<int>(kPromptLabel.size() + cursor) + 1, 1);
        // The remark keeps the case it is typed in.
        const Key key = ui::ReadKey(p, false);
        if (key.extended) {
            if (key.code == scan::kLeft && cursor > 0) --cursor;
            if (key.code == scan::kRight && cursor < text.size()) ++cursor;
            if (key.code == scan::kHome) cursor = 0;
            if (key.code == scan::kEnd) cursor = text.size();
            if (key.code == scan::kDel) text.Erase(cursor);
            continue;
        }
        if (key.code == 13) return true;
        if (key.code == 27) return false;
        if (key.code == 8 && cursor > 0) text.Erase(--cursor);
        if (key.code >= 32 && key.code < 127 && text.size() < kSpotTextMax)
            text.Insert(cursor++, static_cast<char>(key.code));
    }
}

// A word on the prompt row until the next key.
void TellUntilKey(Program& p, std::string_view text) {
    ShowPrompt(p, text);
    ui::ReadKey(p);
}

}  // namespace

bool ClusterKeysWork(const Program& p) {
    return p.cluster.Active || p.cluster.Shared;
}

void ToggleBandMap(Program& p) {
    auto& c = p.console;
    if (p.cluster.BandMapShown && c.RightPane == 2 && !c.HelpShown) {
        p.cluster.BandMapShown = false;
        scoring::ShowOblasts(p);
        scoring::ShowDupeInfo(p);
        return;
    }
    if (c.HelpShown) CloseHelp(p, true);
    p.cluster.BandMapShown = true;
    c.RightPane = 2;
    scoring::ShowOblasts(p);
    scoring::ShowDupeInfo(p);
}

void GrabSpot(Program& p, bool up) {
    std::int64_t from = GrabReference(p);
    if (from == 0) from = up ? 0 : std::numeric_limits<std::int64_t>::max() / 2;
    if (const ui::BandMapSpot* spot =
            scoring::NextSpot(p, p.setup.Band, from, up, p.cluster.SkipDupes))
        TakeSpot(p, *spot);
}

void GrabSpotOfCall(Program& p) {
    if (const ui::BandMapSpot* spot =
            scoring::SpotMatching(p, p.setup.Band, p.entry.CallField.View(), GrabReference(p)))
        TakeSpot(p, *spot);
}

void PostSpot(Program& p) {
    const std::string offered = OfferedSpot(p);
    if (offered.empty()) return;
    if (PostingFeed(p) == 0) {
        TellUntilKey(p, " The cluster is not connected (any key)");
    } else {
        BoundedText<kSpotTextMax> text(offered);
        if (EditSpot(p, text) && !text.empty() && !SendSpotLine(p, text.Str()))
            TellUntilKey(p, " The cluster is not connected (any key)");
    }
    ui::RestorePromptLine(p);
    ui::PlaceCursor(p);
}

void ShowClusterLinesUntilKey(Program& p) {
    scoring::ShowClusterLines(p);
    ui::ReadKey(p);
    RestorePane(p);
    ui::PlaceCursor(p);
}

}  // namespace kelp::operating
