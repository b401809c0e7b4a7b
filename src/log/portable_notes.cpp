/*
 * Turns what a live QSO taught into a one-line note, and on replay feeds the note back through
 * AppendException so that scoring knows it again.
 */
#include "log/portable_notes.h"

#include "scoring/analysis.h"

namespace kelp::log {

std::string PortableNote(const Program& p) {
    const auto& taught = p.scoring.PortableTaught;
    if (taught.call.empty()) return {};
    return taught.call.Str() + " " + std::to_string(taught.oblast);
}

std::string LearnPortableNote(Program& p, std::string_view note, std::string_view call) {
    const auto entry = rules::PortableNoteFor(note, call);
    if (!entry) return {};
    scoring::AppendException(p, entry->call.View(), entry->oblast);
    // Outer blanks are cut, inner ones stay.
    const std::size_t first = note.find_first_not_of(' ');
    return std::string(note.substr(first, note.find_last_not_of(' ') - first + 1));
}

}  // namespace kelp::log
