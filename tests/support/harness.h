#pragma once
// The test harness: a fresh Program on the fake platform, readers for the text screen, and a
// scenario runner that runs the whole program on a key script.
#include <gtest/gtest.h>

#include <string>

#include "operating/top_layer.h"
#include "platform/fake/fake_platform.h"
#include "ui/program.h"

namespace kelp::testing {

namespace keys = platform::fake::keys;
using platform::fake::ScriptEnded;

struct TestProgram {
    // The folder starts with an empty Texts.lst (every message slot empty), so start-up does
    // not stop at the missing-file box; tests of the messages write their own or erase it. The
    // top layer's services are attached, as ProgramMain attaches them.
    TestProgram() : program(fake.View()) {
        fake.WriteFile("Texts.lst", "");
        operating::AttachTopLayer(program);
    }
    platform::fake::FakePlatform fake;
    Program program;

    Program& p() { return program; }
    platform::TextScreen& screen() { return fake.screen; }
    platform::fake::ScriptedKeys& keys() { return fake.keys; }

    // Text of `length` cells from (column, row).
    std::string Text(int column, int row, int length) const {
        return fake.screen.Text(column, row, length);
    }
    std::string Row(int row) const { return fake.screen.RowText(row); }
    int Fg(int column, int row) const { return fake.screen.ForegroundAt(column, row); }
    int Bg(int column, int row) const { return fake.screen.BackgroundAt(column, row); }
    // The whole screen, for failure messages: EXPECT_EQ(...) << t.Dump();
    std::string Dump() const { return "\n" + fake.screen.Dump(); }
};

// Runs the whole program (ProgramMain) until the key script ends. Returns the exit code when
// the program ended itself, or -1 when the script ended first.
int RunScenario(TestProgram& t);

// Runs `step` and reports whether it ended the program, with its code and report.
struct ExitResult {
    bool exited = false;
    int code = 0;
    std::string report;
};
template <typename F>
ExitResult CatchExit(F&& step) {
    try {
        step();
    } catch (const ProgramExit& e) {
        return {true, e.code, e.report};
    }
    return {};
}

// Keys for a first start of UA3DX in SB (no keying): station, new log, own zone, no
// Points.lst, entry and power, name, e-mail, address, logging mode, mode SB, sent number.
void FirstStartInSb(platform::fake::ScriptedKeys& k);
// The keys of a first start in CW on COM2, sent number 2001, no new period.
void FirstStartInCwOnCom2(platform::fake::ScriptedKeys& k);

// A file of tests/data.
std::string TestData(const std::string& name);

}  // namespace kelp::testing
