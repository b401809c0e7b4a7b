#include "setup/options_notice.h"

#include <algorithm>
#include <string>

#include "ui/screen.h"

namespace kelp::setup {
namespace {

// The box: columns 4..77, from row 6 down, one row per problem shown.
constexpr int kLeft = 4, kRight = 77, kTop = 6;
constexpr std::size_t kShownAtMost = 10;
constexpr std::size_t kTextWidth = kRight - kLeft - 2;
constexpr int kBlack = 0, kLightGrey = 7, kWhite = 15;

}  // namespace

void ShowOptionProblems(Program& p) {
    const auto& problems = p.options.problems;
    if (problems.empty()) return;
    const std::size_t shown = std::min(problems.size(), kShownAtMost);
    const bool more = problems.size() > shown;
    // A heading, the problems, "and n more", a blank row and the answer row.
    const int bottom = kTop + 1 + static_cast<int>(shown) + (more ? 1 : 0) + 2;
    ui::ScreenBox(p, kLeft, kTop, kRight, bottom, kBlack, kWhite);
    auto& s = p.screen();
    int row = 1;
    s.GotoXY(2, row++);
    s.Write("SETTINGS NOT TAKEN (the defaults are used instead):");
    for (std::size_t i = 0; i < shown; ++i) {
        s.GotoXY(2, row++);
        s.Write(problems[i].substr(0, kTextWidth));
    }
    if (more) {
        s.GotoXY(2, row++);
        s.Write("... and " + std::to_string(problems.size() - shown) + " more");
    }
    s.GotoXY(2, row + 1);
    s.Write(" OK ?    Any key to continue, \"Alt+X\" to EXIT...");
    ui::AlarmBeep(p, true);
    ui::ScreenBox(p, kLeft, kTop, kRight, bottom, kBlack, kLightGrey);
    ui::RestingColours(p);
}

}  // namespace kelp::setup
