#pragma once
// QSOs and the four kinds of points of a set of logged QSOs, read from their award texts as
// the log line shows them: the summary's rows and the report's numbers are both counted so.
#include <array>
#include <string>

#include "export/export_log.h"

namespace kelp::exports {

struct PointTally {
    long long qsos = 0;
    long long dupes = 0;
    std::array<long long, 4> points{};  // QSO, QRA, zone, oblast
    void Add(const ExportQso& q) {
        ++qsos;
        const std::string& qso = q.points[0];
        const std::size_t digit = qso.find_first_of("0123456789");
        if (digit != std::string::npos) points[0] += std::stoi(qso.substr(digit));
        if (qso.find('-') != std::string::npos) ++dupes;
        if (Awarded(q, 1)) points[1] += 10;
        if (Awarded(q, 2)) points[2] += 50;
        if (Awarded(q, 3)) points[3] += 50;
    }
    long long Score() const { return points[0] + points[1] + points[2] + points[3]; }
    // Whether the QSO won award `kind` (1 QRA, 2 zone, 3 oblast).
    static bool Awarded(const ExportQso& q, int kind) {
        return q.points[kind].find_first_not_of(' ') != std::string::npos;
    }
};

}  // namespace kelp::exports
