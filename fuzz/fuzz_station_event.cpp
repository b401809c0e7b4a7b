// Any text through the decoder of the station's events: refused with a reason or decoded, and
// what is decoded encodes back to the very same text.
#include <cstdlib>

#include "fuzz_support.h"
#include "link/station_event.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(kelp::fuzz::AsText(data, size));
    std::string reason;
    const auto event = kelp::link::DecodeQsoEvent(text, "R1AA", reason);
    if (event ? kelp::link::EncodeQsoEvent(*event) != text : reason.empty()) std::abort();
    return 0;
}
