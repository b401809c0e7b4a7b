#pragma once
// A byte string with a fixed maximum length. Assigning a longer text keeps its first N bytes;
// inserting into a full text drops the last byte. Every field of the logger that has a width
// is one of these, so no call site re-implements truncation.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelp::platform {

template <std::size_t N>
class BoundedText {
  public:
    static constexpr std::size_t kCapacity = N;

    BoundedText() = default;
    BoundedText(std::string_view text) { Assign(text); }  // NOLINT: implicit on purpose
    BoundedText(const char* text) { Assign(text); }       // NOLINT
    BoundedText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    BoundedText& operator=(const char* text) {
        Assign(text);
        return *this;
    }
    BoundedText& operator=(const std::string& text) {
        Assign(text);
        return *this;
    }

    void Assign(std::string_view text) {
        length_ = text.size() < N ? text.size() : N;
        for (std::size_t i = 0; i < length_; ++i) bytes_[i] = text[i];
    }
    void Clear() { length_ = 0; }

    // Inserts at a 0-based position (clamped to the end); a full text loses its last byte.
    void Insert(std::size_t pos, char c) {
        if (N == 0) return;
        if (pos > length_) pos = length_;
        if (pos >= N) return;
        std::size_t newLength = length_ < N ? length_ + 1 : N;
        for (std::size_t i = newLength - 1; i > pos; --i) bytes_[i] = bytes_[i - 1];
        bytes_[pos] = c;
        length_ = newLength;
    }
    // Removes the byte at a 0-based position; nothing when the position is past the end.
    void Erase(std::size_t pos) {
        if (pos >= length_) return;
        for (std::size_t i = pos; i + 1 < length_; ++i) bytes_[i] = bytes_[i + 1];
        --length_;
    }
    // Appends as far as there is room.
    void Append(std::string_view text) {
        for (char c : text) {
            if (length_ >= N) break;
            bytes_[length_++] = c;
        }
    }
    // Pads with blanks (or cuts) to exactly `width` bytes, never beyond N.
    void PadTo(std::size_t width, char fill = ' ') {
        if (width > N) width = N;
        while (length_ < width) bytes_[length_++] = fill;
        if (length_ > width) length_ = width;
    }

    std::size_t size() const { return length_; }
    std::size_t Length() const { return length_; }
    bool empty() const { return length_ == 0; }
    char operator[](std::size_t i) const { return bytes_[i]; }
    char& operator[](std::size_t i) { return bytes_[i]; }
    std::string_view View() const { return std::string_view(bytes_.data(), length_); }
    std::string Str() const { return std::string(View()); }
    operator std::string_view() const { return View(); }  // NOLINT: implicit on purpose

    friend bool operator==(const BoundedText& a, std::string_view b) { return a.View() == b; }

  private:
    std::array<char, N == 0 ? 1 : N> bytes_{};
    std::size_t length_ = 0;
};

}  // namespace kelp::platform

namespace kelp {
using platform::BoundedText;
}
