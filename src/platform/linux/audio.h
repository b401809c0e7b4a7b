#pragma once
// The sound card through ALSA: one thread writes a mono 16-bit stream, a few milliseconds
// ahead of the clock, and places every tone change a fixed latency after its instant, so the
// tone starts kLatencyUs after the key goes down and lasts exactly as long. The stream is
// paced by the monotonic clock, so a device that takes any amount at once (a file or null
// plugin) gets it in real time too; in silence it is re-timed to the device's own clock.
#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace kelp::platform::linux_platform {

class LinuxAudio : public Audio {
  public:
    explicit LinuxAudio(Clock& clock) : clock_(clock) {}
    ~LinuxAudio() override;
    LinuxAudio(const LinuxAudio&) = delete;
    LinuxAudio& operator=(const LinuxAudio&) = delete;

    // Opens the ALSA device (for example "default") and starts the thread; false with the
    // reason when the device cannot be used. `volume` is 0..100 percent of full scale.
    bool Open(const std::string& device, int volume, std::string& error);
    void SetTone(std::int64_t atUs, int hz) override;
    bool Lost() const override { return lost_; }

    static constexpr int kRate = 48000;
    static constexpr int kPeriodFrames = 96;  // 2 ms
    // Frames are written this far ahead of the instant they stand for.
    static constexpr std::int64_t kAheadUs = 6000;
    // A change sounds this long after its instant: the lead plus one period of margin.
    static constexpr std::int64_t kLatencyUs = 8000;

  private:
    struct Change {
        std::int64_t atUs;
        int hz;
    };
    void Run(int volume);
    void Prefill(std::int64_t us);

    Clock& clock_;
    snd_pcm_t* pcm_ = nullptr;
    std::mutex mutex_;
    std::deque<Change> changes_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> lost_{false};  // the device failed beyond recovery
    std::thread thread_;
};

}  // namespace kelp::platform::linux_platform
