// The call indexes of the partial check. A call's pieces of two and three characters each
// have a list of the calls holding them; the calls containing a text are found by walking the
// shortest list of the text's pieces and checking each call there. A call one edit away from a
// call of length L has length L - 1 to L + 1 and keeps either its first half or its second half
// unchanged, so the candidates are, among the calls of those lengths, the ones beginning with
// the first half and the ones ending with the second half: two ranges of sorted orders.
#include "rules/call_index.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace kelp::rules {

namespace {

// Letters, digits and "/" each get a code of their own; every other character shares the last
// one, which only lengthens a list (every candidate is checked against the text itself).
constexpr std::uint32_t kAlphabet = 38;
constexpr std::array<std::uint8_t, 256> kCodes = [] {
    std::array<std::uint8_t, 256> codes{};
    codes.fill(kAlphabet - 1);
    for (int c = 'A'; c <= 'Z'; ++c) codes[c] = static_cast<std::uint8_t>(c - 'A');
    for (int c = '0'; c <= '9'; ++c) codes[c] = static_cast<std::uint8_t>(26 + c - '0');
    codes['/'] = 36;
    return codes;
}();

std::uint32_t PieceCode(std::string_view piece) {
    std::uint32_t code = 0;
    for (const char c : piece) code = code * kAlphabet + kCodes[static_cast<unsigned char>(c)];
    return code;
}

// Calls this long or longer share one length class, searched call by call.
constexpr std::size_t kLongCalls = 16;
// More calls added than this are folded into a new index.
constexpr std::size_t kAddedLimit = 512;

std::string_view Trim(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    return line;
}

constexpr std::size_t kLongestScpCall = 12;

// Each line of a MASTER.SCP text that is neither a comment nor empty, trimmed, with its
// 1-based number.
template <typename F>
void ForEachScpLine(std::string_view text, F&& take) {
    std::size_t at = 0, number = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (raw.starts_with('#') || raw.starts_with("!!")) continue;
        const std::string_view line = Trim(raw);
        if (!line.empty()) take(line, number);
    }
}

}  // namespace

bool IsScpCall(std::string_view call) {
    if (call.empty() || call.size() > kLongestScpCall) return false;
    bool letter = false, digit = false;
    for (const char c : call) {
        const bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool isDigit = c >= '0' && c <= '9';
        if (!isLetter && !isDigit && c != '/') return false;
        letter = letter || isLetter;
        digit = digit || isDigit;
    }
    return letter && digit;
}

ScpSkipped SkippedScpLines(std::string_view text) {
    ScpSkipped skipped;
    ForEachScpLine(text, [&](std::string_view line, std::size_t number) {
        if (IsScpCall(line)) return;
        if (skipped.lines++ == 0) skipped.firstLine = number;
    });
    return skipped;
}

std::vector<std::string> ParseScp(std::string_view text) {
    std::vector<std::string> calls;
    ForEachScpLine(text, [&](std::string_view line, std::size_t) {
        if (!IsScpCall(line)) return;
        std::string call(line);
        for (char& c : call)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        calls.push_back(std::move(call));
    });
    // The distributed file is sorted already; then the check is all the sorting costs.
    if (!std::is_sorted(calls.begin(), calls.end())) std::sort(calls.begin(), calls.end());
    calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
    return calls;
}

bool IsOneEditAway(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    std::size_t front = 0;
    while (front < a.size() && a[front] == b[front]) ++front;
    if (a.size() == b.size()) {
        // One substitution: everything behind the first difference agrees.
        return front < a.size() && a.substr(front + 1) == b.substr(front + 1);
    }
    // One insertion into the shorter call.
    return a.substr(front) == b.substr(front + 1);
}

// ---- CallIndex ----------------------------------------------------------------------------

CallIndex::CallIndex(const std::vector<std::string>& calls) {
    std::size_t bytes = 0;
    for (const std::string& call : calls) bytes += call.size();
    text_.reserve(bytes);
    starts_.reserve(calls.size() + 1);
    for (const std::string& call : calls) {
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
        text_ += call;
    }
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    Build(pairs_, 2);
    Build(triples_, 3);
    BuildLengthOrders();
}

// The calls by length (a stable counting sort keeps each length's calls in order), and each
// length's calls once more in the order of their reversed texts (a radix sort from the first
// character to the last, the last being the most significant).
void CallIndex::BuildLengthOrders() {
    const auto count = static_cast<std::uint32_t>(size());
    auto bucketOf = [&](std::uint32_t id) { return std::min(Call(id).size(), kLongCalls); };
    lengthStarts_.assign(kLongCalls + 2, 0);
    for (std::uint32_t id = 0; id < count; ++id) ++lengthStarts_[bucketOf(id) + 1];
    for (std::size_t b = 0; b <= kLongCalls; ++b) lengthStarts_[b + 1] += lengthStarts_[b];
    byLength_.resize(count);
    std::vector<std::uint32_t> next(lengthStarts_.begin(), lengthStarts_.end() - 1);
    for (std::uint32_t id = 0; id < count; ++id) byLength_[next[bucketOf(id)]++] = id;

    byLengthReversed_ = byLength_;
    std::vector<std::uint32_t> scratch;
    for (std::size_t length = 1; length < kLongCalls; ++length) {
        const auto first = byLengthReversed_.begin() + lengthStarts_[length];
        const auto last = byLengthReversed_.begin() + lengthStarts_[length + 1];
        scratch.resize(static_cast<std::size_t>(last - first));
        for (std::size_t position = 0; position < length; ++position) {
            std::array<std::uint32_t, 257> counts{};
            for (auto it = first; it != last; ++it)
                ++counts[static_cast<unsigned char>(Call(*it)[position]) + 1];
            for (std::size_t c = 0; c < 256; ++c) counts[c + 1] += counts[c];
            for (auto it = first; it != last; ++it)
                scratch[counts[static_cast<unsigned char>(Call(*it)[position])]++] = *it;
            std::copy(scratch.begin(), scratch.end(), first);
        }
    }
}

// One pass over the calls gathers the pieces of each (a piece that occurs twice in one call
// counts once), then the lists are laid out by counting and filled in id order.
void CallIndex::Build(Postings& postings, std::size_t width) {
    std::uint32_t codes = 1;
    for (std::size_t i = 0; i < width; ++i) codes *= kAlphabet;
    postings.starts.assign(codes + 1, 0);
    std::vector<std::uint32_t> pieces;  // the codes of each call, call after call
    std::vector<std::uint32_t> ends;    // where each call's codes end in `pieces`
    pieces.reserve(text_.size());
    ends.reserve(size());
    const auto count = static_cast<std::uint32_t>(size());
    for (std::uint32_t id = 0; id < count; ++id) {
        const std::string_view call = Call(id);
        const std::size_t first = pieces.size();
        for (std::size_t i = 0; i + width <= call.size(); ++i) {
            const std::uint32_t code = PieceCode(call.substr(i, width));
            if (std::find(pieces.begin() + static_cast<std::ptrdiff_t>(first), pieces.end(),
                          code) != pieces.end())
                continue;
            pieces.push_back(code);
            ++postings.starts[code + 1];
        }
        ends.push_back(static_cast<std::uint32_t>(pieces.size()));
    }
    for (std::uint32_t code = 0; code < codes; ++code)
        postings.starts[code + 1] += postings.starts[code];
    postings.ids.resize(pieces.size());
    std::vector<std::uint32_t> next(postings.starts.begin(), postings.starts.end() - 1);
    std::size_t at = 0;
    for (std::uint32_t id = 0; id < count; ++id)
        for (; at < ends[id]; ++at) postings.ids[next[pieces[at]]++] = id;
}

bool CallIndex::Has(std::string_view call) const {
    std::size_t low = 0, high = size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (Call(static_cast<std::uint32_t>(middle)) < call)
            low = middle + 1;
        else
            high = middle;
    }
    return low < size() && Call(static_cast<std::uint32_t>(low)) == call;
}

// The shortest list among the text's pieces (its pair when it has two characters).
const std::uint32_t* CallIndex::ListOf(std::string_view piece, std::size_t& length) const {
    const Postings& postings = piece.size() == 2 ? pairs_ : triples_;
    const std::size_t width = piece.size() == 2 ? 2 : 3;
    std::uint32_t best = PieceCode(piece.substr(0, width));
    for (std::size_t i = 1; i + width <= piece.size(); ++i) {
        const std::uint32_t code = PieceCode(piece.substr(i, width));
        if (postings.Length(code) < postings.Length(best)) best = code;
    }
    length = postings.Length(best);
    return postings.ids.data() + postings.starts[best];
}

void CallIndex::ForEachContaining(std::string_view text,
                                  const std::function<bool(std::uint32_t)>& take) const {
    if (text.size() < 2 || size() == 0) return;
    std::size_t length = 0;
    const std::uint32_t* ids = ListOf(text, length);
    for (std::size_t i = 0; i < length; ++i) {
        if (Call(ids[i]).find(text) == std::string_view::npos) continue;
        if (!take(ids[i])) return;
    }
}

namespace {

// Compares the texts read from their ends, as far as the shorter one goes: "less" when the
// reversed `call` sorts before the reversed `back` (a call ending with `back` is not less).
bool EndsBefore(std::string_view call, std::string_view back) {
    for (std::size_t i = 1; i <= back.size(); ++i) {
        if (i > call.size()) return true;
        const auto a = static_cast<unsigned char>(call[call.size() - i]);
        const auto b = static_cast<unsigned char>(back[back.size() - i]);
        if (a != b) return a < b;
    }
    return false;
}

}  // namespace

// Candidates among the calls of one length: those beginning with the first half (a range of
// the length's calls in order) and those ending with the second half (a range of them in the
// order of the reversed texts).
void CallIndex::AddCandidates(std::size_t length, std::string_view front, std::string_view back,
                              std::vector<std::uint32_t>& out) const {
    const auto first = byLength_.begin() + lengthStarts_[length];
    const auto last = byLength_.begin() + lengthStarts_[length + 1];
    if (length >= kLongCalls) {
        out.insert(out.end(), first, last);
        return;
    }
    auto from =
        std::partition_point(first, last, [&](std::uint32_t id) { return Call(id) < front; });
    for (; from != last && Call(*from).starts_with(front); ++from) out.push_back(*from);

    const auto rfirst = byLengthReversed_.begin() + lengthStarts_[length];
    const auto rlast = byLengthReversed_.begin() + lengthStarts_[length + 1];
    auto rfrom = std::partition_point(rfirst, rlast,
                                      [&](std::uint32_t id) { return EndsBefore(Call(id), back); });
    for (; rfrom != rlast && Call(*rfrom).ends_with(back); ++rfrom) out.push_back(*rfrom);
}

std::vector<std::uint32_t> CallIndex::OneEditAway(std::string_view call) const {
    std::vector<std::uint32_t> found;
    if (call.size() < 3 || size() == 0) return found;
    const std::size_t half = (call.size() + 1) / 2;
    const std::string_view front = call.substr(0, half), back = call.substr(half);
    for (std::size_t length = call.size() - 1; length <= call.size() + 1; ++length)
        AddCandidates(std::min(length, kLongCalls), front, back, found);
    std::erase_if(found, [&](std::uint32_t id) { return !IsOneEditAway(call, Call(id)); });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// ---- GrowingCallIndex ---------------------------------------------------------------------

void GrowingCallIndex::Rebuild(std::vector<std::string> calls) {
    base_ = CallIndex(calls);
    added_.clear();
}

void GrowingCallIndex::Add(std::string_view call) {
    if (Has(call)) return;
    added_.insert(std::lower_bound(added_.begin(), added_.end(), call), std::string(call));
    if (added_.size() <= kAddedLimit) return;
    std::vector<std::string> all;
    all.reserve(base_.size() + added_.size());
    for (std::uint32_t id = 0; id < base_.size(); ++id) all.emplace_back(base_.Call(id));
    std::vector<std::string> merged;
    merged.reserve(all.size() + added_.size());
    std::merge(all.begin(), all.end(), added_.begin(), added_.end(), std::back_inserter(merged));
    Rebuild(std::move(merged));
}

bool GrowingCallIndex::Has(std::string_view call) const {
    return base_.Has(call) || std::binary_search(added_.begin(), added_.end(), call);
}

// The index's calls and the added ones, merged into one ascending order.
void GrowingCallIndex::ForEachContaining(std::string_view text,
                                         const std::function<bool(std::string_view)>& take) const {
    if (text.size() < 2) return;
    std::vector<std::string_view> added;
    for (const std::string& call : added_)
        if (call.find(text) != std::string::npos) added.push_back(call);
    auto next = added.begin();
    bool going = true;
    base_.ForEachContaining(text, [&](std::uint32_t id) {
        const std::string_view call = base_.Call(id);
        for (; going && next != added.end() && *next < call; ++next) going = take(*next);
        return going && (going = take(call));
    });
    for (; going && next != added.end(); ++next) going = take(*next);
}

std::vector<std::string> GrowingCallIndex::OneEditAway(std::string_view call) const {
    std::vector<std::string> found;
    for (const std::uint32_t id : base_.OneEditAway(call)) found.emplace_back(base_.Call(id));
    const std::size_t fromBase = found.size();
    for (const std::string& added : added_)
        if (IsOneEditAway(call, added)) found.push_back(added);
    std::inplace_merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(fromBase),
                       found.end());
    return found;
}

}  // namespace kelp::rules
