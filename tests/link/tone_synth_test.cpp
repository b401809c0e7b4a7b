// The sidetone's samples: a 5 ms raised-cosine rise from the change's frame, the full sine at
// the set pitch between, the same fall after the stop, and silence after it.
#include "link/tone_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace kelp::link {
namespace {

constexpr int kRate = 48000, kAmplitude = 10000, kHz = 588;

std::vector<std::int16_t> Render(ToneSynth& synth, std::size_t frames) {
    std::vector<std::int16_t> out(frames);
    // In uneven pieces, as a sound thread writes them.
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t n = std::min<std::size_t>(97, frames - done);
        synth.Render(static_cast<std::int64_t>(done), std::span(out).subspan(done, n));
        done += n;
    }
    return out;
}

TEST(ToneSynthTest, RampsUpAndDownOverFiveMillisecondsAroundAFullSine) {
    ToneSynth synth(kRate, kAmplitude);
    const int ramp = synth.RampFrames();
    ASSERT_EQ(ramp, 240);
    synth.Change(1000, kHz);
    synth.Change(1000 + 4800, 0);  // a 100 ms element
    const auto out = Render(synth, 8000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(out[i], 0) << "silence before, frame " << i;
    // Every sample within the envelope that rises as a raised cosine and falls the same way.
    double phase = 0;
    for (int i = 1000; i < 1000 + 4800 + ramp; ++i) {
        const int k = std::min({i - 1000 + 1, ramp, 1000 + 4800 + ramp - i - 1});
        const double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * k / ramp);
        EXPECT_NEAR(out[i], kAmplitude * gain * std::sin(phase), 1.0) << "frame " << i;
        phase += 2 * std::numbers::pi * kHz / kRate;
    }
    for (int i = 1000 + 4800 + ramp; i < 8000; ++i) ASSERT_EQ(out[i], 0) << "silence after";
    EXPECT_TRUE(synth.Idle());
}

TEST(ToneSynthTest, AChangeAlreadyPastTakesEffectAtOnceAndAStopMidRampFallsFromThere) {
    ToneSynth synth(kRate, kAmplitude);
    synth.Change(-50, kHz);  // given for a frame already written
    synth.Change(100, 0);    // stopped before the rise is done
    const auto out = Render(synth, 400);
    EXPECT_NE(out[10], 0);
    // The fall starts from the height reached (100 frames up) and takes as long.
    for (int i = 201; i < 400; ++i) EXPECT_EQ(out[i], 0) << "frame " << i;
    EXPECT_NE(out[150], 0);
}

}  // namespace
}  // namespace kelp::link
