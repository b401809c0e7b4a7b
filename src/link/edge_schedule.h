#pragma once
// Where each keyed edge lands when some come late. Every edge aims at its own place in the
// message's schedule, so a late edge is made up at the next one and the message keeps its
// length; only the edge that ends an element waits for the element's full length after the
// element actually began, so lateness shortens the gap after an element, never the element.
// The schedule starts where PTT actually rose: a late first edge moves all the others with it,
// so the PTT delay before the first element is kept and the message keeps its length.
#include <cstdint>
#include <deque>

#include "platform/platform.h"

namespace kelp::link {

using platform::KeyEdge;

class EdgeSchedule {
  public:
    // The instant `edge` is to be applied (it may already have passed: then at once).
    std::int64_t AimFor(const KeyEdge& edge) const;
    // `edge` was applied at `appliedUs`.
    void Applied(const KeyEdge& edge, std::int64_t appliedUs);

  private:
    bool down_ = false;
    std::int64_t downIdealUs_ = 0, downAppliedUs_ = 0;
    std::int64_t shiftUs_ = 0;  // how late PTT rose: the whole schedule moves by it
};

// How many of the edges still waiting (oldest first) are kept when keying stops at `nowUs`:
// those already due, and the key-up ending an element whose key-down is kept (`keyIsDown`:
// the last edge applied was a key-down), so no element is cut short and no key-down stands.
std::size_t KeptWhenStopping(const std::deque<KeyEdge>& waiting, bool keyIsDown,
                             std::int64_t nowUs);

}  // namespace kelp::link
