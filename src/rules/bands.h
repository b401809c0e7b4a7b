#pragma once
// Band and mode names, shared by every display and file.
#include <string_view>

#include "console/program.h"

namespace kelp::scoring {

std::string_view BandName(int band);
std::string_view ModeName(int mode);

}  // namespace kelp::scoring
