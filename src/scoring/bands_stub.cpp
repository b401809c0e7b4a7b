// Placeholder until this module is built: does nothing, so the program runs.
#include "scoring/bands.h"

namespace kelp::scoring {

std::string_view BandName(int band) { static const char* n[]={"1.8","1.8","3.5","7  ","14 ","21 ","28 "}; return n[band>=1&&band<=6?band:0]; }
std::string_view ModeName(int mode) { return mode==2?"SB":"CW"; }

}  // namespace kelp::scoring
