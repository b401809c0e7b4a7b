#include "log/editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "log/log_fixtures.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

// A key of a script: a plain byte, or an extended key's scan code with kExt set.
constexpr std::uint16_t kExt = 0x100;
constexpr std::uint16_t Ext(std::uint8_t scan) {
    return kExt | scan;
}
constexpr std::uint16_t kUp = Ext(keys::kUp), kDown = Ext(keys::kDown), kPgUp = Ext(keys::kPgUp),
                        kPgDn = Ext(keys::kPgDn), kCtrlHome = Ext(keys::kCtrlHome),
                        kCtrlEnd = Ext(keys::kCtrlEnd), kCtrlPgUp = Ext(keys::kCtrlPgUp),
                        kCtrlPgDn = Ext(keys::kCtrlPgDn), kDel = Ext(keys::kDel),
                        kAltY = Ext(keys::kAltY), kAltE = Ext(keys::kAltE),
                        kHome = Ext(keys::kHome), kEnd = Ext(keys::kEnd), kLeft = Ext(keys::kLeft),
                        kRight = Ext(keys::kRight), kEnter = keys::kEnter, kEsc = keys::kEsc,
                        kBackspace = keys::kBackspace;

using KeyScript = std::vector<std::uint16_t>;

void AddKeys(KeyScript& s, std::uint16_t key) {
    s.push_back(key);
}
void AddKeys(KeyScript& s, const char* text) {
    for (const char* c = text; *c != 0; ++c) s.push_back(static_cast<std::uint8_t>(*c));
}
void AddKeys(KeyScript& s, const KeyScript& more) {
    s.insert(s.end(), more.begin(), more.end());
}
// A script from keys, texts (typed as plain keys) and other scripts.
template <typename... Parts>
KeyScript Keys(const Parts&... parts) {
    KeyScript s;
    (AddKeys(s, parts), ...);
    return s;
}
KeyScript Times(int n, std::uint16_t key) {
    return KeyScript(static_cast<std::size_t>(n), key);
}

void Play(TestProgram& t, const KeyScript& script) {
    for (std::uint16_t k : script) {
        if (k & kExt) {
            t.keys().Extended(static_cast<std::uint8_t>(k & 0xFF));
        } else {
            t.keys().Key(static_cast<std::uint8_t>(k));
        }
    }
}

// Runs the editor: true when it was left, false when it waits for a key the script lacks
// (the screen then shows it as the operator sees it).
bool RunEditor(TestProgram& t) {
    try {
        log::EditLog(t.p());
        return true;
    } catch (const ScriptEnded&) {
        return false;
    }
}

// The calls on the seven view rows (screen rows 14..20), "" for an empty row.
std::vector<std::string> ShownCalls(const TestProgram& t) {
    std::vector<std::string> calls;
    for (int row = 14; row <= 20; ++row) calls.push_back(TrimmedText(t, 20, row, 10));
    return calls;
}

std::vector<std::string> Calls(int first, int last, int emptyRowsBefore = 0) {
    std::vector<std::string> calls(emptyRowsBefore, "");
    for (int i = first; i <= last; ++i) calls.push_back(Numbered(i));
    return calls;
}

// Moving through the log: what the view shows and where the cursor stands while the editor
// waits for the next key.
struct MoveCase {
    const char* name;
    int qsos;
    KeyScript script;
    std::vector<std::string> rows;
    int cursorRow;  // screen row 14..20
};

TEST(LogEditor, MovingThroughTheLog) {
    const std::vector<MoveCase> cases = {
        {"opens on the newest QSO, three QSOs under four empty rows", 3, {}, Calls(1, 3, 4), 20},
        {"three QSOs: Up stops at the first; PgUp and Ctrl+Home do nothing", 3,
         Keys(Times(5, kUp), kPgUp, kCtrlHome, kCtrlPgUp), Calls(1, 3, 4), 18},
        {"twelve QSOs: PgDn from the first page shows 6 to 12", 12, Keys(kCtrlHome, kPgDn),
         Calls(6, 12), 14},
        {"ten QSOs: PgDn from the first page shows 4 to 10", 10, Keys(kCtrlHome, kPgDn),
         Calls(4, 10), 14},
        {"PgDn on the last page stays", 12, Keys(kPgDn), Calls(6, 12), 20},
        {"PgUp near the start goes to the first page", 12, Keys(kPgUp), Calls(1, 7), 20},
        {"PgUp further on goes back six", 20, Keys(kPgUp), Calls(8, 14), 20},
        {"six QSOs: Ctrl+Home does nothing", 6, Keys(kUp, kUp, kCtrlHome), Calls(1, 6, 1), 18},
        {"six QSOs: Ctrl+End puts the cursor on the sixth", 6, Keys(kUp, kUp, kUp, kCtrlEnd),
         Calls(1, 6, 1), 20},
        {"Ctrl+PgUp, Ctrl+PgDn as Ctrl+Home, Ctrl+End", 12, Keys(kCtrlPgUp, kDown, kCtrlPgDn),
         Calls(6, 12), 20},
        {"Up on the top row scrolls the view", 9, Times(7, kUp), Calls(2, 8), 14},
        {"Down on the bottom row scrolls the view", 9, Keys(kCtrlHome, Times(7, kDown)),
         Calls(2, 8), 20},
        {"Alt+Y then Down: the next QSO is on the cursor row",
         3,
         Keys(kUp, kAltY, kDown),
         {"", "", "", "", "", "Q01", "Q03"},
         20},
        {"Alt+Y then Up: the cursor stays on the QSO it moved to",
         8,
         Keys(kUp, kAltY, kUp),
         {"Q01", "Q02", "Q03", "Q04", "Q05", "Q06", "Q08"},
         19},
        {"Alt+Y, then Up on the top row",
         9,
         Keys(Times(6, kUp), kAltY, kUp),
         {"Q01", "Q02", "Q04", "Q05", "Q06", "Q07", "Q08"},
         15},
        {"Alt+Y, then Down on the bottom row",
         9,
         Keys(kUp, kAltY, kDown),
         {"Q02", "Q03", "Q04", "Q05", "Q06", "Q07", "Q09"},
         20},
        {"Alt+Y below the view, Ctrl+Home: the cursor on the first QSO", 12, Keys(kAltY, kCtrlHome),
         Calls(1, 7), 14},
        {"Alt+Y below the view, PgUp to the first page: the cursor on the first QSO", 10,
         Keys(kAltY, kPgUp), Calls(1, 7), 14},
        {"Alt+Y on the first page, Ctrl+Home: the cursor on the first QSO",
         12,
         Keys(kCtrlHome, kDown, kDown, kDown, kAltY, kCtrlHome),
         {"Q01", "Q02", "Q03", "Q05", "Q06", "Q07", "Q08"},
         14},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        FillNumbered(t, c.qsos);
        Play(t, c.script);
        ASSERT_FALSE(RunEditor(t)) << "the editor was left";
        EXPECT_EQ(ShownCalls(t), c.rows) << t.Dump();
        EXPECT_EQ(t.screen().CursorRow(), c.cursorRow) << t.Dump();
    }
}

TEST(LogEditor, ViewAndEditLineDrawing) {
    TestProgram t;
    FillNumbered(t, 2);
    t.p().entry.ActiveField = 1;
    t.p().entry.CursorColumn = 3;
    ASSERT_FALSE(RunEditor(t));
    // Black on light grey, the points not shown, rows 14..18 empty.
    EXPECT_EQ(t.Text(3, 19, 51),
              " 14  CW 12:00    " + Pad("Q01", 10) + " 2001  3005 " + Pad("", 12));
    EXPECT_EQ(t.Text(3, 14, 51), std::string(51, ' '));
    EXPECT_EQ(t.Bg(3, 14), 7);
    EXPECT_EQ(t.Fg(20, 19), 0);
    EXPECT_EQ(t.Bg(53, 20), 7);
    // The cursor on the same character of the call as in the entry line.
    EXPECT_EQ(t.screen().CursorColumn(), 4 + 16 + 2);
    EXPECT_EQ(t.screen().CursorRow(), 20);

    TestProgram n;
    FillNumbered(n, 2);
    n.p().entry.ActiveField = 2;
    n.p().entry.CursorColumn = 2;
    ASSERT_FALSE(RunEditor(n));
    EXPECT_EQ(n.screen().CursorColumn(), 4 + 33 + 1);
}

// Editing one row: the record it leaves behind. The cursor starts on the received number
// (number field, column 1) or on the call (call field, column 1).
struct EditCase {
    const char* name;
    std::string record;
    int field;  // 1 call, 2 number
    KeyScript script;
    std::string expected;  // the record after the editor was left
};

TEST(LogEditor, EditingARow) {
    const std::string kept = Record("UA3DX");
    const std::vector<EditCase> cases = {
        {"253 into an empty received field", Record("UA3DX", ""), 2, Keys("253", kEnter),
         "FEB.0214  CW 12:00 UA3DX      2001  2053 "},
        {"one digit gets the zone of the call: RA4FA is in zone 3", Record("RA4FA", ""), 2,
         Keys("5", kEnter), "FEB.0214  CW 12:00 RA4FA      2001  3005 "},
        {"two digits get 00 after the zone", Record("UA3DX", ""), 2, Keys("25", kEnter),
         "FEB.0214  CW 12:00 UA3DX      2001  2005 "},
        {"clearing the received number stores ?", Record("UA3DX"), 2, Keys(Times(5, kDel), kEnter),
         "FEB.0214  CW 12:00 UA3DX      2001  ?    "},
        {"erasing only the call shifts the exchanges", Record("UA3DX"), 1,
         Keys(Times(10, kDel), kEnter), "FEB.0214  CW 12:00 2001       3005  ?    "},
        {"20 typed over the band of a 14 MHz QSO", Record("UA3DX"), 1,
         Keys(kHome, kDel, kDel, "20", kEnter), "FEB.0220  CW 12:00 UA3DX      2001  3005 "},
        {"Esc keeps the typed change", Record("UA3DX"), 1, Keys(kEnd, kBackspace, "7", kEsc),
         "FEB.0214  CW 12:00 UA3DX      2001  3007 "},
        {"Alt+E leaves too, committing", Record("UA3DX"), 1, Keys(Times(5, kRight), "/P", kAltE),
         "FEB.0214  CW 12:00 UA3DX/P    2001  3005 "},
        {"mode letters at columns 5 and 6; Alt+X leaves", Record("UA3DX"), 1,
         Keys(kHome, Times(4, kRight), kDel, kDel, "sb", Ext(keys::kAltX)),
         "FEB.0214  SB 12:00 UA3DX      2001  3005 "},
        {"keys not allowed at the column change nothing", kept, 1,
         Keys(kHome, "A:/.", kRight, "A:", kHome, kBackspace, kLeft, kEnter), kept},
        {"moving without typing leaves the record as it was", kept, 1,
         Keys(kLeft, kRight, kHome, kEnd, Ext(keys::kF1), kEnter), kept},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        scoring::BuildOblastTables(t.p());
        t.p().log.QsoList = {c.record};
        t.p().entry.ActiveField = static_cast<std::uint8_t>(c.field);
        t.p().entry.CursorColumn = 1;
        Play(t, c.script);
        ASSERT_TRUE(RunEditor(t)) << t.Dump();
        ASSERT_EQ(t.p().log.QsoList.size(), 1u);
        // The rewrite recomputes the points behind the first 41 characters.
        EXPECT_EQ(t.p().log.QsoList[0].substr(0, 41), c.expected.substr(0, 41));
    }
}

TEST(LogEditor, DownOnTheLastQsoLeavesAndDrawsTheRecentQsos) {
    TestProgram t;
    FillNumbered(t, 3);
    t.keys().Extended(keys::kDown);
    ASSERT_TRUE(RunEditor(t));
    EXPECT_EQ(t.p().log.QsoList.size(), 3u);
    EXPECT_EQ(t.p().log.QsoList[2], Record("Q03", "3005", "14", "2003"));
    // The log frame back in blue, the QSOs with their points.
    EXPECT_EQ(t.Text(3, 20, 51), " 14  CW 12:00    " + Pad("Q03", 10) + " 2003  3005  12 10 50 MA");
    EXPECT_EQ(t.Bg(3, 14), 1);
    EXPECT_EQ(t.Fg(20, 20), 7);
    EXPECT_EQ(t.Text(4, 17, 50), std::string(50, ' '));
    // The resting colours.
    EXPECT_EQ(t.screen().Background(), 7);
    EXPECT_EQ(t.screen().Foreground(), 1);
}

TEST(LogEditor, DeletingRowsInTheEditor) {
    // Alt+Y on the middle QSO, then Down: it is gone, and leaving keeps the others.
    TestProgram t;
    FillNumbered(t, 3);
    Play(t, Keys(kUp, kAltY, kDown, kEnter));
    ASSERT_TRUE(RunEditor(t));
    ASSERT_EQ(t.p().log.QsoList.size(), 2u);
    EXPECT_EQ(t.p().log.QsoList[0].substr(19, 10), Pad("Q01", 10));
    EXPECT_EQ(t.p().log.QsoList[1].substr(19, 10), Pad("Q03", 10));

    // A call that sorts before "1" removes the QSO too; one beginning with "1" does not.
    TestProgram z;
    z.p().log.QsoList = {Record("1A1A"), Record("UA3DX")};
    z.p().entry.ActiveField = 1;
    z.p().entry.CursorColumn = 1;
    // The cursor column stays when the row changes: "0" left it on column 18.
    Play(z, Keys("0", kUp, Times(3, kRight), "/", kEnter));
    ASSERT_TRUE(RunEditor(z));
    ASSERT_EQ(z.p().log.QsoList.size(), 1u);
    EXPECT_EQ(z.p().log.QsoList[0].substr(0, 41), "FEB.0214  CW 12:00 1A1A/      2001  3005 ");
}

// Leaving after a change: the log rewritten from the list with every point worked out again,
// and the values taken from the newest QSO, by logging mode.
TEST(LogEditor, LeavingAfterAChangeRewritesTheLog) {
    for (const std::uint8_t mode : {ui::kOperating, ui::kWritelog}) {
        SCOPED_TRACE(mode);
        Contest c({kA, kB, Record("RA4FA", "3010", "14", "2003", "13:45")}, 4);
        auto& p = c.t.p();
        p.setup.LoggingMode = mode;
        p.time.LastMinute = 7;
        p.console.LastLogHour = "11";
        p.time.LastLogMinute = "59";
        p.console.LastSentExchange = "2099";
        p.entry.ActiveField = 2;
        p.entry.CursorColumn = 1;
        // RA3DA's received number becomes zone 2: it earns zone 2's points, and RA4FA is now
        // the first QSO from zone 3.
        Play(c.t, Keys(kUp, kUp, Times(5, kDel), "253", kEnter));
        ASSERT_TRUE(RunEditor(c.t));
        EXPECT_EQ(c.Log(), c.Expected({Line("RA3DA", "2001", "2053", "11  10  50  3D"), kLineB,
                                       Line("RA4FA", "2003", "3010", "12  10  50  4F", "13:45")}));
        ExpectTotals(p.scoring.Total, 3, 35, 30, 150, 150);
        EXPECT_EQ(p.console.CycleEnd, 2);
        EXPECT_EQ(p.console.LastSentExchange.Str(), "2003");
        EXPECT_EQ(p.setup.SentSerial, 4);
        EXPECT_EQ(c.ShownCall(18), "RA3DA");
        EXPECT_EQ(c.t.Text(4, 18, 50), "14  CW 12:00    RA3DA      2001  2053  11 10 50 3D");
        if (mode == ui::kOperating) {
            EXPECT_EQ(p.time.LastMinute, 7);
            EXPECT_EQ(p.console.ForceClockRedraw, 1);
            EXPECT_EQ(p.console.LastLogHour.Str(), "11");
        } else {
            EXPECT_EQ(p.time.LastMinute, 7);
            EXPECT_EQ(p.console.LastLogHour.Str(), "13");
            EXPECT_EQ(p.time.LastLogMinute.Str(), "45");
        }
    }
}

TEST(LogEditor, RewrittenRecords) {
    // The band typed as "20": the record keeps the text, the log line names 14 MHz.
    Contest band({kA}, 2);
    band.t.p().entry.ActiveField = 1;
    Play(band.t, Keys(kHome, kDel, kDel, "20", kEnter));
    ASSERT_TRUE(RunEditor(band.t));
    EXPECT_EQ(band.t.p().log.QsoList[0].substr(6, 3), "20 ");
    EXPECT_EQ(band.Log(), band.Expected({kLineA}));

    // A cleared received number scores no QSO points.
    Contest cleared({kA}, 2);
    cleared.t.p().entry.ActiveField = 2;
    cleared.t.p().entry.CursorColumn = 1;
    Play(cleared.t, Keys(Times(5, kDel), kEnter));
    ASSERT_TRUE(RunEditor(cleared.t));
    EXPECT_EQ(cleared.Log(), cleared.Expected({Line("RA3DA", "2001", "?", " -  10      3D")}));
    ExpectTotals(cleared.t.p().scoring.Total, 1, 0, 10, 0, 50);
}

TEST(LogEditor, DeletingTheNewestQsoStepsTheSerialBack) {
    Contest c({kA, kB, kC}, 4);
    Play(c.t, Keys(kAltY, kEnter));
    ASSERT_TRUE(RunEditor(c.t));
    EXPECT_EQ(c.Log(), c.Expected({kLineA, kLineB}));
    EXPECT_EQ(c.t.p().setup.SentSerial, 3);
    EXPECT_EQ(c.t.p().console.LastSentExchange.Str(), "2002");

    // An older QSO deleted: the serial stays.
    Contest older({kA, kB, kC}, 4);
    Play(older.t, Keys(kUp, kAltY, kDown, kEnter));
    ASSERT_TRUE(RunEditor(older.t));
    EXPECT_EQ(older.Log(), older.Expected({kLineA, kLineC}));
    EXPECT_EQ(older.t.p().setup.SentSerial, 4);

    // The only QSO deleted: the header alone, and the last sent exchange keeps its value.
    Contest only({kA}, 2);
    only.t.p().console.LastSentExchange = "2001";
    Play(only.t, Keys(kAltY, kDown));
    ASSERT_TRUE(RunEditor(only.t));
    EXPECT_EQ(only.Log(), only.Expected({}));
    EXPECT_TRUE(only.t.p().log.QsoList.empty());
    EXPECT_EQ(only.t.p().setup.SentSerial, 1);
    EXPECT_EQ(only.t.p().console.LastSentExchange.Str(), "2001");
}

TEST(LogEditor, LeavingWithoutAChangeLeavesTheLogAlone) {
    Contest c({kA, kB, kC}, 4);
    const std::string log = c.Log(), old = c.Old();
    c.t.p().time.LastMinute = 7;
    c.t.p().entry.ActiveField = 2;
    c.t.p().entry.CursorColumn = 1;
    Play(c.t, Keys(kUp, "X", kDown, kEsc));  // "X" is not allowed on the received number
    ASSERT_TRUE(RunEditor(c.t));
    EXPECT_EQ(c.Log(), log);
    EXPECT_EQ(c.Old(), old);
    EXPECT_EQ(c.t.p().console.CycleEnd, 0);
    EXPECT_EQ(c.t.p().time.LastMinute, 7);
    EXPECT_EQ(c.ShownCall(20), "RA4FA");
}

TEST(LogRecentQsos, TheLastSevenQsosWithTheirPoints) {
    struct Case {
        int qsos;
        std::vector<std::string> rows;
    };
    for (const Case& c : std::vector<Case>{
             {1, Calls(1, 1, 6)}, {6, Calls(1, 6, 1)}, {7, Calls(1, 7)}, {12, Calls(6, 12)}}) {
        SCOPED_TRACE(c.qsos);
        TestProgram t;
        FillNumbered(t, c.qsos);
        log::ShowRecentQsos(t.p());
        EXPECT_EQ(ShownCalls(t), c.rows) << t.Dump();
        EXPECT_EQ(t.Bg(4, 20), 1);
        EXPECT_EQ(t.Fg(4, 20), 7);
    }
    // One row: band, mode, time, four blanks, call to the oblast; a one-digit points text
    // leaves no stale character behind; column 54 (the frame) is not touched.
    TestProgram t;
    t.p().log.QsoList = {Record("UA3DX")};
    log::ShowRecentQsos(t.p());
    EXPECT_EQ(t.Text(4, 20, 50), "14  CW 12:00    UA3DX      2001  3005  12 10 50 MA");
    t.p().log.QsoList[0] = Record("UA3DX").substr(0, 42) + "5 10 50 MA";
    log::ShowRecentQsos(t.p());
    EXPECT_EQ(t.Text(4, 20, 50), "14  CW 12:00    UA3DX      2001  3005  5 10 50 MA ");
    EXPECT_EQ(t.Bg(53, 20), 1);
    EXPECT_EQ(t.Bg(54, 20), 0);
    // No QSO: nothing is written.
    TestProgram e;
    log::ShowRecentQsos(e.p());
    EXPECT_EQ(e.Bg(4, 20), 0);
}

}  // namespace
}  // namespace kelp::testing
