#pragma once
// The radio's CAT link: the program learns the frequency and mode the radio is on, tunes it and
// keys its PTT. Every call returns at once; the link to the radio runs elsewhere (a worker
// thread on Linux, virtual time in the tests), and the program reads the newest status each
// time it looks.
#include <cstdint>
#include <string>

namespace kelp::platform {

struct RigSettings {
    int model = 2;                        // the rig library's model number; 2 is NET rigctl
    std::string port = "localhost:4532";  // a device such as /dev/ttyUSB0, or host:port
    int speed = 0;                        // serial baud; 0 keeps the model's default
    int pollMs = 250;                     // time between two read-outs of frequency and mode
};

struct RigStatus {
    bool online = false;
    std::int64_t frequencyHz = 0;  // the last frequency read; 0 before the first
    std::string mode;              // the rig library's name of the last mode read ("CW", "USB")
    std::uint32_t polls = 0;       // read-outs completed since the start
    bool modeAvailable = true;     // false when the radio cannot tell its mode
    bool pttAvailable = true;      // false when the radio refused a PTT command as unsupported
    std::string error;             // what went wrong last, in the program's words; empty if none
};

class Rig {
  public:
    virtual ~Rig() = default;
    // Starts the link; it connects, reads the radio out every pollMs and reconnects after a
    // loss, until the object is destroyed.
    virtual void Start(const RigSettings& settings) = 0;
    virtual RigStatus Status() = 0;
    // Tunes the radio, then reads it out at once. Ignored while offline.
    virtual void SetFrequency(std::int64_t hz) = 0;
    // Keys (true) or releases the radio's transmitter. Requests are sent in order.
    virtual void SetPtt(bool on) = 0;
    // Reads the radio out as soon as the link is free.
    virtual void PollNow() = 0;
    // The radio's own keyer: keys `text` at the speed last set; stop drops what it has not
    // keyed yet. Ignored while offline, and by radios without a keyer.
    virtual void SendMorse(const std::string& text) = 0;
    virtual void StopMorse() = 0;
    virtual void SetKeyerSpeed(int wpm) = 0;
};

// The program's text for an error number of the rig library (0 or negative).
std::string RigErrorText(int code);

}  // namespace kelp::platform
