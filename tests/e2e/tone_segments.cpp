// Reads raw mono signed 16-bit samples at 48000 Hz (what the ALSA file plugin wrote) and prints
// one line per stretch of tone: "tone START_MS LENGTH_MS HZ", where the tone is the span above
// a tenth of the peak and HZ is counted from its zero crossings. Then "silent-max N": the
// largest sample outside the tones' ramps. Used by sound.sh.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tone_segments FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> s(bytes.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                         (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    constexpr double kRate = 48000;
    int peak = 0;
    for (auto v : s) peak = std::max(peak, std::abs(int{v}));
    const int threshold = peak / 10;
    // A sample counts as tone when one above the threshold lies within a period of it.
    constexpr std::size_t kWindow = 100;  // > one period of 588 Hz (82 samples)
    std::vector<bool> loud(s.size(), false);
    std::size_t last = SIZE_MAX;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(int{s[i]}) > threshold) last = i;
        loud[i] = last != SIZE_MAX && i - last < kWindow;
    }
    int silentMax = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (!loud[i]) {
            // Outside a tone and its 5 ms ramps: must be silence.
            bool nearTone = false;
            for (std::size_t j = i >= 480 ? i - 480 : 0; j < std::min(s.size(), i + 480); j += 40)
                nearTone = nearTone || loud[j];
            if (!nearTone) silentMax = std::max(silentMax, std::abs(int{s[i]}));
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && loud[end]) ++end;
        // The frequency from the first to the last rising zero crossing of the tone.
        const std::size_t toneEnd = end - kWindow;
        std::size_t first = 0, lastRise = 0;
        int rises = 0;
        for (std::size_t k = i + 1; k < toneEnd; ++k) {
            if (s[k - 1] < 0 && s[k] >= 0) {
                if (rises++ == 0) first = k;
                lastRise = k;
            }
        }
        const double hz =
            rises > 1 ? (rises - 1) * kRate / static_cast<double>(lastRise - first) : 0;
        const double length = static_cast<double>(toneEnd - i) / kRate;
        std::printf("tone %.1f %.1f %.1f\n", static_cast<double>(i) / kRate * 1000, length * 1000,
                    hz);
        i = end;
    }
    std::printf("silent-max %d\npeak %d\n", silentMax, peak);
    return 0;
}
