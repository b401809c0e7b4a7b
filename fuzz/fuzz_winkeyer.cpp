// The input as the bytes a serial keyer sends back (status bytes, echoes, anything) while a
// message is keyed: the keyer opens against a scripted handshake, then every byte of the
// input arrives, a few at a time, between polls; the first byte picks how many at a time.
#include <string>

#include "fuzz_support.h"
#include "link/winkeyer.h"
#include "platform/fake/fake_platform.h"

namespace {

// Answers the echo test and host open; after that, hands out what the test queues.
class ScriptedLink : public kelp::platform::ByteLink {
  public:
    int Write(std::string_view bytes) override {
        if (bytes.find(std::string_view("\x00\x04\x55", 3)) != std::string_view::npos)
            pending += '\x55';
        if (bytes.find(std::string_view("\x00\x02", 2)) != std::string_view::npos)
            pending += '\x17';
        return 0;
    }
    int Read(std::string& bytes) override {
        bytes += pending;
        pending.clear();
        return 0;
    }
    std::string pending;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    kelp::platform::fake::VirtualClock clock;
    ScriptedLink link;
    kelp::link::WinkeyerKeyer keyer(link, clock, {});
    std::string error, note;
    if (!keyer.Open(error, note)) __builtin_trap();
    keyer.Send({{20, "CQ TEST UA3DX"}, {26, "5NN"}});
    const std::size_t step = 1 + data[0] % 8;
    for (std::size_t at = 1; at < size; at += step) {
        link.pending.append(reinterpret_cast<const char*>(data + at), std::min(step, size - at));
        keyer.Poll();
        clock.AdvanceMs(10);
        if (data[at] == 0xAB) keyer.Send({{24, "TU"}});
        if (data[at] == 0xAC) keyer.Abort();
    }
    keyer.Close();
    return 0;
}
