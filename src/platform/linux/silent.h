#pragma once
// Stand-ins while the machine offers no speaker or keying port: a speaker that stays silent and
// a port that cannot be opened (the keyer then works as with the port NONE).
#include "platform/platform.h"

namespace kelp::platform::linux_platform {

class SilentSpeaker : public Speaker {
  public:
    void ToneOn(int hz) override { (void)hz; }
    void ToneOff() override {}
};

class NoPort : public KeyingPort {
  public:
    bool Open(int cwPort, std::string& error) override {
        (void)cwPort;
        error = "no keying port";
        return false;
    }
    std::uint8_t Read() override { return 0; }
    void Write(std::uint8_t value) override { (void)value; }
    void Close() override {}
};

}  // namespace kelp::platform::linux_platform
