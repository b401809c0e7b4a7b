#pragma once
// The schedule of a rig link, free of any device and of any clock: which step to take next
// (connect, read frequency and mode, tune, PTT, close), what a step's result does to the
// status, when a step took too long, and how long to wait before connecting again. The Linux
// worker thread and the test rig drive the same object, so the tests cover the real schedule.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/rig.h"

namespace kelp::link {

using platform::RigStatus;

// The longest a single step may take; a slower answer counts as a lost link.
inline constexpr std::int64_t kRigRequestTimeoutMs = 1500;

// Error numbers of the rig library that the link acts on (its values, negated in results).
namespace rig_error {
inline constexpr int kInvalid = 1, kNotImplemented = 4, kTimeout = 5, kIo = 6, kRejected = 9,
                     kNotAvailable = 11;
}

enum class RigStep {
    None,
    Open,
    Close,
    GetFrequency,
    GetMode,
    SetFrequency,
    SetPtt,
    SendMorse,
    StopMorse,
    SetKeyerSpeed
};

struct RigAction {
    RigStep step = RigStep::None;
    std::int64_t hz = 0;  // SetFrequency
    bool on = false;      // SetPtt
    std::string text;     // SendMorse
    int wpm = 0;          // SetKeyerSpeed
};

class RigLink {
  public:
    explicit RigLink(int pollMs);

    void RequestFrequency(std::int64_t hz);
    void RequestPtt(bool on);
    void RequestPoll();
    // The radio's keyer: texts and speeds in order; a stop drops what waits and goes first.
    void RequestMorse(const std::string& text);
    void RequestKeyerSpeed(int wpm);
    void RequestStopMorse();

    // The step to take at `nowMs`, or RigStep::None when nothing is due before WakeMs().
    // After a step, Done must be called before Next is called again.
    RigAction Next(std::int64_t nowMs);
    // When Next will have a step without a new request.
    std::int64_t WakeMs() const;
    // The result of the step Next gave: 0 or a negative error number; the value read for
    // GetFrequency and GetMode. A step that ended later than kRigRequestTimeoutMs after it
    // began counts as timed out whatever it returned.
    void Done(std::int64_t nowMs, int code, std::int64_t hz = 0, std::string_view mode = {});

    const RigStatus& Status() const { return status_; }

  private:
    enum class State { Offline, Online };
    void GoOffline(std::int64_t nowMs, int code);

    int pollMs_;
    State state_ = State::Offline;
    bool handleOpen_ = false;  // the device is open and must be closed on a loss
    bool pendingClose_ = false;
    int backoffStep_ = 0;
    std::int64_t nextOpenMs_ = 0;  // first connect at once
    std::int64_t nextPollMs_ = 0;
    bool modeDue_ = false;  // the frequency of this read-out is in, the mode is next
    bool pollAsked_ = false;
    bool tuneWanted_ = false;
    std::int64_t tuneHz_ = 0;
    std::deque<bool> ptt_;         // PTT requests in order
    std::deque<RigAction> morse_;  // keyer texts and speeds in order
    bool stopMorse_ = false;
    bool pttKeyed_ = false;  // the radio was last told to transmit
    RigAction current_;
    std::int64_t stepStartMs_ = 0;
    RigStatus status_;
};

}  // namespace kelp::link
