// The input as what a cluster node sends, in pieces: through the login and the line splitting,
// each line into the band map or the cluster lines, then the band map drawn. Every spot taken
// must lie on a band, and the bounds must hold.
#include <cstdlib>

#include "fuzz_support.h"
#include "link/cluster_lines.h"
#include "operating/cluster_follow.h"
#include "rules/rig_bands.h"
#include "scoring/band_map_pane.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelp::fuzz::FuzzProgram f;
    auto& p = f.program;
    p.cluster.Active = true;
    p.cluster.BandMapShown = true;
    kelp::link::ClusterSession session("UA3DX", "pw", {"set/skimmer cw"});
    session.Begin();
    // The first byte sets the piece size, so a line and a prompt fall across reads.
    const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    const std::string_view text = kelp::fuzz::AsText(data, size);
    std::vector<std::string> lines, replies;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        lines.clear();
        session.Receive(text.substr(at, piece), lines, replies);
        for (const std::string& line : lines) {
            if (line.size() > kelp::link::kClusterLineMax) std::abort();
            kelp::operating::TakeClusterLine(p, line);
        }
    }
    for (const auto& spot : p.cluster.Spots)
        if (kelp::rules::BandOfFrequency(spot.hz) != spot.band || spot.band == 0) std::abort();
    if (p.cluster.Spots.size() > kelp::ui::ClusterState::kMaxSpots ||
        p.cluster.Lines.size() > kelp::ui::ClusterState::kMaxLines)
        std::abort();
    for (int band = 1; band <= 6; ++band) {
        p.setup.Band = static_cast<std::uint8_t>(band);
        kelp::fuzz::RunGuarded([&] { kelp::scoring::ShowBandMap(p); });
    }
    kelp::fuzz::RunGuarded([&] { kelp::scoring::ShowClusterLines(p); });
    return 0;
}
