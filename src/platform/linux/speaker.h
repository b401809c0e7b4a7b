#pragma once
// The PC speaker on Linux: the kernel's pcspkr input device (EV_SND / SND_TONE) when there is
// one and it is writable, else KIOCSOUND on the console (the terminal when it is a virtual
// console, or /dev/console) when that is allowed, else silence.
#include <string>

#include "platform/platform.h"

namespace kelp::platform::linux_platform {

class LinuxSpeaker : public Speaker {
  public:
    LinuxSpeaker();
    ~LinuxSpeaker() override;
    LinuxSpeaker(const LinuxSpeaker&) = delete;
    LinuxSpeaker& operator=(const LinuxSpeaker&) = delete;

    void ToneOn(int hz) override;
    void ToneOff() override;

    // What sounds: "input device /dev/input/...", "console ...", or "none".
    const std::string& Description() const { return description_; }
    bool Sounds() const override { return kind_ != Kind::kNone; }

  private:
    enum class Kind { kNone, kInput, kConsole };
    bool OpenInputDevice();
    bool OpenConsole();
    void Sound(int hz);

    Kind kind_ = Kind::kNone;
    int fd_ = -1;
    bool ownFd_ = false;
    bool sounding_ = false;
    std::string description_ = "none";
};

}  // namespace kelp::platform::linux_platform
