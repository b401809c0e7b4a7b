#include "platform/linux/audio.h"

#include <time.h>

#include <algorithm>
#include <array>

#include "platform/linux/realtime.h"
#include "platform/tone_synth.h"

namespace kelp::platform::linux_platform {

namespace {

constexpr unsigned kDeviceLatencyUs = 10000;
constexpr int kPriority = 9;  // just below the keying thread

void SleepUntil(std::int64_t us) {
    timespec until{};
    until.tv_sec = static_cast<time_t>(us / 1000000);
    until.tv_nsec = static_cast<long>(us % 1000000) * 1000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// Frames, microseconds, at kRate.
std::int64_t FramesOf(std::int64_t us) {
    return us * LinuxAudio::kRate / 1000000;
}
std::int64_t UsOf(std::int64_t frames) {
    return frames * 1000000 / LinuxAudio::kRate;
}

}  // namespace

LinuxAudio::~LinuxAudio() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (pcm_) {
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }
}

bool LinuxAudio::Open(const std::string& device, int volume, std::string& error) {
    if (pcm_) return true;
    int result = snd_pcm_open(&pcm_, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (result < 0) {
        pcm_ = nullptr;
        error = "sound device " + device + ": " + snd_strerror(result);
        return false;
    }
    result = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate,
                                1, kDeviceLatencyUs);
    if (result < 0) {
        error = "sound device " + device + ": " + snd_strerror(result);
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
        return false;
    }
    thread_ = ThreadWithoutSignals([this, volume] { Run(volume); });
    return true;
}

void LinuxAudio::SetTone(std::int64_t atUs, int hz) {
    std::lock_guard lock(mutex_);
    changes_.push_back({atUs, hz});
}

void LinuxAudio::Run(int volume) {
    MakeThisThreadRealTime(kPriority);
    ToneSynth synth(kRate, std::clamp(volume, 0, 100) * 32767 / 100);
    std::array<std::int16_t, kPeriodFrames> buffer{};
    // Frame n of the stream stands for the instant originUs + n / kRate; it is written
    // kAheadUs before that instant.
    std::int64_t written = 0;
    std::int64_t originUs = clock_.MonotonicUs() + kAheadUs;
    std::deque<Change> taken;
    while (!stop_) {
        {
            std::lock_guard lock(mutex_);
            taken.swap(changes_);
        }
        for (const auto& c : taken) synth.Change(FramesOf(c.atUs + kLatencyUs - originUs), c.hz);
        taken.clear();
        const std::int64_t now = clock_.MonotonicUs();
        std::int64_t due = FramesOf(now + kAheadUs - originUs);
        // Far behind (the device blocked, the thread was held up): drop the backlog; in
        // silence, re-time the stream to the clock, which also absorbs the device's drift.
        if (due - written > 4 * kPeriodFrames ||
            (synth.Idle() && due - written > 2 * kPeriodFrames)) {
            originUs += UsOf(due - written);
            due = written;
        }
        if (due - written < kPeriodFrames) {
            SleepUntil(originUs + UsOf(written + kPeriodFrames) - kAheadUs);
            continue;
        }
        synth.Render(written, buffer);
        snd_pcm_sframes_t n = snd_pcm_writei(pcm_, buffer.data(), buffer.size());
        if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
        if (n < 0) break;
        written += kPeriodFrames;
    }
}

}  // namespace kelp::platform::linux_platform
