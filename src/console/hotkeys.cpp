/*
 * Waits for one key of the main screen and carries it out: Escape clears the active field, a fixed
 * set of other plain keys goes to RunKeyHandler, and two Alt keys ask to quit.
 */
#include "console/hotkeys.h"

#include "console/clock.h"
#include "console/entry.h"
#include "console/keys.h"
#include "console/screen.h"
#include "setup/config.h"

namespace kelp::console {

void ShowHelp(Program& p) { (void)p; }
bool AskNewPeriod(Program& p) {
    (void)p;
    return false;
}
void ToggleHelp(Program& p, bool firstFormOnClose) {
    (void)p;
    (void)firstFormOnClose;
}
void ToggleOblasts(Program& p) { (void)p; }
void CloseHelp(Program& p, int form, bool forOblastKey) {
    (void)p;
    (void)form;
    (void)forOblastKey;
}

void HandleKey(Program& p) {
    auto& c = p.console;
    if (p.setup.LoggingMode == kOperating) {
        c.EntryChanged = 0;
        if (c.CycleEnd > 0) return;
        // ClockTick runs at least once before a key is read, and again after each wait that ends
        // without one.
        do {
            ClockTick(p);
        } while (!p.keyboard().WaitForKey(40));
        c.StopSending = 0;
    } else {
        PlaceCursor(p);
    }
    Key key = ReadKey(p);
    c.CurrentKey = key.code;
    if (!key.extended) {
        const std::uint8_t k = key.code;
        if (k == 27) {
            ClearActiveField(p);
        } else if (k == 8 || k == 3 || k == 9 || k == 19 || k == 23 || k == 32 ||
                   (k >= 47 && k <= 90)) {
            // Codes 47 to 90 are '/' to 'Z', so a lower-case letter code would be dropped.
            RunKeyHandler(p, k);
        }
        return;
    }
    if (key.code == scan::kAltX || key.code == scan::kAltQ) setup::ConfirmQuit(p);
}

}  // namespace kelp::console
