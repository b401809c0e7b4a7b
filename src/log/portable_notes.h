#pragma once
// What the portable rule learned, kept with the QSO that taught it: "<cut call> <oblast>" on
// the QSO's line of the side file "<base>.prt". The start-up replay and every rewrite learn each
// note again just before they score its QSO, so every line gets the oblast it got live.
#include <string>
#include <string_view>

#include "ui/program.h"

namespace kelp::log {

// The note of what the last live QSO taught ("" when it taught nothing).
std::string PortableNote(const Program& p);
// Before a replayed or rewritten QSO is scored: learns its note when the note is the QSO's own
// (its call is the QSO's call); returns the note kept for the QSO, "" for none or another's.
std::string LearnPortableNote(Program& p, std::string_view note, std::string_view call);

}  // namespace kelp::log
