#include "platform/tone_output.h"

namespace kelp::platform {

void ToneOutput::ToneOn(int hz) {
    std::lock_guard lock(mutex_);
    if (audio_) {
        audio_->SetTone(clock_.MonotonicUs(), hz);
    } else {
        speaker_.ToneOn(hz);
    }
}

void ToneOutput::ToneOff() {
    std::lock_guard lock(mutex_);
    if (audio_) {
        audio_->SetTone(clock_.MonotonicUs(), 0);
    } else {
        speaker_.ToneOff();
    }
}

}  // namespace kelp::platform
