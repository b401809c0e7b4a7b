/*
 * Sounds tones on the machine's speaker, looked for once at construction: first an input device
 * that plays tones, then a console that accepts KIOCSOUND. The one found sets kind_, fd_ and
 * ownFd_, and Sound goes by kind_ to write input events or issue the ioctl. ToneOn and ToneOff
 * keep sounding_ in step, so repeated stops cost nothing.
 */
#include "platform/linux/speaker.h"

#include <fcntl.h>
#include <glob.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace kelp::platform::linux_platform {

namespace {

// The PIT clock that KIOCSOUND divides.
constexpr int kTimerHz = 1193180;

std::vector<std::string> Glob(const char* pattern) {
    std::vector<std::string> names;
    // Zeroed so that globfree is valid even when glob fails; the names are copied out before it
    // frees them. No match gives an empty list.
    glob_t found{};
    if (glob(pattern, 0, nullptr, &found) == 0)
        for (std::size_t i = 0; i < found.gl_pathc; ++i) names.emplace_back(found.gl_pathv[i]);
    globfree(&found);
    return names;
}

// True when the input device can play tones.
bool PlaysTones(int fd) {
    // The kernel fills a bit map held in longs. With 64-bit longs, EV_SND (18) is bit 18 of word
    // 0; with 32-bit longs the index and shift work out the same way.
    constexpr std::size_t kBits = sizeof(unsigned long) * CHAR_BIT;
    std::array<unsigned long, EV_MAX / kBits + 1> types{};
    if (ioctl(fd, EVIOCGBIT(0, sizeof(types)), types.data()) < 0) return false;
    if (!(types[EV_SND / kBits] & (1UL << (EV_SND % kBits)))) return false;
    std::array<unsigned long, SND_MAX / kBits + 1> sounds{};
    if (ioctl(fd, EVIOCGBIT(EV_SND, sizeof(sounds)), sounds.data()) < 0) return false;
    return sounds[SND_TONE / kBits] & (1UL << (SND_TONE % kBits));
}

}  // namespace

LinuxSpeaker::LinuxSpeaker() {
    if (!OpenInputDevice()) OpenConsole();
}

LinuxSpeaker::~LinuxSpeaker() {
    // The tone is stopped while the descriptor is still open. A borrowed stdin or stdout stays
    // open, since the rest of the process uses it.
    ToneOff();
    if (ownFd_ && fd_ >= 0) ::close(fd_);
}

bool LinuxSpeaker::OpenInputDevice() {
    // Names that mark a speaker are tried first. The same device may come up again under event*,
    // which does no harm as the search ends at the first that plays tones.
    std::vector<std::string> candidates = Glob("/dev/input/by-path/*-event-spkr");
    for (const auto& name : Glob("/dev/input/event*")) candidates.push_back(name);
    for (const auto& name : candidates) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (PlaysTones(fd)) {
            kind_ = Kind::kInput;
            fd_ = fd;
            ownFd_ = true;
            description_ = "input device " + name;
            return true;
        }
        ::close(fd);
    }
    return false;
}

bool LinuxSpeaker::OpenConsole() {
    // The terminal itself when it is a virtual console; KIOCSOUND 0 is a harmless probe.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
        if (isatty(fd) && ioctl(fd, KIOCSOUND, 0) == 0) {
            kind_ = Kind::kConsole;
            fd_ = fd;
            ownFd_ = false;
            description_ = "console (the terminal)";
            return true;
        }
    }
    const int fd = ::open("/dev/console", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    if (ioctl(fd, KIOCSOUND, 0) != 0) {
        ::close(fd);
        return false;
    }
    kind_ = Kind::kConsole;
    fd_ = fd;
    ownFd_ = true;
    description_ = "console /dev/console";
    return true;
}

void LinuxSpeaker::Sound(int hz) {
    if (kind_ == Kind::kInput) {
        input_event events[2]{};
        events[0].type = EV_SND;
        events[0].code = SND_TONE;
        // An input device takes the frequency itself, with 0 for silence, unlike the console
        // below.
        events[0].value = hz;
        events[1].type = EV_SYN;
        events[1].code = SYN_REPORT;
        [[maybe_unused]] ssize_t n = ::write(fd_, events, sizeof(events));
    } else if (kind_ == Kind::kConsole) {
        // KIOCSOUND wants a clock divisor: 600 Hz gives 1193180 / 600 = 1988. Zero stops the sound
        // and must skip the division.
        ioctl(fd_, KIOCSOUND, hz > 0 ? kTimerHz / hz : 0);
    }
}

void LinuxSpeaker::ToneOn(int hz) {
    // Zero and negative pitches count as a stop, so sounding_ is set only for a real tone. A new
    // pitch may follow another without a ToneOff between them.
    if (hz <= 0) {
        ToneOff();
        return;
    }
    Sound(hz);
    sounding_ = true;
}

void LinuxSpeaker::ToneOff() {
    // The keyer stops the tone after every element: only a sounding tone costs a system call.
    if (!sounding_) return;
    Sound(0);
    sounding_ = false;
}

}  // namespace kelp::platform::linux_platform
