#pragma once
// The keyboard on the real terminal: curses input decoded into DOS key codes, kept in a small
// queue of bytes so an extended key's two bytes come out in order.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/linux/key_decoder.h"
#include "platform/linux/terminal.h"
#include "platform/platform.h"

namespace kelp::platform::linux_platform {

class LinuxKeyboard : public Keyboard {
  public:
    explicit LinuxKeyboard(Terminal& terminal) : terminal_(terminal) {}

    bool KeyWaiting() override;
    std::uint8_t ReadKey() override;
    bool WaitForKey(int ms) override;

    // Takes in every input event already there, noting when it came. The clock calls it when
    // input arrives during a wait.
    void Collect();

    // Called with the signal when the program is asked to stop (a stop signal, or the terminal
    // hung up). It is expected to end the program; while none is set, waiting goes on.
    void SetStopHook(std::function<void(int)> hook) { stopHook_ = std::move(hook); }

  private:
    void CheckStop();
    std::optional<InputEvent> HangUp(std::int64_t deadline);
    // Decodes keys until a byte is queued or `timeoutMs` passed (-1: no limit).
    void Fill(int timeoutMs);
    // One event from the terminal within the time (0: only what is already there).
    std::optional<InputEvent> NextEvent(int timeoutMs);

    Terminal& terminal_;
    void Push(const InputEvent& event);
    void Pop();

    std::deque<InputEvent> events_;     // read but not yet decoded
    std::deque<std::int64_t> arrived_;  // when each of them was read, in ms
    std::deque<std::uint8_t> bytes_;
    std::function<void(int)> stopHook_;
};

}  // namespace kelp::platform::linux_platform
