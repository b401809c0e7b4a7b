// The input as an edited row of the log editor, committed to a QSO list record.
#include "fuzz_support.h"
#include "log/commit_row.h"
#include "scoring/analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelp::fuzz::FuzzProgram f;
    kelp::Program& p = f.program;
    kelp::scoring::BuildOblastTables(p);
    p.log.QsoList = {"FEB.02 14  CW 12:01 UA3DX      2001  3005  12 10 50 3D",
                     "FEB.02 7   CW 12:02 DL1ABC     2002  599   0"};
    const std::size_t record = size > 0 ? data[0] % 3 + 1 : 1;
    kelp::fuzz::RunGuarded([&] {
        if (record <= p.log.QsoList.size())
            kelp::log::CommitRow(p, kelp::fuzz::AsText(data, size), record);
    });
    return 0;
}
