#pragma once
// The keying port on Linux. COM1..COM4 are /dev/ttyS0../dev/ttyS3 and LPT1, LPT2 are
// /dev/parport0, /dev/parport1; KELP_COM1..KELP_COM4, KELP_LPT1 and KELP_LPT2 name another
// device. Serial: bit 0 of the control byte drives DTR (the key), bit 1 RTS (PTT), each change
// through TIOCMBIS / TIOCMBIC. Parallel: ppdev, the control register read with PPRCONTROL and
// written with PPWCONTROL. Closing (and a crash) drops the lines to idle.
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace kelp::platform::linux_platform {

// The device of a port choice 1..6 (COM1..COM4, LPT1, LPT2): the environment variable when it
// is set and not empty, else the usual name; "" for any other choice.
std::string KeyingDevice(int cwPort);

// The modem lines to raise and to drop (TIOCM_DTR / TIOCM_RTS masks) when the control byte
// goes from `before` to `after`.
struct ModemChange {
    int raise = 0;
    int drop = 0;
};
ModemChange SerialLineChange(std::uint8_t before, std::uint8_t after);

class LinuxKeyingPort : public KeyingPort {
  public:
    LinuxKeyingPort() = default;
    ~LinuxKeyingPort() override;
    LinuxKeyingPort(const LinuxKeyingPort&) = delete;
    LinuxKeyingPort& operator=(const LinuxKeyingPort&) = delete;

    bool Open(int cwPort, std::string& error) override;
    std::uint8_t Read() override;
    void Write(std::uint8_t value) override;
    void Close() override;

  private:
    int fd_ = -1;
    bool parallel_ = false;
    std::uint8_t value_ = 0;  // the control byte as last written (serial) or read (parallel)
    std::uint8_t idle_ = 0;   // what Close writes back
};

// Drops the line of the open port from a crash signal handler (async-signal-safe).
void ReleaseKeyingPortFromSignal();

}  // namespace kelp::platform::linux_platform
