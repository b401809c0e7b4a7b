// The input as Options.ini: every section and key parsed, every problem named.
#include "fuzz_support.h"
#include "link/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kelp::link::Options options = kelp::link::ParseOptions(kelp::fuzz::AsText(data, size));
    // A problem names the file and a line of it.
    for (const std::string& problem : options.problems)
        if (problem.rfind(kelp::link::kOptionsFile, 0) != 0) __builtin_trap();
    return 0;
}
