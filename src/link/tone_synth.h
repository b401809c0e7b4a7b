#pragma once
// The samples of the sidetone and the beeps: a sine whose starts and stops are 5 ms
// raised-cosine ramps, so the tone has no clicks. Changes are placed at sample frames; a ramp
// starts at its change's frame, so the tone is at half amplitude 2.5 ms after each change and
// lasts, between those half-amplitude points, exactly as long as the key was down.
#include <cstdint>
#include <deque>
#include <span>

namespace kelp::link {

class ToneSynth {
  public:
    // `amplitude` is the peak sample value (0..32767).
    ToneSynth(int rate, int amplitude);

    // From frame `frame` on, `hz` (0: silence). Changes come in frame order; one placed
    // before the previous one is moved to it.
    void Change(std::int64_t frame, int hz);
    // Fills `out` with the frames from `first` on; changes before `first` take effect at once.
    void Render(std::int64_t first, std::span<std::int16_t> out);
    // True when silent with nothing pending (the output may be re-timed freely).
    bool Idle() const { return changes_.empty() && target_ == 0 && ramp_ == 0; }
    int RampFrames() const { return rampFrames_; }

  private:
    struct Pending {
        std::int64_t frame;
        int hz;
    };
    int rate_;
    int amplitude_;
    int rampFrames_;
    std::deque<Pending> changes_;
    int hz_ = 0;
    int target_ = 0;  // 1 while the tone should sound
    int ramp_ = 0;    // 0..rampFrames_: position on the ramp
    double phase_ = 0;
};

}  // namespace kelp::link
