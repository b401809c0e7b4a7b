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

// The sidetone's note gives way to the outboard keyer's and to the priority note, unless the
// sidetone is not heard or not where Options.ini asked.
TEST(StartupNotes, OneNoteOnTheCwLineTheMostPressingFirst) {
    struct Case {
        const char* what;
        bool outboard, normalPriority, speakerSounds;
        const char* note;
    };
    const Case cases[] = {
        {"the keyer's own", true, true, false, " cwdaemon ready"},
        {"a silent sidetone before the priority", false, true, false, " SILENT: NO CARD, SPEAKER"},
        {"the priority before where the sidetone goes", false, true, true,
         " CW AT NORMAL PRIORITY"},
    };
    for (const Case& c : cases) {
        CwProgram t;
        platform::fake::RecordingCwDevice device{t.fake.clock};
        device.name = "cwdaemon";
        t.fake.speaker.sounds = c.speakerSounds;
        if (c.outboard) {
            t.p().platform.cw = &device;
            t.p().setup.CwPort = keyer::kCwPortOutboard;
            t.p().keyer.OutboardOpen = true;
            t.p().keyer.OutboardNote = "cwdaemon ready";
        }
        t.p().keyer.PortOpen = !c.outboard;
        if (c.normalPriority) t.p().keyer.PriorityNote = "no system bus";
        keyer::ShowOutboardNote(t.p());
        EXPECT_EQ(t.Note(21), c.note) << c.what;
    }
}

// A keyer named in Options.ini while KELP.ini keys a line port: a notice says so and what to
// do, and waits for a key; chosen, nothing is asked.
TEST(StartupNotes, AKeyerNamedButNotChosenIsToldInANotice) {
    CwProgram t;
    platform::fake::RecordingCwDevice device{t.fake.clock};
    device.name = "cwdaemon";
    t.p().platform.cw = &device;
    t.p().setup.CwPort = 1;
    EXPECT_THROW(keyer::ShowOutboardNote(t.p()), ScriptEnded);
    EXPECT_NE(t.Row(10).find("cwdaemon IN Options.ini IS NOT THE CW PORT"), std::string::npos)
        << t.Dump();
    EXPECT_NE(t.Row(12).find("choose it on the CW port screen"), std::string::npos) << t.Dump();
    t.keys().Type("x");
    keyer::ShowOutboardNote(t.p());
    EXPECT_EQ(t.keys().Pending(), 0u);
    EXPECT_EQ(t.Note(21), " SIDETONE: PC SPEAKER");

    CwProgram chosen;
    chosen.p().platform.cw = &device;
    chosen.p().setup.CwPort = keyer::kCwPortOutboard;
    keyer::ShowOutboardNote(chosen.p());  // no key is scripted: a wait would end the script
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
