#pragma once
// The byte links to outboard keyers on Linux: a connected UDP socket (so that a refused
// datagram shows as ECONNREFUSED on the next call) and a raw serial line, both non-blocking.
#include <string>

#include "platform/cw_device.h"

namespace kelp::platform::linux_platform {

class UdpLink : public ByteLink {
  public:
    UdpLink() = default;
    ~UdpLink() override;
    UdpLink(const UdpLink&) = delete;
    UdpLink& operator=(const UdpLink&) = delete;

    // `address` is host:port (a numeric address or a name the resolver knows). `broadcast`
    // lets the address be a broadcast address (x.x.x.255) too.
    bool Open(const std::string& address, std::string& error, bool broadcast = false);
    int Write(std::string_view bytes) override;
    int Read(std::string& bytes) override;
    void Close();

  private:
    int fd_ = -1;
};

class SerialLink : public ByteLink {
  public:
    SerialLink() = default;
    ~SerialLink() override;
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Raw, `baud` 1200 or 9600, 8 data bits, no parity, 2 stop bits; DTR raised and RTS
    // dropped for keyers powered from the port (not every line has them: a failure is ignored).
    bool Open(const std::string& device, int baud, std::string& error);
    int Write(std::string_view bytes) override;
    int Read(std::string& bytes) override;
    // Lets what was written go out, then closes.
    void Close();
    // Bytes a crash handler writes to the line (the keyer's host close), up to 8; empty: none.
    void SetCrashBytes(std::string_view bytes);

  private:
    int Flush();
    int fd_ = -1;
    std::string pending_;
};

// Writes the crash bytes of the open serial keyer (async-signal-safe).
void ReleaseSerialKeyerFromSignal();

// Splits host:port; false when there is no port.
bool SplitAddress(const std::string& address, std::string& host, std::string& port);

}  // namespace kelp::platform::linux_platform
