#include "operating/quit.h"

#include "export/export_files.h"
#include "log/log_file.h"
#include "setup/config.h"

namespace kelp::operating {

void ConfirmQuit(Program& p) {
    setup::ConfirmQuit(p, [](Program& q) {
        // Scored with the tables of the run, the exceptions it learned included, so the claimed
        // score is the score table's.
        exports::ScoringTables tables;
        tables.points = q.scoring.QsoPoints;
        tables.exceptions = q.scoring.CallExceptions;
        return exports::ExportAtQuit(q.files(), log::LogFileName(q), q.clock().Now(), tables);
    });
}

}  // namespace kelp::operating
