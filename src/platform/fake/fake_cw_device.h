#pragma once
// The test outboard keyer: records what the keyer hands it (messages, speed, PTT delay, PTT
// hold, abort) at virtual times and reports each message done when its computed length (or a
// length the test sets) has passed in virtual time.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/cw_device.h"
#include "platform/platform.h"

namespace kelp::platform::fake {

class RecordingCwDevice : public CwDevice {
  public:
    explicit RecordingCwDevice(Clock& clock) : clock_(clock) {}

    struct Event {
        std::int64_t us;
        std::string what;  // "send", "speed", "delay", "hold", "release", "abort", "open", "close"
        std::vector<CwPart> parts;  // for "send"
        int value = 0;              // for "speed" and "delay"
    };

    std::string_view Name() const override { return name; }
    bool Open(std::string& error, std::string& note) override;
    void Send(const std::vector<CwPart>& parts) override;
    void SetSpeed(int wpm) override { Record("speed", wpm); }
    void SetPttDelay(int ms) override { Record("delay", ms); }
    void HoldPtt(bool on) override;
    void Abort() override;
    CwStatus Poll() override;
    void Close() override { Record("close"); }

    // The events of one kind, in order.
    std::vector<Event> Of(const std::string& what) const;
    // Every text handed over, parts joined, one entry per message.
    std::vector<std::string> Texts() const;

    std::string name = "cwdaemon";
    bool openFails = false;
    std::string openError = "cwdaemon at 127.0.0.1:6789 does not answer";
    std::string openNote;  // empty: the name and " ready"
    // >= 0: every message takes this long instead of its computed length.
    std::int64_t messageMs = -1;
    // Messages are never reported done and the device reports itself not answering after
    // the given time (ms after the send).
    bool neverAnswers = false;
    std::int64_t giveUpMs = 2000;
    // A paddle break-in reported at this virtual time (ms), -1 for none.
    std::int64_t breakInAtMs = -1;
    bool pttHeld = false;
    std::vector<Event> events;

  private:
    void Record(const std::string& what, int value = 0);

    Clock& clock_;
    std::deque<std::int64_t> doneAtUs_;
    std::int64_t lastEndUs_ = 0;
    bool answering_ = true;
};

}  // namespace kelp::platform::fake
