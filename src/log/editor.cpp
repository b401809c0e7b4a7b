#include "log/editor.h"

#include <array>
#include <string>
#include <string_view>

#include "log/commit_row.h"
#include "log/rewrite.h"
#include "scoring/displays.h"
#include "scoring/entry_check.h"
#include "scoring/rate.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kelp::log {

namespace {

namespace scan = ui::scan;

// The log frame's seven rows of QSOs (screen rows 14..20).
constexpr int kFirstRow = 14;
constexpr int kViewRows = 7;
constexpr int kLastViewRow = kViewRows - 1;

// The edit line: 38 characters shown, the cursor on columns 1..39, the buffer up to 50.
constexpr int kShownLength = 38;
constexpr int kLastColumn = 39;
constexpr std::size_t kBufferLength = 50;
// Alt+Y blanks the row: the commit then finds no call and removes the QSO.
constexpr std::size_t kBlankRowLength = 37;

using namespace ui::colour;  // NOLINT: the colour names

// Record columns (1-based, inclusive) of a QSO list record, as shown on screen:
//          1111111111222222222233333333334444444444555
// 1234567890123456789012345678901234567890123456789012
// FEB.0214  CW 12:34 UA3DX      2001  3005  12 10 50 DX
// date  band mode time call       sent  rcvd  points
std::string Slice(std::string_view record, std::size_t first, std::size_t last) {
    std::string text(first <= record.size() ? record.substr(first - 1, last - first + 1) : "");
    text.resize(last - first + 1, ' ');
    return text;
}

// The one drawing of a record: band, mode and time, four blanks, then call, sent and received
// exchange, and the four points texts when asked for. The editor's rows and its edit line
// show it without the points; the list of recent QSOs with them.
std::string RecordText(std::string_view record, bool withPoints) {
    return Slice(record, 7, 18) + "    " + Slice(record, 20, withPoints ? 53 : 41);
}

// Which characters may be typed at which cursor columns of the edit line, so that typing lands
// in the right field.
struct ColumnRange {
    int first = 0, last = -1;
};
struct InsertRule {
    std::string_view characters;
    std::array<ColumnRange, 6> columns;
};
constexpr std::array<InsertRule, 6> kInsertRules{{
    {"0123456789", {{{1, 3}, {8, 9}, {11, 12}, {17, 26}, {28, 32}, {34, 38}}}},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ?", {{{5, 6}, {17, 26}}}},
    {" ", {{{2, 4}, {7, 7}, {13, 27}, {32, 38}}}},
    {".", {{{2, 2}}}},
    {":", {{{10, 10}}}},
    {"/", {{{17, 26}}}},
}};

bool MayInsert(std::uint8_t code, int column) {
    for (const InsertRule& rule : kInsertRules) {
        if (rule.characters.find(static_cast<char>(code)) == std::string_view::npos) continue;
        for (const ColumnRange& range : rule.columns)
            if (column >= range.first && column <= range.last) return true;
    }
    return false;
}

struct Editor {
    int Top = 0;     // record shown on the first view row; 0 or less when fewer than 7 exist
    int Row = 0;     // view row of the cursor, 0..6
    int Column = 1;  // cursor column of the edit line, 1..39
    BoundedText<kBufferLength> Buffer;
    bool RowEdited = false;
    bool LogChanged = false;
    bool Leave = false;
    bool MovedUp = false;
    bool LastDeleted = false;
    std::string LastCommittedSent;
};

int QsoCount(const Program& p) {
    return static_cast<int>(p.log.QsoList.size());
}
int Current(const Editor& e) {
    return e.Top + e.Row;
}

void DrawView(Program& p, const Editor& e) {
    ui::ScreenBox(p, 3, kFirstRow, 53, kFirstRow + kLastViewRow, kLightGrey, kBlack);
    for (int row = 0; row < kViewRows; ++row) {
        const int record = e.Top + row;
        if (record < 1 || record > QsoCount(p)) continue;
        p.screen().GotoXY(1, row + 1);
        p.screen().Write(" " + RecordText(p.log.QsoList[record - 1], false));
    }
}

void ShowEditLine(Program& p, const Editor& e) {
    const int row = kFirstRow + e.Row;
    ui::ScreenBox(p, 4, row, 42, row, kLightGrey, kBlack);
    p.screen().Write(e.Buffer.View().substr(0, kShownLength));
    p.screen().GotoXY(e.Column, 1);
}

void MoveUp(Program& p, Editor& e) {
    (void)p;
    if (Current(e) <= 1) return;
    if (e.Row > 0) {
        --e.Row;
    } else {
        --e.Top;
    }
    e.MovedUp = true;
}

void MoveDown(Program& p, Editor& e) {
    if (Current(e) >= QsoCount(p)) {
        e.Leave = true;
    } else if (e.Row < kLastViewRow) {
        ++e.Row;
    } else if (e.Top + kLastViewRow < QsoCount(p)) {
        ++e.Top;
    }
}

void PageUp(Program& p, Editor& e) {
    (void)p;
    const int bottom = e.Top + kLastViewRow;
    if (bottom > 13) {
        e.Top -= kLastViewRow;
    } else if (bottom >= 7) {
        e.Top = 1;
    }
}

void PageDown(Program& p, Editor& e) {
    if (e.Top + 2 * kLastViewRow <= QsoCount(p)) {
        e.Top += kLastViewRow;
    } else {
        e.Top = QsoCount(p) - kLastViewRow;
    }
}

void FirstPage(Program& p, Editor& e) {
    if (QsoCount(p) <= kLastViewRow) return;
    e.Top = 1;
    e.Row = 0;
}

void LastPage(Program& p, Editor& e) {
    if (QsoCount(p) >= kLastViewRow) e.Top = QsoCount(p) - kLastViewRow;
    e.Row = kLastViewRow;
}

void BlankRow(Program& p, Editor& e) {
    e.Buffer = std::string(kBlankRowLength, ' ');
    const int row = kFirstRow + e.Row;
    ui::ScreenBox(p, 4, row, 53, row, kLightGrey, kBlack);
    e.RowEdited = true;
}

void Backspace(Editor& e) {
    if (e.Buffer.empty() || e.Column < 2) return;
    --e.Column;
    e.Buffer.Erase(static_cast<std::size_t>(e.Column - 1));
    e.RowEdited = true;
}

void LeaveEditor(Program& p, Editor& e) {
    (void)p;
    e.Leave = true;
}

// The extended keys of the editor; any other is ignored.
struct ExtendedAction {
    std::uint8_t scan;
    void (*act)(Program&, Editor&);
};
const std::array<ExtendedAction, 16> kExtendedActions{{
    {scan::kDel,
     [](Program&, Editor& e) {
         e.Buffer.Erase(static_cast<std::size_t>(e.Column - 1));
         e.RowEdited = true;
     }},
    {scan::kAltY, BlankRow},
    {scan::kLeft, [](Program&, Editor& e) { e.Column = e.Column > 1 ? e.Column - 1 : 1; }},
    {scan::kRight,
     [](Program&, Editor& e) { e.Column = e.Column < kLastColumn ? e.Column + 1 : kLastColumn; }},
    {scan::kHome, [](Program&, Editor& e) { e.Column = 1; }},
    {scan::kEnd, [](Program&, Editor& e) { e.Column = kShownLength; }},
    {scan::kUp, MoveUp},
    {scan::kDown, MoveDown},
    {scan::kPgUp, PageUp},
    {scan::kPgDn, PageDown},
    {scan::kCtrlHome, FirstPage},
    {scan::kCtrlPgUp, FirstPage},
    {scan::kCtrlEnd, LastPage},
    {scan::kCtrlPgDn, LastPage},
    {scan::kAltE, LeaveEditor},
    {scan::kAltX, LeaveEditor},
}};

void ActOnKey(Program& p, Editor& e, const ui::Key& key) {
    if (key.extended) {
        for (const ExtendedAction& action : kExtendedActions)
            if (action.scan == key.code) action.act(p, e);
        return;
    }
    if (key.code == 13 || key.code == 27) {
        e.Leave = true;
    } else if (key.code == 8) {
        Backspace(e);
    } else if (MayInsert(key.code, e.Column)) {
        e.Buffer.Insert(static_cast<std::size_t>(e.Column - 1), static_cast<char>(key.code));
        ++e.Column;
        e.RowEdited = true;
    }
}

// After a deletion the cursor must stand on an existing record: before record 1 it goes to
// record 1, past the last record to the last one.
void KeepCursorOnRecord(Program& p, Editor& e) {
    const int count = QsoCount(p);
    if (count == 0) {
        e.Leave = true;
    } else if (Current(e) < 1) {
        e.Top = count > kLastViewRow ? 1 : count - kLastViewRow;
        e.Row = 1 - e.Top;
    } else if (Current(e) > count) {
        e.Top = count - kLastViewRow;
        e.Row = kLastViewRow;
    }
}

// Commits the edited row; true when its QSO was removed.
bool Commit(Program& p, Editor& e, int record) {
    const bool wasLast = record == QsoCount(p);
    const CommittedRow committed = CommitRow(p, e.Buffer.View(), static_cast<std::size_t>(record));
    e.LogChanged = true;
    e.LastCommittedSent = committed.sent;
    if (!committed.deleted) return false;
    if (wasLast) e.LastDeleted = true;
    if (record > e.Top + kLastViewRow) {
        // The movement left the deleted QSO below the view: the view stays; on the first page
        // the cursor goes to record 1.
        if (e.Top == 1) e.Row = 0;
    } else {
        // The records behind the deleted one move up: the view follows them, and a cursor
        // that moved up to a record before it moves down with that record.
        --e.Top;
        if (e.MovedUp) ++e.Row;
    }
    KeepCursorOnRecord(p, e);
    return true;
}

std::string TrimRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view()
                                                     : text.substr(0, end + 1));
}

void Finish(Program& p, const Editor& e) {
    ui::ScreenBox(p, 3, kFirstRow, 53, kFirstRow + kLastViewRow, kBlue, kLightGrey);
    if (e.LogChanged) {
        RewriteLog(p);
        const auto& list = p.log.QsoList;
        if (p.setup.LoggingMode == ui::kOperating) {
            // The rate of the log as it now stands; the clock redraws at its next tick.
            scoring::RecountRate(p);
            p.console.ForceClockRedraw = 1;
        } else if (!list.empty()) {
            p.console.LastLogHour = Slice(list.back(), 14, 15);
            p.time.LastLogMinute = Slice(list.back(), 17, 18);
        }
        // With no QSO left the sent exchange of the last committed row is taken, unless that
        // row was blanked: then the last sent exchange keeps its value.
        const std::string sent =
            TrimRight(list.empty() ? e.LastCommittedSent : Slice(list.back(), 31, 35));
        if (!sent.empty()) p.console.LastSentExchange = sent;
        scoring::ShowBandTable(p);
    }
    ShowRecentQsos(p);
    ui::RestingColours(p);
    if (e.LastDeleted) scoring::StepSerial(p, -1);
}

}  // namespace

void ShowRecentQsos(Program& p) {
    auto& s = p.screen();
    s.Window(4, kFirstRow, 54, kFirstRow + kLastViewRow);
    s.TextColor(kLightGrey);
    s.TextBackground(kBlue);
    const int count = QsoCount(p);
    if (count == 0) return;
    // Fewer than seven QSOs stand at the bottom, under blank rows.
    const int blankRows = count < kViewRows ? kViewRows - count : 0;
    const int first = count < kViewRows ? 1 : count - kLastViewRow;
    const std::string blankLine(RecordText("", true).size(), ' ');
    std::string text;
    for (int row = 0; row < kViewRows; ++row) {
        if (row > 0) text += "\r\n";
        text += row < blankRows ? blankLine
                                : RecordText(p.log.QsoList[first + row - blankRows - 1], true);
    }
    s.Write(text);
}

void EditLog(Program& p) {
    if (p.log.QsoList.empty()) return;
    Editor e;
    e.Top = QsoCount(p) - kLastViewRow;
    e.Row = kLastViewRow;
    e.Column = p.entry.CursorColumn + (p.entry.ActiveField == 1 ? 16 : 33);
    if (e.Column > kLastColumn) e.Column = kLastColumn;
    // The view is drawn anew when the first row moved or a QSO left the list; otherwise only
    // the edit line moves, and an edited row keeps showing the text as typed.
    bool redraw = true;
    int drawnTop = e.Top;
    while (!e.Leave) {
        if (redraw) {
            DrawView(p, e);
            drawnTop = e.Top;
        }
        const int record = Current(e);
        e.Buffer = RecordText(p.log.QsoList[record - 1], false);
        e.RowEdited = false;
        e.MovedUp = false;
        const int top = e.Top, row = e.Row;
        while (e.Top == top && e.Row == row && !e.Leave) {
            ShowEditLine(p, e);
            ActOnKey(p, e, ui::ReadKey(p));
        }
        const bool deleted = e.RowEdited && Commit(p, e, record);
        redraw = deleted || e.Top != drawnTop;
    }
    Finish(p, e);
}

}  // namespace kelp::log
