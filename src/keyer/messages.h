#pragma once
// The CW messages: Texts.lst, sending with macros, keys while sending, queued commands.
//
// Inside a message: '$' inserts the own call after itself, '#' the exchange (SentExchange while
// either entry field holds text, else LastSentExchange, with the 0/1/9 substitutes), '@' keys
// the call field (or, when it is empty, inserts LastLoggedCall), '+' and '-' make the rest of
// the word 6 steps faster or slower, a space is a word gap that returns to the base speed.
#include <string_view>

#include "ui/program.h"

namespace kelp::keyer {

// The name of the message file in the working directory.
inline constexpr const char* kTextsFile = "Texts.lst";

// Reads Texts.lst into slots 1..14 and builds slot 15 (BuildInsSlot); a missing file is told in a
// box (Alt+X there ends the program) and leaves every slot empty.
void LoadTexts(Program& p);

// Sends one message: nothing unless the mode is CW and the logging mode OPERATING. Raises PTT
// and waits PttDelayMs, applies the "TEST" / "DE" mode switches, clears PendingCommand, expands
// the macros and keys the text; with `interruptible` the keys typed meanwhile are handled
// between dot times (HandleKeyWhileSending) and Esc stops it. At the end the line returns to
// idle unless a command was queued meanwhile (then PTT stays on for it).
void SendMessage(Program& p, std::string_view text, bool interruptible);
// SendMessage of slot 1..15, interruptible.
void SendSlot(Program& p, int slot);
// One key typed while a message is keyed: entry editing, queueing, speed, stop.
void HandleKeyWhileSending(Program& p);
// Sends the commands queued while the last message was keyed (each with a leading space).
void ProcessPendingMessages(Program& p);

}  // namespace kelp::keyer
