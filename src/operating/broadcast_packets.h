#pragma once
// The broadcast packets built from the program's state: a QSO of the QSO list with its id and
// its frequency side-file line, the radio's read-out, a cluster spot.
#include <cstdint>
#include <string>
#include <string_view>

#include "link/broadcast_xml.h"
#include "platform/rig.h"
#include "ui/program.h"

namespace kelp::operating {

// One spot of the cluster, as its line told it.
struct SpotReport {
    std::string call;
    std::int64_t frequencyHz = 0;
    std::string spotter, comment;
    std::string mode;            // "CW", empty when the line does not tell
    int hour = -1, minute = -1;  // the spot's "HHMMZ"; -1: now
};

// `record` is the QSO list record, `frequency` its `.frq` line (Hz, or empty when not known:
// the band's lower edge is told then, as the exports do).
link::ContactPacket ContactOfQso(const Program& p, std::string_view record,
                                 std::string_view frequency, const std::string& id);
link::ContactDeletePacket DeleteOfQso(const Program& p, std::string_view record,
                                      const std::string& id);
link::RadioPacket RadioOfStatus(const Program& p, const platform::RigStatus& status);
link::SpotPacket SpotOfReport(const Program& p, const SpotReport& spot,
                              const platform::DateTime& now);

// The QSO's time as "YYYY-MM-DD HH:MM:00": the record's date and time, in the year of the
// contest's clock.
std::string QsoTimestamp(const Program& p, std::string_view record);

}  // namespace kelp::operating
