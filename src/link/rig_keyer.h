#pragma once
// Keying through the radio's own keyer over its CAT link. The radio says nothing when it has
// keyed a text, so "done" comes from the computed length: each part is handed to the radio
// with its speed (the keyer-speed level) when the part before it should have ended, and the
// message is done when its last part should have. Abort stops the radio's keyer. PTT is the
// radio's own (its break-in keys the transmitter around the text).
#include <cstdint>
#include <deque>
#include <string>

#include "platform/cw_device.h"
#include "platform/platform.h"
#include "platform/rig.h"

namespace kelp::link {

using platform::Clock;
using platform::CwDevice;
using platform::CwLengthMs;
using platform::CwPart;
using platform::CwStatus;
using platform::Rig;
using platform::RigStatus;

class RigKeyer : public CwDevice {
  public:
    RigKeyer(Rig& rig, Clock& clock) : rig_(rig), clock_(clock) {}

    std::string_view Name() const override { return "Rig CW"; }
    bool Open(std::string& error, std::string& note) override;
    void Send(const std::vector<CwPart>& parts) override;
    void SetSpeed(int wpm) override { wpm_ = wpm; }
    void SetPttDelay(int ms) override { pttDelayMs_ = ms; }
    void HoldPtt(bool /*on*/) override {}
    void Abort() override;
    CwStatus Poll() override;
    void Close() override;

  private:
    struct Part {
        CwPart part;
        bool first;  // the first of its message: the radio's PTT delay comes before it
        bool last;   // the last of its message: done when it ends
    };
    void StartNext();

    Rig& rig_;
    Clock& clock_;
    int wpm_ = 20;
    int pttDelayMs_ = 25;
    int keyerWpm_ = 0;  // the speed last set on the radio
    std::deque<Part> queue_;
    bool keying_ = false;  // the front part is with the radio
    std::int64_t endUs_ = 0;
    int done_ = 0;
};

}  // namespace kelp::link
