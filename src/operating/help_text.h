#pragma once
// The help pane's lines.
#include <array>
#include <string_view>

namespace kelp::operating {

constexpr int kHelpLines = 51;
constexpr int kHelpPage = 17;

// Lines 1..51 (index 0 is unused). 0x18 and 0x19 are the up and down arrows.
extern const std::array<std::string_view, kHelpLines + 1> kHelpText;
// The cluster's page: lines kHelpLines + 1 .. kHelpLines + kHelpPage.
extern const std::array<std::string_view, kHelpPage> kClusterHelpText;
// Line n of either.
std::string_view HelpLine(int n);
// Whether line n is shown in red (the ORCA style and the keys around it).
bool HelpLineIsRed(int n);

}  // namespace kelp::operating
