/*
 * Keeps the cluster's spots in one list sorted by frequency and picks from it what the band map
 * draws and the grab keys take. AddSpot and ExpireSpots change the list and raise MapChanged,
 * which drawing the map clears. NextSpot and SpotMatching go through SpotsOnBand, whose pointers
 * lead into that list, so they hold only until the next add or expiry. Marks are worked out at
 * each call from the worked table, not stored with the spot.
 */
#include "scoring/band_map.h"

#include <algorithm>

#include "rules/calls.h"
#include "rules/rig_bands.h"
#include "rules/worked.h"
#include "scoring/analysis.h"

namespace kelp::scoring {

namespace {

std::int64_t Distance(std::int64_t a, std::int64_t b) {
    return a > b ? a - b : b - a;
}

bool IsDupeSpot(const Program& p, const BandMapSpot& s) {
    return rules::IsDupeOnBand(p.scoring, s.call, s.band);
}

}  // namespace

bool AddSpot(ClusterState& c, const link::Spot& spot, std::int64_t nowMs) {
    const int band = rules::BandOfFrequency(spot.hz);
    if (band == 0 || spot.call.empty()) return false;
    auto& spots = c.Spots;
    // The newer spot stands for its call on the band, and for whatever sat within 0.1 kHz.
    std::erase_if(spots, [&](const BandMapSpot& s) {
        // Spots 99 Hz apart merge, spots 100 Hz apart both stay; other bands are left alone.
        return s.band == band && (s.call == spot.call || Distance(s.hz, spot.hz) < kMergeHz);
    });
    // Merging comes first, so a spot that replaces another does not push the oldest one out of a
    // full list.
    if (spots.size() >= ClusterState::kMaxSpots) {
        const auto oldest = std::min_element(
            spots.begin(), spots.end(),
            [](const BandMapSpot& a, const BandMapSpot& b) { return a.heardMs < b.heardMs; });
        spots.erase(oldest);
    }
    BandMapSpot entry{spot.call, spot.hz, band, nowMs, spot.spotter};
    // The search needs the list in frequency order and the insert keeps it so; NextSpot relies on
    // that order.
    const auto at =
        std::upper_bound(spots.begin(), spots.end(), spot.hz,
                         [](std::int64_t hz, const BandMapSpot& s) { return hz < s.hz; });
    spots.insert(at, std::move(entry));
    c.MapChanged = true;
    return true;
}

bool ExpireSpots(ClusterState& c, std::int64_t nowMs) {
    const std::size_t before = c.Spots.size();
    std::erase_if(c.Spots, [&](const BandMapSpot& s) { return nowMs - s.heardMs >= c.LifeMs; });
    if (c.Spots.size() == before) return false;
    c.MapChanged = true;
    return true;
}

unsigned MarksOf(const Program& p, const BandMapSpot& spot, std::int64_t nowMs) {
    unsigned marks = 0;
    if (nowMs - spot.heardMs < p.cluster.LifeMs / 5) marks |= kMarkFresh;
    if (IsDupeSpot(p, spot)) marks |= kMarkDupe;
    if (!rules::IsRussianCall(spot.call)) return marks | kMarkNoScore;
    const std::uint8_t oblast = OblastOfCall(p, spot.call);
    // A blank or undetermined oblast has no worked flag to look up, so the marks found so far
    // stand.
    if (oblast < 1 || oblast > 89) return marks;
    if (!p.scoring.OblastWorked[oblast]) marks |= kMarkNewOblast;
    const int zone = rules::ZoneOfOblast(oblast);
    if (zone >= 1 && zone <= 7 &&
        !p.scoring.ZoneWorked[static_cast<std::size_t>(spot.band)][static_cast<std::size_t>(zone)])
        marks |= kMarkNewZone;
    return marks;
}

std::vector<const BandMapSpot*> SpotsOnBand(const ClusterState& c, int band) {
    std::vector<const BandMapSpot*> out;
    for (const BandMapSpot& s : c.Spots)
        if (s.band == band) out.push_back(&s);
    return out;
}

const BandMapSpot* NextSpot(const Program& p, int band, std::int64_t fromHz, bool up,
                            bool skipDupes) {
    std::vector<const BandMapSpot*> spots = SpotsOnBand(p.cluster, band);
    if (skipDupes) std::erase_if(spots, [&](const BandMapSpot* s) { return IsDupeSpot(p, *s); });
    if (spots.empty()) return nullptr;
    // From 14025000 Hz upwards a spot must lie above 14025050 Hz, which passes over the one the
    // radio is on. If none does, the search wraps, and a lone spot is then returned again.
    constexpr std::int64_t kSame = kMergeHz / 2;
    if (up) {
        for (const BandMapSpot* s : spots)
            if (s->hz > fromHz + kSame) return s;
        return spots.front();
    }
    for (auto it = spots.rbegin(); it != spots.rend(); ++it)
        if ((*it)->hz < fromHz - kSame) return *it;
    return spots.back();
}

const BandMapSpot* SpotMatching(const Program& p, int band, std::string_view part,
                                std::int64_t nearHz) {
    if (part.empty()) return nullptr;
    const BandMapSpot* best = nullptr;
    for (const BandMapSpot* s : SpotsOnBand(p.cluster, band)) {
        if (s->call.find(part) == std::string::npos) continue;
        // At equal distances the lower frequency wins, as it comes first.
        if (best == nullptr || Distance(s->hz, nearHz) < Distance(best->hz, nearHz)) best = s;
    }
    return best;
}

}  // namespace kelp::scoring
