#pragma once
// Keying through a serial keyer of the Winkeyer family (1200 baud, 8 data bits, 2 stop bits).
//
// Start: null commands, an echo test (00 04 55 answered by 55, tried twice), host open (00 02,
// answered by the firmware version), then the settings: mode (serial echo, no paddle watchdog),
// speed, weight, PTT lead-in and tail, pin use (PTT, sidetone, key output) and sidetone pitch.
// Every way out sends host close (00 03).
//
// Text goes into the keyer's buffer only while it is not in XOFF and with at most
// kMaxOutstanding characters written but not yet echoed back as keyed. The operator's speed is
// the immediate speed (02); parts at another speed are wrapped in buffered speed changes (1C n
// ... 1E). PTT held between messages is the buffered PTT command (18 01 / 18 00). Abort is
// clear-buffer (0A). Status bytes report BUSY (1 -> 0 ends a message), XOFF and BREAKIN (the
// operator touched the paddle: the device drops its buffer and reports the break-in).
#include <cstdint>
#include <deque>
#include <string>

#include "platform/cw_device.h"
#include "platform/platform.h"

namespace kelp::link {

using platform::ByteLink;
using platform::Clock;
using platform::CwDevice;
using platform::CwLengthMs;
using platform::CwPart;
using platform::CwStatus;

struct WinkeyerSettings {
    std::string device = "/dev/ttyUSB0";  // named in the start-up messages
    int wpm = 20;
    int weight = 50;  // 10..90
    int pttDelayMs = 25;
    bool sidetone = true;
    int pitch = 588;  // Hz
};

class WinkeyerKeyer : public CwDevice {
  public:
    static constexpr int kMaxOutstanding = 16;
    static constexpr std::int64_t kGraceUs = 2'000'000;
    static constexpr int kEchoWaitMs = 500;
    static constexpr int kOpenWaitMs = 3000;

    WinkeyerKeyer(ByteLink& link, Clock& clock, WinkeyerSettings settings);

    std::string_view Name() const override { return "Winkeyer"; }
    bool Open(std::string& error, std::string& note) override;
    void Send(const std::vector<CwPart>& parts) override;
    void SetSpeed(int wpm) override;
    void SetPttDelay(int ms) override;
    void HoldPtt(bool on) override;
    void Abort() override;
    CwStatus Poll() override;
    void Close() override;

    int Version() const { return version_; }

  private:
    // One byte for the keyer's buffer; `text` bytes are counted until their echo.
    struct Item {
        std::uint8_t byte;
        bool text;
    };
    void Command(std::string_view bytes);
    void Queue(std::uint8_t byte, bool text = false);
    bool WaitForByte(std::uint8_t& byte, int ms);
    void TakeByte(std::uint8_t byte);
    void Feed();
    void Drop();
    void Lost();
    bool Busy() const;

    ByteLink& link_;
    Clock& clock_;
    WinkeyerSettings settings_;
    bool open_ = false;
    int version_ = 0;
    int wpm_;
    int pttDelayMs_;
    std::deque<Item> queue_;
    int outstanding_ = 0;  // text written and not echoed yet
    bool keyerBusy_ = false;
    bool xoff_ = false;
    bool pttHeld_ = false;
    bool breakIn_ = false;
    bool answering_ = true;
    int messages_ = 0;  // handed over and not yet done
    int done_ = 0;
    std::int64_t expectedEndUs_ = 0;
    std::string input_;
};

}  // namespace kelp::link
