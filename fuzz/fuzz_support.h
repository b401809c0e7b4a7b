#pragma once
// Shared by the fuzz targets: a fresh program on the fake platform with one input file, and a
// run that treats the program's own ways out (a prompt waiting for a key that never comes, an
// ended program) as normal outcomes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fake/fake_platform.h"
#include "ui/program.h"

namespace kelp::fuzz {

struct FuzzProgram {
    FuzzProgram() : program(fake.View()) {}
    platform::fake::FakePlatform fake;
    Program program;
};

template <typename F>
void RunGuarded(F&& step) {
    try {
        step();
    } catch (const ProgramExit&) {
    } catch (const platform::fake::ScriptEnded&) {
    }
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace kelp::fuzz
