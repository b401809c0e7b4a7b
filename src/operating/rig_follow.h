#pragma once
// The radio's CAT link on the main screen: the band and the mode follow the radio, the band
// keys tune it, each QSO gets the radio's frequency in the `.frq` side file, and a mark on the
// top row (columns 13..24, between the stripe block and the title) tells the state of the link:
// "RIG 14025.3", "OUT OF BAND" or "RIG?". Without a [rig] section none of this does anything.
#include <cstdint>
#include <string>

#include "ui/program.h"

namespace kelp::operating {

// At start-up, with the options read: starts the link and hands PTT to the radio where the
// options say so.
void StartRig(Program& p);
// Between keys on the main screen: takes a new read-out into account (the band and the mode,
// as the band keys and the mode do) and redraws the mark when it changed. True when the band
// or the mode changed, so the QSO cycle ends keeping the entry line.
bool RigTick(Program& p);
// After a band key: with the link up, tunes the radio to the band (the last frequency used
// there, else 25 kHz above its lower edge) and reads it out at once.
void TuneRigToBand(Program& p);
// Before a QSO is logged: its line in the `.frq` side file, the frequency in Hz when the radio
// is on the band being logged, empty otherwise.
void TakeQsoFrequency(Program& p);
// The mark's text for a link state.
std::string RigMarkText(bool online, bool outOfBand, std::int64_t hz);

}  // namespace kelp::operating
