// The input as MASTER.SCP: parsed, the lines left out counted, the calls indexed and looked
// up as the partial check does, with pieces of the input as the typed text.
#include <algorithm>

#include "fuzz_support.h"
#include "rules/call_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace rules = kelp::rules;
    const std::string_view text = kelp::fuzz::AsText(data, size);
    const std::vector<std::string> calls = rules::ParseScp(text);
    const rules::ScpSkipped skipped = rules::SkippedScpLines(text);
    if ((skipped.lines == 0) != (skipped.firstLine == 0)) __builtin_trap();
    for (const std::string& call : calls)
        if (!rules::IsScpCall(call)) __builtin_trap();
    const rules::CallIndex index(calls);
    for (std::size_t at = 0; at + 2 <= text.size() && at < 64; at += 7) {
        const std::string_view typed = text.substr(at, std::min<std::size_t>(6, text.size() - at));
        std::size_t found = 0;
        index.ForEachContaining(typed, [&](std::uint32_t) { return ++found < 40; });
        index.OneEditAway(typed);
        index.Has(typed);
    }
    return 0;
}
