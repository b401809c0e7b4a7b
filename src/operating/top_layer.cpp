/*
 * Implements the ui::TopLayer interface by forwarding each call to this layer's free functions, so
 * the loops below reach them through p.top.
 */
#include "operating/top_layer.h"

#include "operating/broadcasts.h"
#include "operating/clock.h"
#include "operating/help.h"
#include "operating/quit.h"
#include "setup/config.h"

namespace kelp::operating {

namespace {

class Services final : public ui::TopLayer {
  public:
    // The radio packet keeps its pace while CW goes out.
    void ClockTick(Program& p) const override {
        // Without the operating:: prefix the name would find this member again and recurse for
        // ever.
        operating::ClockTick(p);
        BroadcastRadio(p);
    }
    void ToggleHelp(Program& p) const override { operating::ToggleHelp(p); }
    void PageHelp(Program& p, bool down) const override { operating::PageHelp(p, down); }
    void ConfirmQuit(Program& p) const override { operating::ConfirmQuit(p); }
};

}  // namespace

// The object is static because p.top keeps its address after this returns.
void AttachTopLayer(Program& p) {
    static const Services services;
    p.top = &services;
}

}  // namespace kelp::operating
