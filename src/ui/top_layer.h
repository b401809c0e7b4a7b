#pragma once
// What the modal loops below the top layer (the keyer's senders and its Morse waits) ask of the
// top layer while they wait for keys: the clock on the status line, the help pane and the quit
// question. The top layer implements it and attaches it to the Program it runs. A Program with
// none attached (a lower layer driven on its own) ticks no clock, shows no help and never
// quits from those loops.

namespace kelp::ui {

struct Program;

class TopLayer {
  public:
    virtual void ClockTick(Program& p) const = 0;
    // Alt+H: the help pane on or off; PgUp and PgDn page it while it is shown.
    virtual void ToggleHelp(Program& p) const = 0;
    virtual void PageHelp(Program& p, bool down) const = 0;
    // The quit question; returns only when the operator declines.
    virtual void ConfirmQuit(Program& p) const = 0;

  protected:
    ~TopLayer() = default;
};

// The services of a Program no top layer runs: each does nothing.
const TopLayer& NoTopLayer();

}  // namespace kelp::ui
