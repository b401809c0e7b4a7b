#pragma once
// Sending through an outboard keyer (Platform::cw: cwdaemon, a Winkeyer, the radio's keyer).
// The keyer's own rules stay: the message is expanded as for the keying line ('$', '#', '@',
// the digit substitutes, '+' / '-' and half-baud) and handed over in parts at their speeds;
// while the device keys it, the keyer waits as it waits between dot times: the clock ticks,
// typed keys are handled, a queued message keeps PTT held, Esc (or the operator's paddle)
// aborts. The device reports the end of the message.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cw_device.h"
#include "ui/program.h"

namespace kelp::keyer {

// The CW port choice after NONE: the outboard keyer Options.ini names.
constexpr std::uint8_t kCwPortOutboard = 8;
// How often the keyer looks at the device and the keyboard while a message is keyed.
constexpr int kOutboardPollMs = 10;

// True when the operator chose the outboard keyer and it answered at start-up.
bool OutboardActive(const Program& p);
// Opens the outboard keyer when it is the CW port choice; one that does not answer is told on
// screen, and nothing is keyed.
void SetUpOutboard(Program& p);
// The WpM figure of a speed step as a number.
int StepWpm(int step);

// The expanded message (macros already inserted) in parts at their speeds, by the rules of
// the message form; '@' takes the call field as it stands. Sets MessageStep as it goes.
std::vector<platform::CwPart> MessageParts(Program& p, std::string& buffer);
// Hands the expanded message over and waits until it is keyed, stopped or given up.
void SendOutboard(Program& p, std::string& buffer, bool interruptible);
// One character typed in the keyboard sender (a space is a word gap), handed over at once.
void TypeOutboard(Program& p, char c);
// Looks at the device (the keyboard sender does, between keys, so the device gets what waits
// for room in its buffer).
void PollOutboard(Program& p);
// Waits until the device has keyed what it was given (the keyboard sender's last characters);
// keys typed meanwhile stay in the keyboard buffer.
void FinishOutboard(Program& p);
// PTT held between messages (true) or let go (false): the keying line, or the device.
void HoldTransmitter(Program& p, bool on);

// The CW line's start-up note, once, on the main screen: the outboard keyer's version, a
// sidetone that is not heard or not where asked, that the port is keyed at normal priority,
// or where the sidetone goes. In CW, a keyer Options.ini names that is not the chosen CW port
// is told first, in a notice (any key goes on).
void ShowOutboardNote(Program& p);
// The sender label of the main screen for the outboard keyer, with the not-answering mark.
void ShowOutboardLabel(Program& p);

}  // namespace kelp::keyer
