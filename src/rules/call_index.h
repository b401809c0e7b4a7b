#pragma once
// Known calls at contest scale: the calls of a MASTER.SCP text, and indexes over many calls that
// answer the two questions of the partial check at every key: which calls contain the typed
// text, and which are one edit (a substitution, an insertion or a deletion) away from it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelp::rules {

// The calls of a MASTER.SCP text: lines beginning with "#" or "!!" are skipped, every other
// line is trimmed and upper-cased; empty lines, lines that are not one call sign
// (IsScpCall) and repeated calls are dropped. Sorted.
std::vector<std::string> ParseScp(std::string_view text);

// One call sign as MASTER.SCP holds it (trimmed, any case): letters A-Z, digits and "/" only,
// at least one letter and one digit, at most 12 characters.
bool IsScpCall(std::string_view call);

// The lines of a MASTER.SCP text that ParseScp drops as not call signs (comments and empty
// lines are not counted), and the number of the first one (1-based; 0 when there is none).
struct ScpSkipped {
    std::size_t lines = 0;
    std::size_t firstLine = 0;
};
ScpSkipped SkippedScpLines(std::string_view text);

// True when `a` becomes `b` by exactly one substitution, insertion or deletion.
bool IsOneEditAway(std::string_view a, std::string_view b);

// A fixed set of distinct calls, sorted; a call's id is its place in that order. Built once.
class CallIndex {
  public:
    CallIndex() = default;
    // `calls` sorted and without repeats.
    explicit CallIndex(const std::vector<std::string>& calls);

    std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    std::string_view Call(std::uint32_t id) const {
        return std::string_view(text_).substr(starts_[id], starts_[id + 1] - starts_[id]);
    }
    bool Has(std::string_view call) const;
    // The calls containing `text` (two characters or more), in ascending order, until `take`
    // returns false.
    void ForEachContaining(std::string_view text,
                           const std::function<bool(std::uint32_t)>& take) const;
    // The calls one edit away from `call` (three characters or more), in ascending order.
    std::vector<std::uint32_t> OneEditAway(std::string_view call) const;

  private:
    // Calls sharing a two- or three-character piece: ids in ascending order, one list per
    // piece, all in one array.
    struct Postings {
        std::vector<std::uint32_t> starts, ids;
        std::size_t Length(std::uint32_t code) const { return starts[code + 1] - starts[code]; }
    };
    void Build(Postings& postings, std::size_t width);
    const std::uint32_t* ListOf(std::string_view piece, std::size_t& length) const;
    void BuildLengthOrders();
    void AddCandidates(std::size_t length, std::string_view front, std::string_view back,
                       std::vector<std::uint32_t>& out) const;

    std::string text_;                   // the calls one after another
    std::vector<std::uint32_t> starts_;  // where each call begins in text_, and the end
    Postings pairs_, triples_;
    // The ids by length (lengthStarts_[n] is where length n begins; the longest calls share the
    // last class), and within each length by the reversed texts.
    std::vector<std::uint32_t> lengthStarts_, byLength_, byLengthReversed_;
};

// A set of calls that grows one call at a time: an index built from the calls at one moment and
// the calls added since, sorted, folded into a new index once there are many of them.
class GrowingCallIndex {
  public:
    void Rebuild(std::vector<std::string> calls);  // sorted, without repeats
    void Add(std::string_view call);
    bool Has(std::string_view call) const;
    // As CallIndex, with the call itself.
    void ForEachContaining(std::string_view text,
                           const std::function<bool(std::string_view)>& take) const;
    std::vector<std::string> OneEditAway(std::string_view call) const;

  private:
    CallIndex base_;
    std::vector<std::string> added_;  // sorted, none of them in base_
};

}  // namespace kelp::rules
