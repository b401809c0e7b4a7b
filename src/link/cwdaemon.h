#pragma once
// Keying through a cwdaemon on the network (UDP, one request per datagram). Every message is
// sent as datagrams: the speed (<ESC>2) before each part keyed at another speed, then the
// text; the last part is preceded by a reply request (<ESC>h and a tag), and the daemon's
// "h<tag>" reply, sent when the text has been keyed, marks the message done. The daemon raises
// PTT itself around the text after its PTT delay (<ESC>d); <ESC>a1 / <ESC>a0 hold it between
// messages; <ESC>4 aborts. A message not answered within its length + 2 s, or a refused
// datagram (nothing listens on the port), marks the daemon not answering.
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

struct CwdaemonSettings {
    std::string address = "127.0.0.1:6789";  // shown in the start-up note
    int pttDelayMs = 25;
    int weight = 50;  // 10..90, 50 the standard ratio
    bool sidetone = true;
    int pitch = 588;  // Hz
};

class CwdaemonKeyer : public CwDevice {
  public:
    // How long after its computed end a message may go unanswered.
    static constexpr std::int64_t kGraceUs = 2'000'000;

    CwdaemonKeyer(ByteLink& link, Clock& clock, CwdaemonSettings settings);

    std::string_view Name() const override { return "cwdaemon"; }
    bool Open(std::string& error, std::string& note) override;
    void Send(const std::vector<CwPart>& parts) override;
    void SetSpeed(int wpm) override;
    void SetPttDelay(int ms) override;
    void HoldPtt(bool on) override;
    void Abort() override;
    CwStatus Poll() override;
    void Close() override;

  private:
    struct Pending {
        std::string tag;
        std::int64_t deadlineUs;
    };
    void Request(std::string_view datagram);
    void Escape(char code, std::string_view value = {});
    void SpeedRequest(int wpm);
    void Lost();
    void Finished();
    void TakeReply(std::string_view line);

    ByteLink& link_;
    Clock& clock_;
    CwdaemonSettings settings_;
    bool open_ = false;  // before Open nothing is sent
    int wpm_ = 0;        // the speed last requested (0: none yet)
    int pttDelayMs_;
    unsigned sequence_ = 0;
    std::deque<Pending> pending_;
    std::int64_t expectedEndUs_ = 0;  // when what was handed over should have been keyed
    bool pttHeld_ = false;
    bool releaseWhenIdle_ = false;
    bool answering_ = true;
    int done_ = 0;
    std::string input_;
};

}  // namespace kelp::link
