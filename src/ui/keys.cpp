/*
 * Joins the keyboard's one- or two-byte reads into one Key; scan codes are not up-cased, as they
 * can fall within a..z.
 */
#include "ui/keys.h"

namespace kelp::ui {

std::uint8_t UpperCode(std::uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 32) : code;
}

Key ReadKey(Program& p, bool upper) {
    Key key;
    std::uint8_t code = p.keyboard().ReadKey();
    if (code == 0) {
        key.extended = true;
        key.code = p.keyboard().ReadKey();
    } else {
        key.code = upper ? UpperCode(code) : code;
    }
    return key;
}

}  // namespace kelp::ui
