// The start-up notes above the CW line: where the sidetone goes, and a keyer Options.ini names
// that is not the chosen CW port; and Ctrl+S telling the sidetone's state for a moment.
#include <gtest/gtest.h>

#include <string>

#include "keyer/morse.h"
#include "keyer/outboard.h"
#include "operating/clock.h"
#include "platform/fake/fake_cw_device.h"
#include "support/harness.h"
#include "ui/screen.h"

namespace kelp::testing {
namespace {

using link::SidetoneOutput;

struct CwProgram : TestProgram {
    CwProgram() {
        p().setup.Mode = ui::kModeCw;
        p().setup.LoggingMode = ui::kOperating;
    }
    std::string Note(int row) {
        std::string text = Text(55, row, 26);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
};

TEST(StartupNotes, TheSidetoneNoteSaysWhereItGoesOrWhyNowhere) {
    struct Case {
        const char* what;
        SidetoneOutput asked;
        bool soundCard, speakerSounds, off;
        const char* note;
    };
    const Case cases[] = {
        {"the card, by default", SidetoneOutput::Auto, true, true, false, " SIDETONE: SOUND CARD"},
        {"no card, by default", SidetoneOutput::Auto, false, true, false, " SIDETONE: PC SPEAKER"},
        {"the speaker asked for", SidetoneOutput::Speaker, false, true, false,
         " SIDETONE: PC SPEAKER"},
        {"a card asked for, none there", SidetoneOutput::Sound, false, true, false,
         " NO CARD: TO PC SPEAKER"},
        {"no card and a speaker that cannot sound", SidetoneOutput::Sound, false, false, false,
         " SILENT: NO CARD, SPEAKER"},
        {"a speaker that cannot sound", SidetoneOutput::Speaker, false, false, false,
         " SILENT: NO PC SPEAKER"},
        {"switched off", SidetoneOutput::Off, false, true, true, " SIDETONE: OFF IN OPTIONS"},
    };
    for (const Case& c : cases) {
        CwProgram t;
        t.p().options.sidetone.output = c.asked;
        if (c.soundCard) t.p().platform.audio = &t.fake.audio;
        t.fake.speaker.sounds = c.speakerSounds;
        if (c.off) t.p().keyer.SidetoneHz = 0;
        keyer::ShowOutboardNote(t.p());
        EXPECT_EQ(t.Note(21), c.note) << c.what;
    }
    // Sent by voice, there is no sidetone to tell of.
    TestProgram sb;
    keyer::ShowOutboardNote(sb.p());
    EXPECT_EQ(sb.Row(21), std::string(80, ' '));
}

TEST(StartupNotes, AKeyerNamedButNotChosenIsToldAboveTheCwNote) {
    CwProgram t;
    platform::fake::RecordingCwDevice device{t.fake.clock};
    device.name = "cwdaemon";
    t.p().platform.cw = &device;
    t.p().setup.CwPort = 1;
    t.p().keyer.PortOpen = true;
    t.p().keyer.PriorityNote = "no system bus";
    keyer::ShowOutboardNote(t.p());
    EXPECT_EQ(t.Note(21), " CW AT NORMAL PRIORITY") << t.Dump();
    EXPECT_EQ(t.Note(20), " choose it as CW port");
    EXPECT_EQ(t.Note(19), " cwdaemon in Options.ini:");
    EXPECT_EQ(t.Note(18), " SIDETONE: PC SPEAKER");

    // Chosen: its own note, and nothing about choosing it.
    CwProgram chosen;
    chosen.p().platform.cw = &device;
    chosen.p().setup.CwPort = keyer::kCwPortOutboard;
    chosen.p().keyer.OutboardOpen = true;
    chosen.p().keyer.OutboardNote = "cwdaemon ready";
    keyer::ShowOutboardNote(chosen.p());
    EXPECT_EQ(chosen.Note(21), " cwdaemon ready");
    EXPECT_EQ(chosen.Note(20), " SIDETONE: PC SPEAKER");
    EXPECT_EQ(chosen.Note(19), "");
}

// Ctrl+S: "SIDETONE OFF" or "SIDETONE ON" on the prompt row, no key waited for, gone after
// a moment; a question drawn there meanwhile is left alone.
TEST(StartupNotes, CtrlSTellsTheSidetoneStateForAMoment) {
    CwProgram t;
    t.fake.clock.Set(platform::DateTime{2027, 2, 6, 14, 0, 0});
    t.p().time.LastHour = 14;
    keyer::ToggleSound(t.p());
    EXPECT_EQ(t.p().console.SoundOn, 0);
    EXPECT_EQ(t.Text(7, 22, 14), " SIDETONE OFF ") << t.Dump();
    t.fake.clock.AdvanceMs(1000);
    operating::ClockTick(t.p());
    EXPECT_EQ(t.Text(7, 22, 13), " SIDETONE OFF");
    t.fake.clock.AdvanceMs(600);
    operating::ClockTick(t.p());
    EXPECT_EQ(t.Text(7, 22, 3), "\xc4\xc4\xc4") << "the frame line back";

    keyer::ToggleSound(t.p());
    EXPECT_EQ(t.Text(7, 22, 13), " SIDETONE ON ");
    ui::ScreenBox(t.p(), 7, 22, 48, 22, 4, 15);
    t.p().screen().Write(" Do you want to start NEW PERIOD? (Y/N) ?");
    t.fake.clock.AdvanceMs(2000);
    operating::ClockTick(t.p());
    EXPECT_EQ(t.Text(7, 22, 12), " Do you want");

    // Sent by voice, Ctrl+S changes nothing and says nothing.
    TestProgram sb;
    keyer::ToggleSound(sb.p());
    EXPECT_EQ(sb.p().console.SoundOn, 1);
    EXPECT_EQ(sb.Row(22), std::string(80, ' '));
}

}  // namespace
}  // namespace kelp::testing
