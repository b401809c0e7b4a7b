#pragma once
// The real terminal: the program's TextScreen copied to curses whenever the program is about to
// wait, the terminal modes set up at start and put back at every way out.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/linux/colours.h"
#include "platform/linux/key_decoder.h"
#include "platform/text_screen.h"

struct screen;

namespace kelp::platform::linux_platform {

// The line shown while the terminal is smaller than the screen.
std::string EnlargeRequest(int columns, int rows);

// True when the locale's character set is UTF-8 (call setlocale first).
bool LocaleIsUtf8();

struct TerminalOptions {
    std::FILE* out = stdout;
    std::FILE* in = stdin;
    const char* type = nullptr;  // nullptr: $TERM
};

class Terminal {
  public:
    explicit Terminal(const TextScreen& screen) : screen_(screen) {}
    ~Terminal() { Restore(); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Starts curses on the terminal; false, with the reason, when it cannot be used.
    bool Start(std::string& error, const TerminalOptions& options = {});
    // Puts the terminal back as it was; safe to call more than once.
    void Restore();
    bool Started() const { return session_ != nullptr; }

    // Copies the screen to the terminal when it changed since the last copy.
    void Refresh();
    // The terminal changed its size (curses reported KEY_RESIZE): redraw everything.
    void Resized();

    int InputFd() const { return inputFd_; }
    const KeyDecoder& Decoder() const { return decoder_; }
    ColourMode Colours() const { return mode_; }

  private:
    void SetUpKeys();
    void SetUpColours();
    void DrawAll();
    void ShowEnlargeRequest();

    const TextScreen& screen_;
    ::screen* session_ = nullptr;
    std::FILE* out_ = nullptr;
    int inputFd_ = -1;
    KeyDecoder decoder_;
    ColourMode mode_ = ColourMode::kNone;
    bool drawn_ = false;  // the last frame is on the terminal
    // The cells as last handed to curses; only changed cells are handed over again.
    std::array<Cell, kScreenColumns * kScreenRows> shown_{};
    bool tooSmall_ = false;
    std::uint64_t generation_ = 0;
    int cursorColumn_ = 0, cursorRow_ = 0;
    bool cursorVisible_ = false;
    int cursorShape_ = -1;  // what curs_set was last given
};

}  // namespace kelp::platform::linux_platform
