#pragma once
// The radio through the rig library: one worker thread owns the library's handle and takes the
// steps of a RigLink; the program's calls only exchange the link's requests and status with it
// under a mutex, so no library call (each may take up to 1.5 s) ever holds up a key, the clock
// or a Morse edge.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "link/rig_link.h"
#include "platform/rig.h"

namespace kelp::platform::linux_platform {

using link::kRigRequestTimeoutMs;
using link::RigAction;
using link::RigLink;
using link::RigStep;
namespace rig_error = link::rig_error;

class HamlibRig : public Rig {
  public:
    HamlibRig();
    ~HamlibRig() override;
    HamlibRig(const HamlibRig&) = delete;
    HamlibRig& operator=(const HamlibRig&) = delete;

    void Start(const RigSettings& settings) override;
    RigStatus Status() override;
    void SetFrequency(std::int64_t hz) override;
    void SetPtt(bool on) override;
    void SendMorse(const std::string& text) override;
    void StopMorse() override;
    void SetKeyerSpeed(int wpm) override;
    void PollNow() override;

  private:
    void Work();

    RigSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    RigLink link_{250};
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace kelp::platform::linux_platform
