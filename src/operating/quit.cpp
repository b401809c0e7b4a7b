#include "operating/quit.h"

#include "export/export_files.h"
#include "log/log_file.h"
#include "setup/config.h"

namespace kelp::operating {

void ConfirmQuit(Program& p) {
    setup::ConfirmQuit(p, [](Program& q) {
        // With the run's points row (the own zone as set up); the exceptions and what the
        // portable rule learned come from their files, as at the next start.
        return exports::ExportAtQuit(q.files(), log::LogFileName(q), q.clock().Now(),
                                     q.scoring.QsoPoints);
    });
}

}  // namespace kelp::operating
