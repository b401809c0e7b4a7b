/*
 * Applies the pure call rules to the program's state: they work on the exceptions list of the
 * scoring state, and results about the typed call go into the entry state. LoadExceptions fills
 * the list and records how many entries came from the file; AppendException may grow it behind
 * that mark, and ForgetLearnedExceptions cuts it back there.
 */
#include "scoring/analysis.h"

#include <cerrno>

#include "platform/platform.h"

namespace kelp::scoring {

namespace {

constexpr std::string_view kExceptionsFile = "Exceptions.lst";

}  // namespace

void BuildOblastTables(Program& p) {
    auto& s = p.scoring;
    for (std::size_t digit = 0; digit < s.OblastTable.size(); ++digit) {
        s.OblastTable[digit] = rules::OblastTableRow(static_cast<int>(digit));
    }
    for (std::size_t n = 0; n < s.OblastCodes.size(); ++n)
        s.OblastCodes[n] = rules::OblastCode(static_cast<int>(n));
}

void LoadExceptions(Program& p) {
    auto& list = p.scoring.CallExceptions;
    // Cleared together with the count before the read, so a missing file leaves no old entries
    // behind.
    list.clear();
    p.scoring.FileExceptions = 0;
    std::string contents;
    const int error = p.files().ReadAll(std::string(kExceptionsFile), contents);
    if (error == ENOENT) return;
    if (error != 0) {
        throw ProgramExit{1, "I/O error " + std::to_string(error) + " reading " +
                                 std::string(kExceptionsFile) + ": " + platform::ErrorText(error)};
    }
    list = rules::ParseExceptions(contents);
    p.scoring.FileExceptions = list.size();
}

std::uint8_t OblastOfCall(const Program& p, std::string_view call) {
    return rules::OblastOfCall(p.scoring.CallExceptions, call);
}

void PrefillZone(Program& p) {
    auto& e = p.entry;
    if (!p.console.AutoZone || !IsRussianCall(e.CallField.View()) || e.NumberField.size() >= 2)
        return;
    // Reads CallOblast, which AnalyseCall therefore sets first. An empty or one-character number
    // is replaced by the zone digit; a longer one was left alone by the test above.
    e.CallZone = static_cast<char>('0' + ZoneOfOblast(e.CallOblast));
    e.NumberField = std::string_view(&e.CallZone, 1);
}

void AnalyseCall(Program& p) {
    p.entry.CallOblast = OblastOfCall(p, p.entry.CallField.View());
    PrefillZone(p);
}

std::string ApplyPortableForm(Program& p, std::string_view call10, std::uint8_t oblast) {
    return rules::ApplyPortableForm(p.scoring.CallExceptions, call10, oblast);
}

std::optional<std::uint8_t> LookUpException(const Program& p, std::string_view call) {
    return rules::LookUpException(p.scoring.CallExceptions, call);
}

void AppendException(Program& p, std::string_view call, std::uint8_t oblast) {
    rules::AppendException(p.scoring.CallExceptions, call, oblast);
}

void ForgetLearnedExceptions(Program& p) {
    auto& list = p.scoring.CallExceptions;
    // The size test keeps resize from padding a shorter list with blank entries.
    if (list.size() > p.scoring.FileExceptions) list.resize(p.scoring.FileExceptions);
}

}  // namespace kelp::scoring
