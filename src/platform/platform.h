#pragma once
// The platform services the logger runs on, one small interface each. The program reaches the
// machine only through these: the Linux forms live in platform/linux, the test forms in
// platform/fake.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/broadcast.h"
#include "platform/cluster.h"
#include "platform/cw_device.h"
#include "platform/rig.h"
#include "platform/station.h"
#include "platform/text_screen.h"

namespace kelp::platform {

// Keys in the DOS convention: a plain key is one byte; an extended key is 0 followed by its
// scan code (Alt+X is 0, 45; F1 is 0, 59; Ctrl+PgUp is 0, 132).
class Keyboard {
  public:
    virtual ~Keyboard() = default;
    virtual bool KeyWaiting() = 0;
    // Blocks until a byte is available and returns it.
    virtual std::uint8_t ReadKey() = 0;
    // Returns as soon as a key is waiting (true) or when `ms` milliseconds have passed (false).
    virtual bool WaitForKey(int ms) = 0;
};

struct DateTime {
    int year = 2002, month = 2, day = 2;
    int hour = 0, minute = 0, second = 0;
};

// Time of day and date in UTC (the log's column is UT), waits and a monotonic clock.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime Now() = 0;
    // Monotonic microseconds since an arbitrary start.
    virtual std::int64_t MonotonicUs() = 0;
    // Waits until the monotonic clock reaches `deadlineUs` (returns at once when it has).
    // The keyer chains its waits on absolute deadlines through this.
    virtual void SleepUntilUs(std::int64_t deadlineUs) = 0;
    void Delay(int ms) { SleepUntilUs(MonotonicUs() + std::int64_t{ms} * 1000); }
    std::int64_t MonotonicMs() { return MonotonicUs() / 1000; }
    // Called when the keyer starts keying a message or the keyboard sender, and when it is done
    // (the outermost of nested ones). On Linux real-time priority belongs to the keying thread
    // alone (EdgeKeying), so the clock does nothing here; nothing happens by default.
    virtual void EnterRealTime() {}
    virtual void LeaveRealTime() {}
};

class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void ToneOn(int hz) = 0;
    virtual void ToneOff() = 0;
    // Whether a tone is heard at all (a machine without a PC speaker the program may use is
    // silent); told once at start-up.
    virtual bool Sounds() const { return true; }
};

// The control byte of the keying port (serial: bit 0 DTR = key, bit 1 RTS = PTT; parallel: the
// control register).
class KeyingPort {
  public:
    virtual ~KeyingPort() = default;
    // cwPort 1..4 = COM1..COM4, 5..6 = LPT1..LPT2. False, with a reason naming the device,
    // when the port cannot be used: the keyer then behaves as with no port.
    virtual bool Open(int cwPort, std::string& error) = 0;
    virtual std::uint8_t Read() = 0;
    virtual void Write(std::uint8_t value) = 0;
    // Drops the lines to idle and releases the device.
    virtual void Close() = 0;
};

// A tone from the sound card. Changes are handed over with the monotonic instant they take
// effect and played a fixed latency later by a thread of its own, so no call waits for the
// device; each start and stop is a 5 ms raised-cosine ramp (no clicks).
class Audio {
  public:
    virtual ~Audio() = default;
    // From `atUs` (monotonic microseconds) on, a sine of `hz` (0: silence).
    virtual void SetTone(std::int64_t atUs, int hz) = 0;
    // The device stopped playing (unplugged, failed beyond recovery): tones go elsewhere.
    virtual bool Lost() const { return false; }
};

// One change of the keyed line and its sidetone, due at `atUs` on the monotonic clock.
struct KeyEdge {
    std::int64_t atUs = 0;
    std::uint8_t line = 0;
    bool writeLine = true;  // false: no port, the sidetone only
    bool keyDown = false;   // the edge starts an element (the key goes down)
    bool pttRises = false;  // the edge takes the line from idle: a message's schedule starts
    int toneHz = -1;        // the sidetone from this edge on (0: off, -1: unchanged)
};

// The keying hand-over: the keyer computes the edges of a message on its timeline and hands
// each over a little ahead of its time; the edge is applied at that time (by a thread of its
// own on Linux, the only one given real-time priority). An edge that cannot be applied on time
// is applied as soon as it can; an element that started late still keeps its full length (the
// gap after it is shortened instead), so the later edges keep their places in the message. A
// late PTT edge moves the whole schedule with it, so the PTT delay and the message stay whole.
class EdgeKeying {
  public:
    virtual ~EdgeKeying() = default;
    // How long before its time an edge should be handed over.
    virtual std::int64_t LeadUs() const = 0;
    virtual void Post(const KeyEdge& edge) = 0;
    // Returns once every edge handed over has been applied.
    virtual void Flush() = 0;
    // Keying stops at `nowUs`: the edges handed over that are not yet due are withdrawn and
    // never applied, except the key-up that ends the element being keyed then. Returns the
    // last edge kept (applied or still to come); a default edge when none was handed over.
    virtual KeyEdge Withdraw(std::int64_t nowUs) = 0;
    // The priority keying runs at, for the operator: empty when it is real-time, else why not.
    virtual std::string PriorityNote() = 0;
};

// Returned in place of an errno value when a name holds something other than a regular file
// (a FIFO, a socket, a device): it is neither opened for good nor read or written.
constexpr int kNotRegularFile = -1;

// Files in the working directory. Every call returns 0, an errno value or kNotRegularFile.
class Files {
  public:
    virtual ~Files() = default;
    virtual bool Exists(const std::string& name) = 0;
    virtual int ReadAll(const std::string& name, std::string& contents) = 0;
    // Create (truncating) and write the whole text; not atomic.
    virtual int WriteAll(const std::string& name, std::string_view contents) = 0;
    // Open for appending, write, fdatasync, close. All or nothing: when the text cannot be
    // written whole, the file is cut back to its length before and synced.
    virtual int AppendSync(const std::string& name, std::string_view text) = 0;
    // As AppendSync, without the sync: for files that can always be made again.
    virtual int Append(const std::string& name, std::string_view text) = 0;
    // Write to a temporary file in the same folder, sync it, rename it over `name`, sync the
    // folder: at every instant `name` holds either the old or the new contents.
    virtual int ReplaceAtomic(const std::string& name, std::string_view contents) = 0;
    // Make `backup` a copy of `name` without `name` ever disappearing: hard-link `name` to a
    // temporary name, then rename that over `backup`.
    virtual int LinkBackup(const std::string& name, const std::string& backup) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Erase(const std::string& name) = 0;
    virtual int MakeWritable(const std::string& name) = 0;
    // Removes temporary files left by an interrupted write.
    virtual void CleanTemporaries() = 0;
};

class Memory {
  public:
    virtual ~Memory() = default;
    virtual std::uint64_t LargestFreeBlock() = 0;
};

// Splits a file's text into lines; accepts CR LF, LF alone and CR alone. A last line without a
// line end is a line; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines one at a time: the first line of `text` (without its line end) goes to
// `line` and is taken off `text`; false when `text` is empty.
bool TakeLine(std::string_view& text, std::string_view& line);

// Whether a failed open means that the file simply cannot be read (missing, not permitted, a
// folder in its place), which the optional data files treat as absent; any other error is an
// I/O error.
bool CannotOpen(int error);

// The text of an errno value, for reports that name the file and the error.
std::string ErrorText(int error);

// All services the program uses, by reference; the optional ones by pointer.
struct Platform {
    TextScreen& screen;
    Keyboard& keyboard;
    Clock& clock;
    Speaker& speaker;
    KeyingPort& port;
    Files& files;
    Memory& memory;
    Rig* rig = nullptr;  // the radio's CAT link; none without a [rig] section
    // The outboard keyer the operator chose, if any; null: the keying port's lines.
    CwDevice* cw = nullptr;
    // Optional services: null when there is none (no sound card; edges applied in place).
    Audio* audio = nullptr;
    EdgeKeying* keying = nullptr;
    ClusterLink* cluster = nullptr;  // the DX cluster node; none without a [cluster] section
    // The multi-operator station's shared log; none without a [station] section.
    Station* station = nullptr;
    // The datagrams to the station's other programs; none without [broadcast] destinations.
    Broadcast* broadcast = nullptr;
};

}  // namespace kelp::platform
