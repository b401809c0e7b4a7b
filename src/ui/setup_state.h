#pragma once
// The start-up values of the setup screens.
#include <cstdint>
#include <string>

namespace kelp::ui {

struct SetupState {
    std::uint8_t SetupStep = 1;   // next screen 1..8; 9+ done; 20 the previous-setup shortcut
    std::uint8_t KnownItems = 0;  // how much of the previous setup is known
    std::uint8_t LogExists = 0;   // an earlier log of the same station was found
};

}  // namespace kelp::ui
