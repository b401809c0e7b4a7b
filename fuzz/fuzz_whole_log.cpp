// The input as the log of an earlier run, opened and replayed as at start-up.
#include "fuzz_support.h"
#include "log/open_log.h"
#include "scoring/analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelp::fuzz::FuzzProgram f;
    kelp::Program& p = f.program;
    kelp::scoring::BuildOblastTables(p);
    p.setup.OwnCall = "UA3DX";
    p.setupScreens.LogExists = 1;
    f.fake.WriteFile("UA3DX.log", kelp::fuzz::AsText(data, size));
    kelp::fuzz::RunGuarded([&] { kelp::log::OpenLogForSession(p); });
    return 0;
}
