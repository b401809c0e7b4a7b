// The input as the log of the own call: the header read-back at start-up.
#include "fuzz_support.h"
#include "log/open_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelp::fuzz::FuzzProgram f;
    f.program.setup.OwnCall = "UA3DX";
    f.fake.WriteFile("UA3DX.log", kelp::fuzz::AsText(data, size));
    kelp::fuzz::RunGuarded([&] { kelp::log::LookUpLog(f.program); });
    return 0;
}
