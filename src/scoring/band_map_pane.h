#pragma once
// The band map and the cluster lines in the right-hand pane. The band map stands where the
// oblast list stands (columns 55..80, rows 2..14): a heading, then the current band's spots
// lowest first, around the radio's frequency, with a marker line where the radio is when the
// rig link runs. Each row is the frequency, the call, a mark letter and the age in minutes,
// in the mark's colour:
//   D dupe (dark grey)   O new oblast (light green)   Z new zone on the band (yellow)
//   - scores nothing (light cyan)   otherwise white; an old spot in the darker colour.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/program.h"

namespace kelp::scoring {

inline constexpr int kBandMapRows = 12;
// The heading's start, at (55,2).
inline constexpr std::string_view kBandMapHeading = "  BAND MAP ";

// Draws the band map whole.
void ShowBandMap(Program& p);
// One spot's row as drawn (25 characters).
std::string BandMapRow(const ui::BandMapSpot& spot, unsigned marks, std::int64_t nowMs);
// The cluster lines that were not spots, the newest at the bottom, over the whole pane
// (rows 2..20), each wrapped at the pane's width.
void ShowClusterLines(Program& p);

}  // namespace kelp::scoring
