/*
 * Shows the program's character screen on a curses terminal and teaches curses the extra keys.
 * Start opens the session, sets up colours and keys and registers the bytes and modes for a crash;
 * Restore undoes it. In between, Refresh compares the screen's generation and cursor with those
 * last shown, and DrawAll sends curses only the cells that differ from the copy in shown_.
 * Clearing drawn_ makes that copy count for nothing, so the next Refresh draws every cell.
 */
#include "platform/linux/terminal.h"

#include <langinfo.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/linux/code_page.h"
#include "platform/linux/signals.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace kelp::platform::linux_platform {

namespace {

// xterm: Meta sends Escape (Alt+letter arrives as Esc, letter), and modified keys are
// reported (Ctrl+Enter as CSI 27;5;13~). Terminals that do not know them ignore them.
constexpr const char* kModesOn = "\x1b[?1036h\x1b[>4;1m";
constexpr const char* kModesOff = "\x1b[?1036l\x1b[>4m";

// How long curses waits after an Esc for the rest of a key's sequence before it takes it as the
// Esc key alone.
constexpr int kEscDelayMs = 25;
// Above the codes curses defines itself, so an own key cannot be mistaken for a KEY_ constant.
constexpr int kFirstOwnKeyCode = KEY_MAX + 1;

void WriteRaw(std::FILE* out, const char* bytes) {
    std::fputs(bytes, out);
    std::fflush(out);
}

// tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
// capability; both become an empty string. It needs a terminal already set up by newterm.
std::string Capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

}  // namespace

// Cut to the width so that it stays on one line: at 40 x 20 the 52 characters end after the
// opening bracket.
std::string EnlargeRequest(int columns, int rows) {
    std::string text = "Please enlarge the terminal to 80 x 25 (now " + std::to_string(columns) +
                       " x " + std::to_string(rows) + ")";
    if (columns >= 0 && text.size() > static_cast<std::size_t>(columns)) text.resize(columns);
    return text;
}

// Reports the locale in force now, so setlocale must have run before; until then the C locale
// answers.
bool LocaleIsUtf8() {
    const char* set = nl_langinfo(CODESET);
    return set != nullptr && (strcasecmp(set, "UTF-8") == 0 || strcasecmp(set, "utf8") == 0);
}

bool Terminal::Start(std::string& error, const TerminalOptions& options) {
    if (Started()) return true;
    out_ = options.out;
    inputFd_ = fileno(options.in);
    if (!isatty(inputFd_) || !isatty(fileno(out_))) {
        error = "kelp needs a terminal";
        return false;
    }
    // Read before newterm changes the modes, as these are what a crash has to set back.
    termios original{};
    tcgetattr(inputFd_, &original);
    set_escdelay(kEscDelayMs);
    session_ = newterm(options.type, out_, options.in);
    if (session_ == nullptr) {
        // With no type given newterm goes by TERM, so the message names that one.
        const char* type = options.type != nullptr ? options.type : getenv("TERM");
        error =
            std::string("cannot use the terminal type \"") + (type != nullptr ? type : "") + "\"";
        return false;
    }
    set_term(session_);
    set_escdelay(kEscDelayMs);
    // Raw mode hands over Ctrl+C, Ctrl+Z and the like as keys instead of signals, and nonl keeps
    // Return apart from Ctrl+J.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // A resize between curses reading the size and catching SIGWINCH would go unseen.
    winsize size{};
    if (ioctl(fileno(out_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != LINES || size.ws_col != COLS))
        resizeterm(size.ws_row, size.ws_col);
    // Both need the running session: the colour counts come from start_color, the key names from
    // the terminal's description.
    SetUpColours();
    SetUpKeys();
    // Until curses has been suspended once it takes itself for a plain terminfo user and
    // flushes its output at every cursor move, so a frame leaves in many small writes. Leaving
    // and entering once at the start makes every later frame a single write.
    endwin();
    refresh();
    WriteRaw(out_, kModesOn);
    // What a crash handler writes to get the terminal back.
    SetCrashRestore(fileno(out_),
                    std::string(kModesOff) + Capability("sgr0") + Capability("cnorm") +
                        Capability("rmkx") + Capability("rmcup"),
                    original);
    drawn_ = false;
    return true;
}

void Terminal::Restore() {
    if (!Started()) return;
    ClearCrashRestore();
    // The cursor is made visible and the key modes are taken back while curses still runs;
    // delscreen must come after endwin.
    curs_set(1);
    refresh();
    WriteRaw(out_, kModesOff);
    endwin();
    delscreen(session_);
    session_ = nullptr;
}

void Terminal::SetUpColours() {
    mode_ = ColourMode::kNone;
    // COLORS and COLOR_PAIRS hold values only after start_color, hence the order. Without colours
    // the mode stays kNone.
    if (has_colors() && start_color() == OK) mode_ = ChooseColourMode(true, COLORS, COLOR_PAIRS);
    for (const auto& pair : ColourPairs(mode_))
        init_pair(static_cast<short>(pair.pair), static_cast<short>(pair.foreground),
                  static_cast<short>(pair.background));
}

namespace {

// keybound returns an allocated copy of the first sequence bound to the code, which the caller
// must free.
bool HasBinding(int code) {
    char* bound = keybound(code, 0);
    if (bound == nullptr) return false;
    std::free(bound);
    return true;
}

}  // namespace

// Maps each extra key by its terminfo name where the terminal has one, then by its listed
// sequences. A sequence curses already knows keeps its code and is only mapped; an unknown one
// gets an own code.
void Terminal::SetUpKeys() {
    int ownCode = kFirstOwnKeyCode;
    for (const auto& extra : ExtraKeys()) {
        if (extra.terminfoName != nullptr) {
            const std::string sequence = Capability(extra.terminfoName);
            if (!sequence.empty()) {
                // Positive is the code bound to the sequence, 0 means unbound, and -1 that it
                // clashes with a longer or shorter binding. A clashing sequence is left alone,
                // here and below.
                const int code = key_defined(sequence.c_str());
                if (code > 0) decoder_.Map(code, extra.key);
            }
        }
        for (const char* sequence : extra.sequences) {
            int code = key_defined(sequence);
            // The terminal's own extended keys (kDN5 and the like) hold codes above KEY_MAX
            // too: an own code is one nothing is bound to yet.
            while (code == 0 && HasBinding(ownCode)) ++ownCode;
            // If the terminal itself holds KEY_MAX + 1 and + 2, the first new sequence gets
            // KEY_MAX + 3 and the search goes on from + 4.
            if (code == 0 && define_key(sequence, ownCode) == OK) code = ownCode++;
            if (code > 0) decoder_.Map(code, extra.key);
        }
    }
}

void Terminal::ShowEnlargeRequest() {
    curs_set(0);
    // Keeps the record in step with curs_set, so that Refresh turns the cursor on again when it
    // should show.
    cursorShape_ = 0;
    erase();
    const std::string text = EnlargeRequest(COLS, LINES);
    mvaddnstr(0, 0, text.c_str(), COLS);
    refresh();
}

void Terminal::DrawAll() {
    const bool everything = !drawn_;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& cell = screen_.At(column, row);
            // Screen positions count from 1, the array and curses from 0: with 80 columns, row 2
            // column 1 is entry 80.
            Cell& shown = shown_[(row - 1) * kScreenColumns + (column - 1)];
            if (!everything && cell.ch == shown.ch && cell.attr == shown.attr) continue;
            shown = cell;
            const CellStyle style = StyleOf(cell.attr, mode_);
            attr_t attrs = A_NORMAL;
            if (style.bold) attrs |= A_BOLD;
            if (style.reverse) attrs |= A_REVERSE;
            const wchar_t glyph[2] = {static_cast<wchar_t>(GlyphOf(cell.ch)), L'\0'};
            cchar_t out;
            setcchar(&out, glyph, attrs, static_cast<short>(style.pair), nullptr);
            mvadd_wch(row - 1, column - 1, &out);
        }
    }
}

void Terminal::Refresh() {
    if (!Started()) return;
    const bool small = LINES < kScreenRows || COLS < kScreenColumns;
    if (small) {
        // Drawn once when the terminal becomes too small. A further resize goes through Resized,
        // which clears tooSmall_, so the request appears again with the new size.
        if (!tooSmall_) ShowEnlargeRequest();
        tooSmall_ = true;
        return;
    }
    if (tooSmall_) {
        tooSmall_ = false;
        // The request erased the curses window, so comparing with shown_ would leave the unchanged
        // cells blank.
        drawn_ = false;
        clearok(curscr, TRUE);
    }
    // The cursor is compared apart from the generation, so a move of the cursor alone is also
    // sent.
    const bool unchanged =
        drawn_ && screen_.Generation() == generation_ && screen_.CursorColumn() == cursorColumn_ &&
        screen_.CursorRow() == cursorRow_ && screen_.CursorVisible() == cursorVisible_;
    if (unchanged) return;
    generation_ = screen_.Generation();
    cursorColumn_ = screen_.CursorColumn();
    cursorRow_ = screen_.CursorRow();
    cursorVisible_ = screen_.CursorVisible();
    DrawAll();
    const int shape = cursorVisible_ ? 1 : 0;
    if (shape != cursorShape_) {
        curs_set(shape);
        cursorShape_ = shape;
    }
    // Comes after DrawAll, since each cell added moves the curses cursor.
    move(cursorRow_ - 1, cursorColumn_ - 1);
    refresh();
    drawn_ = true;
}

// Repaints from nothing, as the old contents cannot be relied on after a resize. Refresh decides
// by LINES and COLS, so curses must have taken in the new size before this call.
void Terminal::Resized() {
    if (!Started()) return;
    drawn_ = false;
    tooSmall_ = false;
    clearok(curscr, TRUE);
    erase();
    Refresh();
}

}  // namespace kelp::platform::linux_platform
