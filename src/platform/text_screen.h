#pragma once
// The 80 x 25 text screen as a grid of cells (byte + attribute) with a current window, text and
// background colours and a cursor. Every drawing primitive of the program writes into it; the
// Linux terminal copies it to the real terminal before the program waits, and tests read it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelp::platform {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;  // background << 4 | foreground
};

class TextScreen {
  public:
    TextScreen();

    // Window in screen coordinates (1-based, inclusive); the cursor goes to its top-left cell.
    // Out-of-range or inverted corners leave the window unchanged, as a DOS text window does.
    void Window(int x1, int y1, int x2, int y2);
    void TextColor(int foreground);       // 0..15
    void TextBackground(int background);  // 0..7
    void ClrScr();                        // fill the window with blanks in the current colours
    void ClrEol();                        // from the cursor to the window's right edge
    void GotoXY(int x, int y);            // window-relative; ignored outside the window
    // Writes bytes at the cursor: CR goes to column 1, LF one row down, BS one column left;
    // a byte written in the last column moves the cursor to the next row, and moving below the
    // last row scrolls the window up by one row.
    void Write(std::string_view text);
    void Write(char c) { Write(std::string_view(&c, 1)); }
    void WriteLn(std::string_view text = {});  // text, then CR LF

    int WhereX() const { return cursorX_; }  // window-relative
    int WhereY() const { return cursorY_; }
    int WindowLeft() const { return x1_; }
    int WindowTop() const { return y1_; }
    int WindowRight() const { return x2_; }
    int WindowBottom() const { return y2_; }
    int Foreground() const { return foreground_; }
    int Background() const { return background_; }
    std::uint8_t Attribute() const {
        return static_cast<std::uint8_t>(background_ << 4 | foreground_);
    }

    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool CursorVisible() const { return cursorVisible_; }
    // The hardware cursor in screen coordinates.
    int CursorColumn() const { return x1_ + cursorX_ - 1; }
    int CursorRow() const { return y1_ + cursorY_ - 1; }

    // Readers, in screen coordinates (1-based).
    const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
    char CharAt(int column, int row) const { return static_cast<char>(At(column, row).ch); }
    int ForegroundAt(int column, int row) const { return At(column, row).attr & 0x0F; }
    int BackgroundAt(int column, int row) const { return (At(column, row).attr >> 4) & 0x07; }
    std::string Text(int column, int row, int length) const;
    std::string RowText(int row) const { return Text(1, row, kScreenColumns); }
    // The whole screen as 25 lines, for failure messages.
    std::string Dump() const;

    // Changes since the last call (the terminal uses this to skip unchanged frames).
    std::uint64_t Generation() const { return generation_; }

  private:
    static int Index(int column, int row) { return (row - 1) * kScreenColumns + (column - 1); }
    void NewLine();
    void ScrollUp();

    std::array<Cell, kScreenColumns * kScreenRows> cells_{};
    int x1_ = 1, y1_ = 1, x2_ = kScreenColumns, y2_ = kScreenRows;
    int cursorX_ = 1, cursorY_ = 1;
    int foreground_ = 7, background_ = 0;
    bool cursorVisible_ = true;
    std::uint64_t generation_ = 0;
};

}  // namespace kelp::platform
