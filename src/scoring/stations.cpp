// The known stations: every call of Stns.dta becomes a worked-table record marked "*", so the
// partial-check list shows them before they are worked.
#include "scoring/stations.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "ui/keys.h"

namespace kelp::scoring {

namespace {

constexpr const char* kFileName = "Stns.dta";
constexpr std::size_t kLineLength = 255;
constexpr std::size_t kCallLength = 10;
constexpr std::size_t kKnownLimit = 5000;
constexpr std::uint64_t kRecordBytes = 24;
constexpr int kMessageLeft = 16, kMessageRight = 50, kMessageRow = 5;

// The record of a known call: the call padded (or cut) to 10, seven blanks, "*".
rules::WorkedRecord KnownRecord(std::string_view call) {
    rules::WorkedRecord record;
    record.fill(' ');
    std::copy_n(call.begin(), std::min(call.size(), kCallLength), record.begin());
    record.back() = '*';
    return record;
}

bool HasRoom(Program& p) {
    return p.scoring.WorkedTable.size() < kKnownLimit &&
           p.platform.memory.LargestFreeBlock() > kRecordBytes;
}

// Calls are separated by blanks only; an empty field or one that begins with a control
// character is no call.
void AddCallsOfLine(Program& p, std::string_view line) {
    line = line.substr(0, kLineLength);
    while (!line.empty()) {
        const std::size_t end = line.find(' ');
        const std::string_view field = line.substr(0, end);
        line = end == std::string_view::npos ? std::string_view{} : line.substr(end + 1);
        if (field.empty() || static_cast<unsigned char>(field[0]) < ' ') continue;
        if (HasRoom(p)) p.scoring.WorkedTable.push_back(KnownRecord(field));
    }
}

}  // namespace

void LoadStations(Program& p) {
    std::string contents;
    const int error = p.files().ReadAll(kFileName, contents);
    if (error != 0) {
        if (platform::CannotOpen(error)) return;
        throw ProgramExit{1, std::string("I/O error ") + std::to_string(error) + " reading " +
                                 kFileName + ": " + platform::ErrorText(error)};
    }
    auto& s = p.screen();
    s.Window(kMessageLeft, kMessageRow, kMessageRight, kMessageRow);
    s.TextColor(15);
    s.Write("Reading stations data...");

    for (const std::string& line : platform::SplitLines(contents)) AddCallsOfLine(p, line);
    // Any sort that gives the ascending order of the record texts, compared byte by byte as
    // unsigned (as the worked-table search compares them); equal calls stay separate.
    std::sort(p.scoring.WorkedTable.begin(), p.scoring.WorkedTable.end(),
              [](const rules::WorkedRecord& a, const rules::WorkedRecord& b) {
                  return std::string_view(a.data(), a.size()) <
                         std::string_view(b.data(), b.size());
              });

    while (p.keyboard().KeyWaiting()) ui::ReadKey(p);
    s.Window(kMessageLeft, kMessageRow, kMessageRight, kMessageRow);
    s.ClrScr();
}

}  // namespace kelp::scoring
