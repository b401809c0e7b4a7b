#pragma once
// Band and mode names, shared by every display and file, and the reader of a band column.
#include <string_view>

namespace kelp::rules {

std::string_view BandName(int band);
std::string_view ModeName(int mode);
// The band 1..6 of a band column (its first three characters); unrecognised texts give 1.
int BandOfText(std::string_view text);

}  // namespace kelp::rules
