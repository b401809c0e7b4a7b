/*
 * Frequency, mode and tuning questions are answered from two constant tables by linear search. The
 * band number is the table index plus one, and 0 is the answer when no entry matches.
 */
#include "rules/rig_bands.h"

#include <array>

namespace kelp::rules {

namespace {

struct BandEdges {
    std::int64_t lowHz, highHz;
};

// Bands 1..6 in order.
constexpr std::array<BandEdges, 6> kEdges{{
    {1800000, 2000000},
    {3500000, 4000000},
    {7000000, 7300000},
    {14000000, 14350000},
    {21000000, 21450000},
    {28000000, 29700000},
}};

constexpr std::int64_t kTuneAboveEdgeHz = 25000;

struct ModeOfName {
    std::string_view name;
    int mode;
};
constexpr std::array<ModeOfName, 4> kModes{{{"CW", 1}, {"CWR", 1}, {"USB", 2}, {"LSB", 2}}};

}  // namespace

int BandOfFrequency(std::int64_t hz) {
    for (std::size_t i = 0; i < kEdges.size(); ++i) {
        if (hz >= kEdges[i].lowHz && hz <= kEdges[i].highHz) return static_cast<int>(i) + 1;
    }
    return 0;
}

int ModeOfRig(std::string_view mode) {
    for (const ModeOfName& m : kModes) {
        if (m.name == mode) return m.mode;
    }
    return 0;
}

std::int64_t TuneFrequency(int band, std::int64_t lastHz) {
    if (band < 1 || band > static_cast<int>(kEdges.size())) return 0;
    // Example: with lastHz 14200000, band 4 returns it unchanged, while band 5 gives 21000000 +
    // 25000 = 21025000.
    if (BandOfFrequency(lastHz) == band) return lastHz;
    return kEdges[static_cast<std::size_t>(band) - 1].lowHz + kTuneAboveEdgeHz;
}

}  // namespace kelp::rules
