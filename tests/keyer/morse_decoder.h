#pragma once
// Reads the recorded keying line back as text: each word with its dot time, so a test can say
// "keys 5NN 2T91, the call at 96 ms" instead of listing edges.
//
// A word's dot time is the shortest key-down or inner gap in it; a gap longer than three dot
// times of the word so far ends the word (the keyer adds its word gaps on top of the 3-dot gap
// after a character, at whatever speed). A word made only of dashes with no gap inside (T, TT)
// cannot show its dot time: tests keep such words out of mixed-speed messages.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace kelp::testing {

struct MorseWord {
    std::string text;
    std::int64_t dotUs = 0;
    // Every key-down is 1 or 3 dot times, every gap inside a character 1, between characters 3.
    bool exact = true;
};

struct KeyedElement {
    std::int64_t downUs;  // when the key went down
    std::int64_t lengthUs;
    std::int64_t gapUs;  // key up until the next key-down (-1 after the last one)
};

namespace decoder_detail {

inline const std::map<std::string, char>& Patterns() {
    static const std::map<std::string, char> table = {
        {"11131", '"'}, {"31131", '/'}, {"33333", '0'},  {"13333", '1'}, {"11333", '2'},
        {"11133", '3'}, {"11113", '4'}, {"11111", '5'},  {"31111", '6'}, {"33111", '7'},
        {"33311", '8'}, {"33331", '9'}, {"113311", '?'}, {"13", 'A'},    {"3111", 'B'},
        {"3131", 'C'},  {"311", 'D'},   {"1", 'E'},      {"1131", 'F'},  {"331", 'G'},
        {"1111", 'H'},  {"11", 'I'},    {"1333", 'J'},   {"313", 'K'},   {"1311", 'L'},
        {"33", 'M'},    {"31", 'N'},    {"333", 'O'},    {"1331", 'P'},  {"3313", 'Q'},
        {"131", 'R'},   {"111", 'S'},   {"3", 'T'},      {"113", 'U'},   {"1113", 'V'},
        {"133", 'W'},   {"3113", 'X'},  {"3133", 'Y'},   {"3311", 'Z'},
    };
    return table;
}

inline MorseWord DecodeWord(const std::vector<KeyedElement>& elements, std::size_t first,
                            std::size_t last, std::int64_t dot) {
    MorseWord word;
    word.dotUs = dot;
    std::string pattern;
    auto flush = [&] {
        auto it = Patterns().find(pattern);
        word.text += it == Patterns().end() ? '*' : it->second;
        pattern.clear();
    };
    for (std::size_t i = first; i <= last; ++i) {
        const auto& e = elements[i];
        pattern += e.lengthUs < 2 * dot ? '1' : '3';
        if (e.lengthUs != dot && e.lengthUs != 3 * dot) word.exact = false;
        if (i == last) break;
        if (e.gapUs < 2 * dot) {
            if (e.gapUs != dot) word.exact = false;
        } else {
            if (e.gapUs != 3 * dot) word.exact = false;
            flush();
        }
    }
    flush();
    return word;
}

}  // namespace decoder_detail

inline std::vector<KeyedElement> KeyedElements(
    const std::vector<platform::fake::RecordingPort::Event>& events, std::uint8_t keyDown) {
    std::vector<KeyedElement> elements;
    bool down = false;
    for (const auto& e : events) {
        if (e.value == keyDown && !down) {
            if (!elements.empty())
                elements.back().gapUs = e.us - (elements.back().downUs + elements.back().lengthUs);
            elements.push_back({e.us, 0, -1});
            down = true;
        } else if (e.value != keyDown && down) {
            elements.back().lengthUs = e.us - elements.back().downUs;
            down = false;
        }
    }
    return elements;
}

inline std::vector<MorseWord> DecodeMorse(
    const std::vector<platform::fake::RecordingPort::Event>& events, std::uint8_t keyDown = 0x03) {
    const auto elements = KeyedElements(events, keyDown);
    std::vector<MorseWord> words;
    std::size_t first = 0;
    std::int64_t dot = -1;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        dot = dot < 0 ? e.lengthUs : std::min(dot, e.lengthUs);
        const bool lastOne = i + 1 == elements.size();
        if (!lastOne && e.gapUs <= 3 * dot) {
            // A gap inside a character is a dot time too.
            if (e.gapUs < 2 * dot) dot = std::min(dot, e.gapUs);
            continue;
        }
        words.push_back(decoder_detail::DecodeWord(elements, first, i, dot));
        first = i + 1;
        dot = -1;
    }
    return words;
}

inline std::string DecodedText(const std::vector<MorseWord>& words) {
    std::string text;
    for (const auto& w : words) text += (text.empty() ? "" : " ") + w.text;
    return text;
}

}  // namespace kelp::testing
