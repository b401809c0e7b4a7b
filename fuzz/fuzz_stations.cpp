// The input as Stns.dta, read as at start-up.
#include "fuzz_support.h"
#include "scoring/stations.h"

// One byte serves twice: modulo 9 as the own zone, and unchanged as the file's first character.
// Empty input leaves the zone alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelp::fuzz::FuzzProgram f;
    if (size > 0) f.program.setup.OwnZone = static_cast<std::uint8_t>(data[0] % 9);
    f.fake.WriteFile("Stns.dta", kelp::fuzz::AsText(data, size));
    kelp::fuzz::RunGuarded([&] { kelp::scoring::LoadStations(f.program); });
    return 0;
}
