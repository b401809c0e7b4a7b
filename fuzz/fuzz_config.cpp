// The input as KELP.ini, read as at start-up.
#include "fuzz_support.h"
#include "setup/config.h"

// The first byte picks an own zone from 0 to 8 (byte 50 gives 5) and also stays in the file's
// text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelp::fuzz::FuzzProgram f;
    if (size > 0) f.program.setup.OwnZone = static_cast<std::uint8_t>(data[0] % 9);
    f.fake.WriteFile("KELP.ini", kelp::fuzz::AsText(data, size));
    kelp::fuzz::RunGuarded([&] { kelp::setup::ReadConfiguration(f.program); });
    return 0;
}
