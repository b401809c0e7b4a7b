#include "platform/tone_output.h"

namespace kelp::platform {

// A sound card that stopped playing hands the tones back to the PC speaker, so the alarm
// beeps and the sidetone are never lost with it.

void ToneOutput::ToneOn(int hz) {
    std::lock_guard lock(mutex_);
    if (audio_ != nullptr && !audio_->Lost()) {
        audio_->SetTone(clock_.MonotonicUs(), hz);
    } else {
        speaker_.ToneOn(hz);
    }
}

void ToneOutput::ToneOff() {
    std::lock_guard lock(mutex_);
    if (audio_ != nullptr && !audio_->Lost()) {
        audio_->SetTone(clock_.MonotonicUs(), 0);
    } else {
        speaker_.ToneOff();
    }
}

bool ToneOutput::Sounds() const {
    return (audio_ != nullptr && !audio_->Lost()) || speaker_.Sounds();
}

}  // namespace kelp::platform
