#include "platform/linux/audio.h"

#include <time.h>

#include <algorithm>
#include <array>

#include "link/tone_synth.h"
#include "platform/linux/realtime.h"

namespace kelp::platform::linux_platform {

namespace {

constexpr unsigned kDeviceLatencyUs = 10000;
constexpr int kPriority = 9;                               // just below the keying thread
constexpr std::int64_t kGiveUpFrames = LinuxAudio::kRate;  // one second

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

// The library's own messages would land on the terminal the program draws on; the reason a
// device cannot be used is returned instead.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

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
    snd_lib_error_set_handler(IgnoreAlsaMessage);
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
    if (lost_) return;
    std::lock_guard lock(mutex_);
    changes_.push_back({atUs, hz});
}

// Writes `us` of silence straight to the device: the lead it plays from.
void LinuxAudio::Prefill(std::int64_t us) {
    std::array<std::int16_t, kPeriodFrames> silence{};
    for (std::int64_t left = FramesOf(us); left > 0; left -= kPeriodFrames) {
        const auto n = static_cast<snd_pcm_uframes_t>(std::min<std::int64_t>(left, kPeriodFrames));
        if (snd_pcm_writei(pcm_, silence.data(), n) < 0) return;
    }
}

void LinuxAudio::Run(int volume) {
    MakeThisThreadRealTime(kPriority);
    link::ToneSynth synth(kRate, std::clamp(volume, 0, 100) * 32767 / 100);
    std::array<std::int16_t, kPeriodFrames> buffer{};
    // Frame n of the stream stands for the instant originUs + n / kRate. It is written kAheadUs
    // before that instant, behind kAheadUs of silence, so it also plays at that instant.
    std::int64_t written = 0;
    std::int64_t originUs = clock_.MonotonicUs() + kAheadUs;
    Prefill(kAheadUs);
    std::deque<Change> taken;
    while (!stop_) {
        {
            std::lock_guard lock(mutex_);
            taken.swap(changes_);
        }
        for (const auto& c : taken) synth.Change(FramesOf(c.atUs + kLatencyUs - originUs), c.hz);
        taken.clear();
        std::int64_t due = FramesOf(clock_.MonotonicUs() + kAheadUs - originUs);
        if (due - written > kGiveUpFrames) {
            // Far behind (the program was stopped): the frames missed are dropped; the changes
            // in them take effect at once. A shorter hold-up is caught up frame by frame; on a
            // sound card it ran the device dry, which starts the stream again below.
            written = due;
        } else if (synth.Idle()) {
            // In silence the stream is re-timed freely: to the clock after a pause of the
            // thread, and to the device's own clock (which drifts from the system's) where the
            // device tells how much it holds.
            if (due - written > 2 * kPeriodFrames) {
                originUs += UsOf(due - written);
                due = written;
            }
            snd_pcm_sframes_t held = 0;
            if (snd_pcm_delay(pcm_, &held) == 0 && held > 0) {
                const std::int64_t wanted = FramesOf(kAheadUs);
                if (held < wanted - kPeriodFrames) originUs -= UsOf(kPeriodFrames);
                if (held > wanted + kPeriodFrames) originUs += UsOf(kPeriodFrames);
                due = FramesOf(clock_.MonotonicUs() + kAheadUs - originUs);
            }
        }
        if (due - written < kPeriodFrames) {
            SleepUntil(originUs + UsOf(written + kPeriodFrames) - kAheadUs);
            continue;
        }
        synth.Render(written, buffer);
        written += kPeriodFrames;
        const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, buffer.data(), buffer.size());
        if (n >= 0) continue;
        // An underrun (or a suspend): start again behind a fresh lead of silence.
        if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) {
            lost_ = true;
            break;
        }
        Prefill(kAheadUs);
        originUs = clock_.MonotonicUs() + kAheadUs - UsOf(written);
    }
}

}  // namespace kelp::platform::linux_platform
