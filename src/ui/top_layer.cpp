/*
 * Gives callers one shared object with empty overrides, so they need no null check; its
 * ConfirmQuit returns at once, as if declined.
 */
#include "ui/top_layer.h"

namespace kelp::ui {

namespace {

class Nothing final : public TopLayer {
  public:
    void ClockTick(Program&) const override {}
    void ToggleHelp(Program&) const override {}
    void PageHelp(Program&, bool) const override {}
    void ConfirmQuit(Program&) const override {}
};

}  // namespace

const TopLayer& NoTopLayer() {
    static const Nothing nothing;
    return nothing;
}

}  // namespace kelp::ui
