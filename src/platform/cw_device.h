#pragma once
// An outboard keyer: a device that keys the transmitter itself from text (a keying daemon on
// the network, a serial keyer, the radio's own keyer). The program's keyer keeps everything
// the operator sees and does (macros, speed characters, queued messages, Esc); it hands such a
// device the expanded text in parts at their speeds, and the device reports when a message has
// been keyed. Without a device (Platform::cw null) the keyer drives the keying port's lines.
//
// Nothing here blocks: every call does non-blocking I/O and returns; Poll, called from the key
// loop, takes in what the device said meanwhile. Only Open may wait, once at start-up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelp::platform {

// Text keyed at one speed. The text holds only what the program's Morse table keys: A..Z,
// 0..9, '/', '?', '"' and '\'' (both the sign dot dot dot dash dot), and spaces (word gaps).
struct CwPart {
    int wpm = 20;
    std::string text;
    bool operator==(const CwPart&) const = default;
};

// What a device reports at a poll.
struct CwStatus {
    bool busy = false;     // a message handed over is still being keyed
    int done = 0;          // messages keyed to their end since the last poll
    bool breakIn = false;  // the operator took over with the paddle (since the last poll)
    // False once a message went unanswered past its time (or the device is gone); true again
    // when the device answers.
    bool answering = true;
};

class CwDevice {
  public:
    virtual ~CwDevice() = default;
    // The short name the main screen shows ("cwdaemon", "Winkeyer", "rig keyer").
    virtual std::string_view Name() const = 0;
    // Starts talking to the device. False, with a reason naming the device, when it does not
    // answer: the program then goes on without keying. `note` may receive a line to show once
    // (the keyer's version).
    virtual bool Open(std::string& error, std::string& note) = 0;
    // Hands one message over; the device keys it with its own PTT around it.
    virtual void Send(const std::vector<CwPart>& parts) = 0;
    // The operator's speed (the speed keys): from now on, for text not yet keyed where the
    // device can.
    virtual void SetSpeed(int wpm) = 0;
    // The time PTT leads the first element of a message.
    virtual void SetPttDelay(int ms) = 0;
    // Keeps the transmitter keyed between messages (a queued message follows, the keyboard
    // sender runs) or lets it go once nothing is left to key.
    virtual void HoldPtt(bool on) = 0;
    // Stops the message being keyed and drops what is queued; the device is idle afterwards.
    virtual void Abort() = 0;
    virtual CwStatus Poll() = 0;
    // Leaves the device idle and released (every way out of the program).
    virtual void Close() = 0;
};

// A non-blocking byte link to a device: a connected datagram socket (one Write is one
// datagram, one Read one datagram) or a serial line (a byte stream).
class ByteLink {
  public:
    virtual ~ByteLink() = default;
    // 0 when all of `bytes` went out (or were queued by the system), else an errno value
    // (EAGAIN: nothing was written, try again).
    virtual int Write(std::string_view bytes) = 0;
    // Appends what has arrived to `bytes`; 0 (nothing new is not an error) or an errno value.
    virtual int Read(std::string& bytes) = 0;
};

// The time the parts take to key at their speeds, in ms: a dot is 1200 / WpM ms, a character
// its elements with one dot between them and three after, a space four more.
std::int64_t CwLengthMs(const std::vector<CwPart>& parts);

}  // namespace kelp::platform
