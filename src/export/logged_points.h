#pragma once
// The awards a QSO line of the log shows in its point columns.
#include <array>
#include <string>
#include <string_view>

namespace kelp::exports {

// QSO points, QRA, zone and oblast texts; a one-digit QSO points text moves the rest one
// column to the left.
std::array<std::string, 4> LoggedPoints(std::string_view line);

}  // namespace kelp::exports
