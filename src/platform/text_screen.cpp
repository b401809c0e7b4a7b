/*
 * Keeps a text screen in memory as a grid of cells, each a character with its colour attribute.
 * Window corners are absolute and count from 1, while the cursor counts from 1 within the window,
 * so each cell access adds the two and subtracts 1. Writing, clearing and scrolling stay inside
 * the window. generation_ goes up when cells, window or cursor may have changed, which lets a
 * reader notice that.
 */
#include "platform/text_screen.h"

namespace kelp::platform {

TextScreen::TextScreen() = default;

void TextScreen::Window(int x1, int y1, int x2, int y2) {
    // A window that does not fit the screen is ignored whole, and the old one stays with its
    // cursor.
    if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    cursorX_ = 1;
    cursorY_ = 1;
    ++generation_;
}

void TextScreen::TextColor(int foreground) {
    // Colours wrap instead of failing: 17 becomes 1 here, and a background of 9 becomes 1 below,
    // having three bits only.
    foreground_ = foreground & 0x0F;
}

void TextScreen::TextBackground(int background) {
    background_ = background & 0x07;
}

void TextScreen::ClrScr() {
    Cell blank{' ', Attribute()};
    for (int row = y1_; row <= y2_; ++row)
        for (int column = x1_; column <= x2_; ++column) cells_[Index(column, row)] = blank;
    cursorX_ = 1;
    cursorY_ = 1;
    ++generation_;
}

void TextScreen::ClrEol() {
    Cell blank{' ', Attribute()};
    int row = y1_ + cursorY_ - 1;
    for (int column = x1_ + cursorX_ - 1; column <= x2_; ++column)
        cells_[Index(column, row)] = blank;
    ++generation_;
}

void TextScreen::GotoXY(int x, int y) {
    if (x < 1 || y < 1 || x > x2_ - x1_ + 1 || y > y2_ - y1_ + 1) return;
    cursorX_ = x;
    cursorY_ = y;
    ++generation_;
}

void TextScreen::ScrollUp() {
    // Runs from the top down because each row takes the one below it; the other way round, the
    // bottom row would be copied into all of them.
    for (int row = y1_; row < y2_; ++row)
        for (int column = x1_; column <= x2_; ++column)
            cells_[Index(column, row)] = cells_[Index(column, row + 1)];
    Cell blank{' ', Attribute()};
    for (int column = x1_; column <= x2_; ++column) cells_[Index(column, y2_)] = blank;
}

void TextScreen::NewLine() {
    // The column stays as it is; a caller that wants the line's start sets it, as WriteLn does
    // with "\r\n".
    if (cursorY_ < y2_ - y1_ + 1) {
        ++cursorY_;
    } else {
        ScrollUp();
    }
}

void TextScreen::Write(std::string_view text) {
    const int width = x2_ - x1_ + 1;
    for (char raw : text) {
        auto c = static_cast<unsigned char>(raw);
        switch (c) {
            case '\r':
                cursorX_ = 1;
                break;
            case '\n':
                NewLine();
                break;
            case '\b':
                if (cursorX_ > 1) --cursorX_;
                break;
            case 7:  // bell: the speaker is the program's, not the screen's
                break;
            default:
                cells_[Index(x1_ + cursorX_ - 1, y1_ + cursorY_ - 1)] = Cell{c, Attribute()};
                // Wraps as soon as the last column is filled, so a character in the window's
                // bottom right cell scrolls the window at once.
                if (++cursorX_ > width) {
                    cursorX_ = 1;
                    NewLine();
                }
        }
    }
    ++generation_;
}

void TextScreen::WriteLn(std::string_view text) {
    Write(text);
    Write("\r\n");
}

std::string TextScreen::Text(int column, int row, int length) const {
    std::string out;
    // Reads the screen, not the window, and comes back shorter than length when it meets the right
    // edge.
    for (int i = 0; i < length && column + i <= kScreenColumns; ++i)
        out.push_back(CharAt(column + i, row));
    return out;
}

std::string TextScreen::Dump() const {
    std::string out;
    for (int row = 1; row <= kScreenRows; ++row) {
        std::string line = RowText(row);
        for (char& c : line) {
            auto u = static_cast<unsigned char>(c);
            // Codes 176 to 223 show as '#' and others outside printable ASCII as '.', so the dump
            // is plain ASCII with one character for each cell.
            if (u < 32 || u > 126) c = u >= 176 && u <= 223 ? '#' : '.';
        }
        out += (row < 10 ? " " : "") + std::to_string(row) + "|" + line + "|\n";
    }
    return out;
}

}  // namespace kelp::platform
