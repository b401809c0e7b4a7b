#pragma once
// Reading one key in the DOS convention: a plain byte, or 0 followed by a scan code.
#include <cstdint>

#include "platform/key_codes.h"
#include "ui/program.h"

namespace kelp::ui {

struct Key {
    std::uint8_t code = 0;  // the byte, or the scan code of an extended key
    bool extended = false;
    bool Is(std::uint8_t plain) const { return !extended && code == plain; }
    bool IsExtended(std::uint8_t scan) const { return extended && code == scan; }
};

// Waits for a key and reads it (both bytes of an extended key). Plain letters a..z are
// up-cased when `upper` is set.
Key ReadKey(Program& p, bool upper = true);
// Upper-cases a..z; other codes unchanged.
std::uint8_t UpperCode(std::uint8_t code);

// Scan codes of the extended keys the program uses.
namespace scan = platform::scan;

}  // namespace kelp::ui
