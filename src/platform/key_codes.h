#pragma once
// The DOS key codes the program reads: the scan codes that follow a 0 for extended keys.

#include <cstdint>

namespace kelp::platform {

// Scan codes of the extended keys the program uses.
namespace scan {
constexpr std::uint8_t kShiftTab = 15, kAltQ = 16, kAltW = 17, kAltE = 18, kAltT = 20, kAltY = 21,
                       kAltU = 22, kAltI = 23, kAltO = 24, kAltP = 25, kAltA = 30, kAltS = 31,
                       kAltD = 32, kAltH = 35, kAltJ = 36, kAltK = 37, kAltL = 38, kAltZ = 44,
                       kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48, kAltN = 49, kF1 = 59,
                       kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                       kF9 = 67, kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75,
                       kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83,
                       kAltF1 = 104, kAltF2 = 105, kAltF9 = 112, kAltF10 = 113, kCtrlEnd = 117,
                       kCtrlPgDn = 118, kCtrlHome = 119, kAlt1 = 120, kAlt9 = 128, kAlt0 = 129,
                       kCtrlPgUp = 132, kF11 = 133, kF12 = 134, kAltIns = 162;
// The cluster's keys.
constexpr std::uint8_t kAltR = 19, kAltF = 33, kAltG = 34, kAltM = 50, kCtrlUp = 141,
                       kCtrlDown = 145;
}  // namespace scan

}  // namespace kelp::platform
