#include "operating/cluster_follow.h"

#include <vector>

#include "operating/cluster_share.h"
#include "scoring/band_map.h"
#include "scoring/band_map_pane.h"
#include "ui/entry.h"
#include "ui/screen.h"

namespace kelp::operating {

namespace {

using namespace ui::colour;  // NOLINT: the colour names

// The mark's cells; the window reaches one cell further, so its last cell is never written.
constexpr int kMarkLeft = ui::kClusterMarkColumn, kMarkRight = kMarkLeft + 4, kMarkRow = 1;
// The band map is drawn at most this often, and at least this often while shown (the ages).
constexpr std::int64_t kRedrawMs = 1000;
constexpr std::int64_t kAgeRedrawMs = 30000;

template <typename T>
void PushBounded(std::deque<T>& queue, T value, std::size_t bound) {
    queue.push_back(std::move(value));
    while (queue.size() > bound) queue.pop_front();
}

void DrawMark(Program& p) {
    auto& c = p.cluster;
    const std::string text = c.Online ? "CLU" : "CLU?";
    if (text == c.Mark &&
        p.screen().Text(kMarkLeft, kMarkRow, static_cast<int>(text.size())) == text)
        return;
    c.Mark = text;
    ui::ScreenBox(p, kMarkLeft, kMarkRow, kMarkRight, kMarkRow, kBlack, kLightGreen);
    if (!c.Online) {
        p.screen().TextBackground(kRed);
        p.screen().TextColor(kYellow);
    }
    p.screen().Write(text);
    ui::RestingColours(p);
    ui::PlaceCursor(p);
}

// The band map is redrawn only where it stands: a list drawn over it (the check-call list of
// Alt+D) stays until the QSO cycle draws the pane again.
bool BandMapVisible(Program& p) {
    return p.cluster.BandMapShown && p.console.RightPane == 2 && !p.console.HelpShown &&
           p.screen().Text(55, 2, static_cast<int>(scoring::kBandMapHeading.size())) ==
               scoring::kBandMapHeading;
}

}  // namespace

void StartCluster(Program& p) {
    const link::ClusterOptions& o = p.options.cluster;
    // A paper log typed in afterwards has no use for spots.
    if (p.setup.LoggingMode != ui::kOperating) return;
    // A position of a station without a feed of its own shows the other positions' spots.
    if (o.host.empty() || p.platform.cluster == nullptr) {
        StartClusterSharing(p);
        return;
    }
    auto& c = p.cluster;
    c.Active = true;
    c.LifeMs = std::int64_t{o.spotLife} * 60 * 1000;
    c.SkipDupes = o.skipDupes;
    platform::ClusterSettings s;
    s.host = o.host;
    s.port = o.port;
    s.call = o.call.empty() ? p.setup.OwnCall.Str() : o.call;
    s.password = o.password;
    s.commands = o.commands;
    p.platform.cluster->Start(s);
    StartClusterSharing(p);
}

void TakeClusterLine(Program& p, const std::string& line) {
    auto& c = p.cluster;
    if (auto spot = link::ParseSpotLine(line)) {
        scoring::AddSpot(c, *spot, p.clock().MonotonicMs());
        ShareSpotLine(p, line);
        PushBounded(c.Received, std::move(*spot), ui::ClusterState::kMaxQueued);
    } else {
        PushBounded(c.Lines, line, ui::ClusterState::kMaxLines);
    }
}

void ClusterTick(Program& p) {
    auto& c = p.cluster;
    if (!c.Active && !c.Shared) return;
    if (c.Active) {
        c.Online = p.platform.cluster->Connected();
        std::vector<std::string> lines;
        p.platform.cluster->TakeLines(lines);
        for (const std::string& line : lines) TakeClusterLine(p, line);
    }
    ClusterShareTick(p);
    const std::int64_t now = p.clock().MonotonicMs();
    scoring::ExpireSpots(c, now);
    if (c.Active) DrawMark(p);
    if (!BandMapVisible(p) || now - c.DrawnMs < kRedrawMs) return;
    const bool moved = p.rig.Active && p.rig.Online &&
                       (p.rig.FrequencyHz > c.DrawnCentreHz + scoring::kMergeHz ||
                        p.rig.FrequencyHz < c.DrawnCentreHz - scoring::kMergeHz);
    if (c.MapChanged || moved || now - c.DrawnMs >= kAgeRedrawMs) {
        scoring::ShowBandMap(p);
        ui::PlaceCursor(p);
    }
}

}  // namespace kelp::operating
