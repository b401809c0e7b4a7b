#pragma once
// What the program holds of the DX cluster: whether the link runs and is up, the band map's
// spots, the last lines that were not spots, the spots for others to pass on, and what the
// band map pane and the grab keys remember.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "link/cluster_lines.h"
#include "platform/station.h"

namespace kelp::ui {

struct BandMapSpot {
    std::string call;
    std::int64_t hz = 0;
    int band = 0;              // 1..6
    std::int64_t heardMs = 0;  // monotonic time of the newest spot of it
    std::string spotter;
};

struct ClusterState {
    // Bounds: the band map keeps at most this many spots (the oldest go first), the look at
    // the cluster lines this many lines, the queues for others this many spots each.
    static constexpr std::size_t kMaxSpots = 1000;
    static constexpr std::size_t kMaxLines = 100;
    static constexpr std::size_t kMaxQueued = 500;

    bool Active = false;  // the [cluster] section started the link
    bool Online = false;
    std::string Mark;  // the mark as drawn on row 1
    std::int64_t LifeMs = 15 * 60 * 1000;
    bool SkipDupes = false;

    std::vector<BandMapSpot> Spots;  // sorted by frequency; one per call and band
    std::deque<std::string> Lines;   // the last lines that were not spots, oldest first
    // Every spot received, and every spot line this position posted, once each, for whoever
    // passes them on (a broadcast, the other positions): the taker pops them from the front.
    // Nobody taking them costs nothing beyond kMaxQueued each.
    std::deque<link::Spot> Received;
    std::deque<std::string> Posted;

    // With the station's engine: the spots of every position's feed are shared, so a position
    // without a feed of its own (Active false) shows theirs too, and posts through one of them.
    bool Shared = false;
    std::int64_t FeedToldMs = -1;  // when this position last told whether its feed is up
    // Position p-1: when p last told its feed was up (kNeverMs: never, or it told it was down).
    static constexpr std::int64_t kNeverMs = -(std::int64_t{1} << 60);
    std::array<std::int64_t, platform::kStationMaxPositions> FeedUpMs{};

    bool BandMapShown = false;  // the band map stands in the oblast list's place
    bool MapChanged = false;    // a spot came or went since the map was drawn
    std::int64_t DrawnMs = 0;   // when the map was last drawn
    std::int64_t DrawnCentreHz = 0;
    std::int64_t GrabbedHz = 0;  // the last grabbed spot's frequency; 0 before the first
};

}  // namespace kelp::ui
