/*
 * Keeps a queue of pitch changes and renders a sine from it, one frame at a time. Each frame first
 * applies the changes that are due, then moves the ramp one step towards sound or silence.
 */
#include "link/tone_synth.h"

#include <cmath>
#include <numbers>

namespace kelp::link {

namespace {

constexpr int kRampMs = 5;

}  // namespace

// At 48000 frames a second the ramp is 48000 * 5 / 1000 = 240 frames.
ToneSynth::ToneSynth(int rate, int amplitude)
    : rate_(rate), amplitude_(amplitude), rampFrames_(rate * kRampMs / 1000) {}

void ToneSynth::Change(std::int64_t frame, int hz) {
    if (!changes_.empty() && frame < changes_.back().frame) frame = changes_.back().frame;
    changes_.push_back({frame, hz});
}

void ToneSynth::Render(std::int64_t first, std::span<std::int16_t> out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int64_t frame = first + static_cast<std::int64_t>(i);
        while (!changes_.empty() && changes_.front().frame <= frame) {
            const int hz = changes_.front().hz;
            changes_.pop_front();
            target_ = hz > 0 ? 1 : 0;
            // Silence leaves hz_ alone, so the fade-out keeps its pitch.
            if (hz > 0) {
                // The phase restarts only from silence; resetting it in mid-tone would make a jump
                // in the wave.
                if (ramp_ == 0) phase_ = 0;
                hz_ = hz;
            }
        }
        if (target_ == 1 && ramp_ < rampFrames_) ++ramp_;
        if (target_ == 0 && ramp_ > 0) --ramp_;
        if (ramp_ == 0) {
            out[i] = 0;
            continue;
        }
        const double gain =
            0.5 - 0.5 * std::cos(std::numbers::pi * ramp_ / static_cast<double>(rampFrames_));
        out[i] = static_cast<std::int16_t>(std::lround(amplitude_ * gain * std::sin(phase_)));
        phase_ += 2 * std::numbers::pi * hz_ / rate_;
        if (phase_ > 2 * std::numbers::pi) phase_ -= 2 * std::numbers::pi;
    }
}

}  // namespace kelp::link
