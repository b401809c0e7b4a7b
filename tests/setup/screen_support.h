#pragma once
// Running one setup screen in a test.
#include <gtest/gtest.h>

#include <functional>

#include "support/harness.h"

namespace kelp::testing {

using Script = std::function<void(platform::fake::ScriptedKeys&)>;

// Runs a screen: true when it returned, false when it still waited for a key at the script's end.
inline bool Returned(TestProgram& t, void (*screen)(Program&)) {
    try {
        screen(t.p());
        return true;
    } catch (const ScriptEnded&) {
        return false;
    }
}

// The screen returned with `step` set, or (step -1) it is still waiting for a key.
inline void ExpectStep(TestProgram& t, bool returned, int step, const char* name) {
    EXPECT_EQ(returned, step != -1) << name;
    if (returned) {
        EXPECT_EQ(t.p().setupScreens.SetupStep, step) << name;
    }
}

inline unsigned char Char(TestProgram& t, int col, int row) {
    return static_cast<unsigned char>(t.screen().CharAt(col, row));
}

}  // namespace kelp::testing
