#include "operating/rig_follow.h"

#include <string>

#include "operating/main_screen.h"
#include "rules/rig_bands.h"
#include "scoring/entry_check.h"
#include "ui/entry.h"
#include "ui/screen.h"

namespace kelp::operating {

namespace {

using namespace ui::colour;  // NOLINT: the colour names

// The mark's cells on the top row, free between the stripe block (1..12) and the title (25):
// eleven characters at most, so the window's last cell is never written and nothing scrolls.
constexpr int kMarkLeft = 13, kMarkRight = 24, kMarkRow = 1;

void DrawMark(Program& p, const std::string& text) {
    auto& r = p.rig;
    // Drawn again when it changed, or when something drew over the top row meanwhile.
    if (text == r.Mark &&
        p.screen().Text(kMarkLeft, kMarkRow, static_cast<int>(text.size())) == text)
        return;
    r.Mark = text;
    ScreenBox(p, kMarkLeft, kMarkRow, kMarkRight, kMarkRow, kBlack, kLightGreen);
    // A lost link and a frequency off every band are warnings, drawn as the entry warnings.
    if (!r.Online || r.OutOfBand) {
        p.screen().TextBackground(kRed);
        p.screen().TextColor(kYellow);
    }
    p.screen().Write(text);
    RestingColours(p);
    PlaceCursor(p);
}

}  // namespace

std::string RigMarkText(bool online, bool outOfBand, std::int64_t hz) {
    if (!online) return "RIG?";
    if (outOfBand) return "OUT OF BAND";
    return "RIG " + std::to_string(hz / 1000) + "." + std::to_string(hz % 1000 / 100);
}

void StartRig(Program& p) {
    const link::RigOptions& o = p.options.rig;
    if (!o.enabled || p.platform.rig == nullptr) return;
    auto& r = p.rig;
    r.Active = true;
    r.FollowBand = o.followBand;
    r.FollowMode = o.followMode;
    p.keyer.PttByRig = o.ptt == link::RigPtt::Cat;
    platform::RigSettings s;
    s.model = o.model;
    s.port = o.port;
    s.speed = o.speed;
    s.pollMs = o.pollMs;
    p.platform.rig->Start(s);
}

bool RigTick(Program& p) {
    auto& r = p.rig;
    if (!r.Active) return false;
    const platform::RigStatus s = p.platform.rig->Status();
    bool changed = false;
    // Online once the radio has been read out; after a reconnect its last read-out stands
    // until the next one.
    r.Online = s.online && s.polls > 0;
    if (r.Online && s.polls != r.Polls) {
        r.Polls = s.polls;
        // Until the read-out after a tuning the frequency tuned to stands: an older read-out
        // would put the radio back where it was for a moment.
        if (s.polls >= r.HoldUntilPolls) r.FrequencyHz = s.frequencyHz;
        const int band = rules::BandOfFrequency(s.frequencyHz);
        r.OutOfBand = band == 0;
        if (band != 0) r.BandHz[static_cast<std::size_t>(band)] = s.frequencyHz;
        // Until the read-out after a band key's tuning, an older frequency would undo the key.
        if (s.polls >= r.HoldUntilPolls) {
            if (r.FollowBand && band != 0 && band != p.setup.Band) {
                p.setup.Band = static_cast<std::uint8_t>(band);
                scoring::StepBand(p, 0);
                changed = true;
            }
            const int mode = rules::ModeOfRig(s.mode);
            if (r.FollowMode && mode != 0 && mode != p.setup.Mode) {
                p.setup.Mode = static_cast<std::uint8_t>(mode);
                ShowMode(p, mode);
                // The mode's cells reach into the clock's first digit: the clock is drawn whole.
                p.console.ForceClockRedraw = 1;
                changed = true;
            }
        }
    }
    DrawMark(p, RigMarkText(r.Online, r.OutOfBand, r.FrequencyHz));
    return changed;
}

void TuneRigToBand(Program& p) {
    auto& r = p.rig;
    if (!r.Active || !r.FollowBand) return;
    const platform::RigStatus s = p.platform.rig->Status();
    if (!s.online) return;
    const int band = p.setup.Band;
    const std::int64_t hz =
        rules::TuneFrequency(band, r.BandHz[static_cast<std::size_t>(band) % r.BandHz.size()]);
    if (hz == 0) return;
    p.platform.rig->SetFrequency(hz);
    r.FrequencyHz = hz;
    r.HoldUntilPolls = s.polls + 2;
}

void TakeQsoFrequency(Program& p) {
    p.log.QsoFrequency.clear();
    if (!p.rig.Active) return;
    const platform::RigStatus s = p.platform.rig->Status();
    if (s.online && rules::BandOfFrequency(s.frequencyHz) == p.setup.Band)
        p.log.QsoFrequency = std::to_string(s.frequencyHz);
}

}  // namespace kelp::operating
