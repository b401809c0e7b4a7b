#pragma once
// The band map's spots: one per call and band, a newer spot replacing an older one and the
// spots within 0.1 kHz of it, kept for the spot life; their marks against the worked table;
// and the spot the grab keys take next.
#include <cstdint>
#include <string_view>
#include <vector>

#include "link/cluster_lines.h"
#include "ui/program.h"

namespace kelp::scoring {

using ui::BandMapSpot;
using ui::ClusterState;

// Spots within this distance of each other are one.
inline constexpr std::int64_t kMergeHz = 100;

// Takes a spot heard at `nowMs` into the map; a spot off the contest's bands is left out.
// False when it was left out.
bool AddSpot(ClusterState& c, const link::Spot& spot, std::int64_t nowMs);
// Drops the spots older than their life; true when any went.
bool ExpireSpots(ClusterState& c, std::int64_t nowMs);

// The marks of a spot, as bits.
enum SpotMark : unsigned {
    kMarkDupe = 1,       // worked on its band in this period
    kMarkNewOblast = 2,  // an oblast not worked yet
    kMarkNewZone = 4,    // a zone not worked on its band yet
    kMarkNoScore = 8,    // not a Russian call: it scores nothing
    kMarkFresh = 16,     // heard in the first fifth of its life
};
unsigned MarksOf(const Program& p, const BandMapSpot& spot, std::int64_t nowMs);

// The spots of `band`, lowest frequency first.
std::vector<const BandMapSpot*> SpotsOnBand(const ClusterState& c, int band);
// The next spot above (`up`) or below `fromHz` on `band`, more than 50 Hz away; past the
// band's end the search goes on from its other end. Dupes are passed over with `skipDupes`.
// Null when the band has none.
const BandMapSpot* NextSpot(const Program& p, int band, std::int64_t fromHz, bool up,
                            bool skipDupes);
// The spot on `band` whose call contains `part` (the one nearest `nearHz` of several).
const BandMapSpot* SpotMatching(const Program& p, int band, std::string_view part,
                                std::int64_t nearHz);

}  // namespace kelp::scoring
