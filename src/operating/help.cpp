// The help pane, the oblast list key and the NEW PERIOD question.
#include "operating/help.h"

#include <algorithm>

#include "operating/help_text.h"
#include "operating/station_follow.h"
#include "scoring/displays.h"
#include "scoring/worked.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::operating {

using ui::Key;

void ShowHelp(Program& p) {
    auto& s = p.screen();
    ScreenBox(p, 56, 1, 80, 1, 0, 14);
    s.Write("PgUp \x18           PgDwn \x19");
    s.TextBackground(7);
    s.Window(55, 2, 80, 18);
    s.ClrScr();
    for (int i = 1; i <= kHelpPage; ++i) {
        s.GotoXY(1, i);
        const int n = p.console.HelpOffset + i;
        s.TextColor(HelpLineIsRed(n) ? 4 : 0);
        s.Write(" ");
        s.Write(HelpLine(n));
    }
    s.TextColor(1);
}

bool AskNewPeriod(Program& p) {
    ScreenBox(p, 7, 22, 48, 22, 4, 15);
    p.screen().Write(" Do you want to start NEW PERIOD? (Y/N) ?");
    Key key = ReadKey(p);
    // An extended key is stored as 0, so a scan code that happens to equal 'Y' (89) is not taken
    // for a yes.
    p.console.CurrentKey = key.extended ? 0 : key.code;
    RestorePromptLine(p);
    return p.console.CurrentKey == 'Y';
}

bool OfferNewPeriod(Program& p) {
    if (!AskNewPeriod(p)) return false;
    scoring::PeriodReset(p, true);
    p.log.PeriodStarted = true;
    ShareNewPeriod(p);
    return true;
}

// RightPane and the rest of the pane stay as they are: the caller draws what comes next.
void CloseHelp(Program& p, bool forOblastKey) {
    p.console.HelpShown = 0;
    RestoreHelpHint(p);
    if (forOblastKey) ScreenBox(p, 55, 15, 80, 19, 1, 1);
}

void PageHelp(Program& p, bool down) {
    auto& c = p.console;
    if (!c.HelpShown) return;
    // The cluster's keys have a page of their own, after the others, when the cluster runs.
    const int last = p.cluster.Active || p.cluster.Shared ? kHelpLines : kHelpLines - kHelpPage;
    // The offsets go 0, 17, 34 and, with the cluster, 51; paging past either end shows the same
    // page again. The sums are made as int, so 0 - 17 is raised to 0 before the cast to eight
    // bits.
    if (down)
        c.HelpOffset = static_cast<std::uint8_t>(std::min(c.HelpOffset + kHelpPage, last));
    else
        c.HelpOffset = static_cast<std::uint8_t>(std::max(c.HelpOffset - kHelpPage, 0));
    ShowHelp(p);
}

void ToggleHelp(Program& p) {
    auto& c = p.console;
    if (c.HelpShown) {
        c.HelpShown = 0;
        RestoreHelpHint(p);
        if (c.RightPane == 1) {
            c.RightPane = 2;
            scoring::ShowOblasts(p);
        }
        scoring::ShowDupeInfo(p);
    } else {
        // 1 stands for an oblast list that the help covers; closing the help turns it back into 2
        // and redraws the list.
        if (c.RightPane == 2) c.RightPane = 1;
        c.HelpShown = 1;
        c.HelpOffset = 0;
        ShowHelp(p);
    }
}

void ToggleOblasts(Program& p) {
    auto& c = p.console;
    // Alt+O brings the oblast list back in the band map's place.
    if (c.RightPane == 2 && p.cluster.BandMapShown && !c.HelpShown) {
        p.cluster.BandMapShown = false;
        scoring::ShowOblasts(p);
        scoring::ShowDupeInfo(p);
        return;
    }
    // Opening the help has turned a 2 into 1, so with the help open this is passed over and the
    // list is shown.
    if (c.RightPane == 2) {
        c.RightPane = 0;
        scoring::SetFullPane(p);
        scoring::ShowDupeInfo(p);
        return;
    }
    if (c.HelpShown) CloseHelp(p, true);
    p.cluster.BandMapShown = false;
    c.RightPane = 2;
    c.HelpShown = 0;
    scoring::ShowOblasts(p);
    scoring::ShowDupeInfo(p);
}

}  // namespace kelp::operating
