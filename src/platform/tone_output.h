#pragma once
// Where the program's tones go: the sidetone, the beeps and the alarm, all through the one
// Speaker interface, to the sound card or to the PC speaker. The keying thread and
// the main thread both switch tones, so every call is serialised.
#include <mutex>

#include "platform/platform.h"

namespace kelp::platform {

class ToneOutput : public Speaker {
  public:
    ToneOutput(Clock& clock, Speaker& speaker) : clock_(clock), speaker_(speaker) {}
    // Tones go to `audio` from now on; null: to the speaker.
    void UseAudio(Audio* audio) { audio_ = audio; }

    void ToneOn(int hz) override;
    void ToneOff() override;
    // The sound card while it plays, else the PC speaker.
    bool Sounds() const override;

  private:
    Clock& clock_;
    Speaker& speaker_;
    Audio* audio_ = nullptr;
    std::mutex mutex_;
};

}  // namespace kelp::platform
