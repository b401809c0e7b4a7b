#pragma once
// The test radio: the real link schedule (RigLink) driven in virtual time against a scripted
// radio. The script says how the radio answers from a given virtual time on (up or refusing,
// slow, silent, answering with an error) and where the operator turns its dial; every step the
// link takes is recorded with its virtual time.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "link/rig_link.h"
#include "platform/platform.h"
#include "platform/rig.h"

namespace kelp::platform::fake {

using link::kRigRequestTimeoutMs;
using link::RigAction;
using link::RigLink;
using link::RigStep;
namespace rig_error = link::rig_error;

struct RigBehaviour {
    bool up = true;         // false: a connect is refused and an open link ends (EOF)
    bool silent = false;    // takes requests and never answers
    int replyMs = 2;        // time to answer a step
    int error = 0;          // every command (not the connect) answers this error (negative)
    bool modeKnown = true;  // false: asking for the mode answers "not available"
    bool pttKnown = true;   // false: a PTT command answers "invalid value", as rigctld without PTT
};

class FakeRig : public Rig {
  public:
    explicit FakeRig(Clock& clock) : clock_(clock) {}

    void Start(const RigSettings& settings) override;
    RigStatus Status() override;
    void SetFrequency(std::int64_t hz) override;
    void SetPtt(bool on) override;
    void PollNow() override;
    void SendMorse(const std::string& text) override;
    void StopMorse() override;
    void SetKeyerSpeed(int wpm) override;

    // From virtual time `ms` on (until the next change) the radio behaves so.
    void Behave(std::int64_t ms, const RigBehaviour& behaviour) { behaviour_[ms] = behaviour; }
    // At virtual time `ms` the operator turns the dial to `hz`, or switches the mode.
    void Tune(std::int64_t ms, std::int64_t hz) { dial_[ms] = hz; }
    void SwitchMode(std::int64_t ms, const std::string& mode) { modes_[ms] = mode; }
    std::int64_t FrequencyAt(std::int64_t ms) const;
    // The PTT state the radio was last set to.
    bool Transmitting() const { return transmitting_; }

    struct Command {
        std::int64_t ms;  // virtual time the step began
        // "open", "close", "f", "m", "F 7012300", "T 1", "T 0", "b CQ TEST", "stop", "KEYSPD 20"
        std::string text;
    };
    std::vector<Command> commands;
    bool started = false;
    RigSettings settings;

  private:
    static constexpr std::int64_t kFirst = std::numeric_limits<std::int64_t>::min();
    // Runs the link up to the current virtual time, each step at its own virtual time.
    void Service();
    void Begin(const RigAction& action);
    void Finish();
    const RigBehaviour& BehaviourAt(std::int64_t ms) const;

    Clock& clock_;
    RigLink link_{250};
    std::int64_t simMs_ = 0;
    bool busy_ = false;
    RigAction step_;
    std::int64_t doneMs_ = 0;
    int code_ = 0;
    std::map<std::int64_t, RigBehaviour> behaviour_{{kFirst, RigBehaviour{}}};
    std::map<std::int64_t, std::int64_t> dial_{{kFirst, 14025000}};
    std::map<std::int64_t, std::string> modes_{{kFirst, "CW"}};
    bool transmitting_ = false;
};

}  // namespace kelp::platform::fake
