// Every line of the input through the QSO-line test and the replay of a loaded log.
#include "fuzz_support.h"
#include "log/load_log.h"
#include "platform/platform.h"
#include "rules/qso_line.h"
#include "scoring/analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelp::fuzz::FuzzProgram f;
    kelp::Program& p = f.program;
    kelp::scoring::BuildOblastTables(p);
    kelp::log::ReplayState state;
    kelp::fuzz::RunGuarded([&] {
        for (const std::string& line : kelp::platform::SplitLines(kelp::fuzz::AsText(data, size)))
            if (kelp::rules::IsQsoLine(line)) kelp::log::ReplayLine(p, line, state);
    });
    return 0;
}
