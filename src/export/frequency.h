#pragma once
// The frequency of each QSO: the side file `<call>.frq` holds one line per QSO line of the log,
// matched by position, with the rig's frequency in Hz or nothing when it was not known.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelp::exports {

// One value per line of the side file: Hz, or 0 where the line is empty or no number.
using FrequencyList = std::vector<std::int64_t>;
FrequencyList ReadFrequencies(std::string_view sideFileText);

// The frequency of the log's QSO number `index` (0-based, in the log's order); 0 when unknown.
std::int64_t FrequencyOfQso(const FrequencyList& list, std::size_t index);

// The Cabrillo frequency in kHz: the rig's when known, else the band's lower edge.
std::int64_t FrequencyKhz(std::int64_t hz, int band);

}  // namespace kelp::exports
