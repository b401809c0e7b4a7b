#pragma once
// The test platform: scripted keys due at virtual times, a virtual clock, a recording speaker
// and keying port, a scripted radio, the real files on a temporary folder behind a decorator that
// can fail chosen operations, and settable free memory.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "link/edge_schedule.h"
#include "platform/fake/fake_broadcast.h"
#include "platform/fake/fake_cluster.h"
#include "platform/fake/fake_rig.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/text_screen.h"

namespace kelp::platform::fake {

using link::EdgeSchedule;

// Thrown when the key script is used up and the program blocks for a key, or when virtual
// time passes the horizon the test set. Scenario tests end the program this way.
struct ScriptEnded {};

// Thrown by FailingFiles when a simulated crash (power cut) is due.
struct SimulatedCrash {};

class VirtualClock : public Clock {
  public:
    VirtualClock();
    DateTime Now() override;
    std::int64_t MonotonicUs() override { return nowUs_; }
    void SleepUntilUs(std::int64_t deadlineUs) override;

    // The UTC date and time at the current virtual instant.
    void Set(const DateTime& at);
    void AdvanceMs(std::int64_t ms) { SleepUntilUs(nowUs_ + ms * 1000); }
    void AdvanceUs(std::int64_t us) { SleepUntilUs(nowUs_ + us); }
    // Called with each instant before the clock moves on to it (the fake keying applies the
    // edges due by then, each at its own instant); the clock then moves without calling again.
    std::function<void(std::int64_t)> beforeAdvance;
    void MoveToUs(std::int64_t us) {
        if (us > nowUs_) nowUs_ = us;
    }

  private:
    std::int64_t nowUs_ = 0;
    std::int64_t epochSecondsAtZero_ = 0;  // civil seconds at monotonic 0
};

// Key codes for scripts.
namespace keys {
constexpr std::uint8_t kBackspace = 8, kTab = 9, kCtrlEnter = 10, kEnter = 13, kEsc = 27;
// Scan codes of extended keys (sent as 0, code).
using namespace ::kelp::platform::scan;  // NOLINT: the script names them keys::kF1 and so on
}  // namespace keys

class ScriptedKeys : public Keyboard {
  public:
    explicit ScriptedKeys(VirtualClock& clock) : clock_(clock) {}

    bool KeyWaiting() override;
    std::uint8_t ReadKey() override;
    bool WaitForKey(int ms) override;

    // Script building. Keys without a due time are available at once (after the previous key).
    ScriptedKeys& Type(std::string_view text);      // plain bytes
    ScriptedKeys& Key(std::uint8_t code);           // one plain byte
    ScriptedKeys& Extended(std::uint8_t scanCode);  // 0, scan code
    // The next key added is due at this virtual time (ms since the clock's start).
    ScriptedKeys& At(std::int64_t ms);
    // The next key added is due this many ms after the current virtual time.
    ScriptedKeys& After(std::int64_t ms);
    // Virtual time may run on without keys until this time (ms); past it, waiting throws.
    void SetHorizonMs(std::int64_t ms) { horizonUs_ = ms * 1000; }
    std::size_t Pending() const { return queue_.size(); }
    void Clear() { queue_.clear(); }

  private:
    struct Entry {
        std::uint8_t code;
        std::int64_t dueUs;
    };
    void Push(std::uint8_t code);
    [[noreturn]] void End();

    VirtualClock& clock_;
    std::deque<Entry> queue_;
    std::int64_t nextDueUs_ = -1;
    std::int64_t horizonUs_ = -1;
};

class RecordingSpeaker : public Speaker {
  public:
    explicit RecordingSpeaker(Clock& clock) : clock_(clock) {}
    struct Event {
        std::int64_t us;
        int hz;  // 0 = off
    };
    void ToneOn(int hz) override { events.push_back({clock_.MonotonicUs(), hz}); }
    void ToneOff() override { events.push_back({clock_.MonotonicUs(), 0}); }
    bool Sounds() const override { return sounds; }
    bool sounds = true;  // false: a machine whose speaker cannot sound
    std::vector<Event> events;

  private:
    Clock& clock_;
};

// Records every tone change with the instant it was given for.
class RecordingAudio : public Audio {
  public:
    struct Event {
        std::int64_t us;
        int hz;  // 0 = off
    };
    void SetTone(std::int64_t atUs, int hz) override { events.push_back({atUs, hz}); }
    bool Lost() const override { return lost; }
    std::vector<Event> events;
    bool lost = false;
};

// The keying hand-over in virtual time. With no lead (the default) an edge is applied as soon
// as it is handed over (the keyer hands it over at its instant); with a lead the keyer hands
// it over that much ahead and it waits, as on the keying thread, until the virtual clock
// reaches it (the platform's clock calls RunUntil). An edge the test makes late goes through
// the same schedule as on the real keying thread. Every edge is recorded with the instant it
// was due and the instant it was applied.
class FakeKeying : public EdgeKeying {
  public:
    FakeKeying(VirtualClock& clock, KeyingPort& port, Speaker& speaker)
        : clock_(clock), port_(port), speaker_(speaker) {}
    struct Applied {
        KeyEdge edge;
        std::int64_t us;
    };
    std::int64_t LeadUs() const override { return leadUs; }
    void Post(const KeyEdge& edge) override;
    // Runs the clock on to the last edge waiting.
    void Flush() override;
    KeyEdge Withdraw(std::int64_t nowUs) override;
    std::string PriorityNote() override { return note; }
    // Applies, each at its instant, the edges waiting that are due by `us`.
    void RunUntil(std::int64_t us);

    std::vector<Applied> applied;
    // Edge number i (counted from 0 over the whole run) is applied lateUs[i] late.
    std::map<std::size_t, std::int64_t> lateUs;
    std::string note;  // "" = real-time
    std::int64_t leadUs = 0;

  private:
    // When the edge first waiting is applied.
    std::int64_t DueUs() const;
    void Apply(const KeyEdge& edge, std::int64_t at);

    VirtualClock& clock_;
    KeyingPort& port_;
    Speaker& speaker_;
    EdgeSchedule schedule_;
    std::deque<KeyEdge> waiting_;
    std::deque<std::int64_t> postedUs_;  // when each edge waiting was handed over
    KeyEdge lastApplied_;
};

class RecordingPort : public KeyingPort {
  public:
    explicit RecordingPort(Clock& clock) : clock_(clock) {}
    struct Event {
        std::int64_t us;
        std::uint8_t value;
    };
    bool Open(int cwPort, std::string& error) override;
    std::uint8_t Read() override { return value_; }
    void Write(std::uint8_t value) override;
    void Close() override { closed = true; }

    std::vector<Event> events;
    std::uint8_t value_ = 0;  // the register's present value
    bool openFails = false;
    std::string openError = "no such device";
    int openedPort = 0;
    bool closed = false;

  private:
    Clock& clock_;
};

class FakeMemory : public Memory {
  public:
    std::uint64_t LargestFreeBlock() override {
        ++asked;
        return freeBytes;
    }
    std::uint64_t freeBytes = 64ull << 20;
    int asked = 0;  // how often the free memory was asked for
};

// Passes every call to the wrapped Files, except that chosen operations fail with an errno
// value, and that a crash can be simulated after a given number of changing operations.
class FailingFiles : public Files {
  public:
    explicit FailingFiles(Files& inner) : inner_(inner) {}

    bool Exists(const std::string& name) override;
    int ReadAll(const std::string& name, std::string& contents) override;
    int WriteAll(const std::string& name, std::string_view contents) override;
    int AppendSync(const std::string& name, std::string_view text) override;
    int Append(const std::string& name, std::string_view text) override;
    int ReplaceAtomic(const std::string& name, std::string_view contents) override;
    int LinkBackup(const std::string& name, const std::string& backup) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Erase(const std::string& name) override;
    int MakeWritable(const std::string& name) override;
    void CleanTemporaries() override { inner_.CleanTemporaries(); }

    // Operation names: "ReadAll", "WriteAll", "AppendSync", "Append", "ReplaceAtomic",
    // "LinkBackup", "Rename", "Erase", "MakeWritable". A failing operation changes nothing.
    void Fail(const std::string& operation, int error = 5 /* EIO */) {
        failing_[operation] = error;
    }
    void FailOn(const std::string& operation, const std::string& name, int error = 5);
    void Heal() {
        failing_.clear();
        failingNamed_.clear();
    }
    // After `count` more changing operations succeed, the next one throws SimulatedCrash
    // before doing anything. -1 switches it off.
    void CrashAfter(int count) { crashCountdown_ = count; }
    // Changing operations done so far (to find out how many a sequence has).
    int ChangingOperations() const { return changing_; }
    std::vector<std::string> log;  // "Operation name" for each call

  private:
    int Check(const std::string& operation, const std::string& name, bool changing);

    Files& inner_;
    std::map<std::string, int> failing_;
    std::map<std::pair<std::string, std::string>, int> failingNamed_;
    int crashCountdown_ = -1;
    int changing_ = 0;
};

// The real files of the temporary folder on a disk that can fill up: while `room` is not -1,
// writes take at most that many bytes more and then fail with ENOSPC, cut short like a real
// full disk's. Taking bytes back (a truncation, a removed file) frees nothing; -1 is "space
// freed".
class SmallDisk : public PosixFiles {
  public:
    using PosixFiles::PosixFiles;
    std::int64_t room = -1;
    std::int64_t written = 0;  // bytes written so far

  protected:
    ssize_t WriteSome(int fd, const char* data, std::size_t size) override;
};

// Everything a test needs, owned in one place, on a fresh temporary folder.
class FakePlatform {
  public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    Platform View();
    const std::string& Folder() const { return folder_; }
    // Reads or writes a file of the temporary folder directly (fixtures, golden files).
    std::string ReadFile(const std::string& name) const;
    void WriteFile(const std::string& name, std::string_view contents) const;
    bool FileExists(const std::string& name) const;

    TextScreen screen;
    VirtualClock clock;
    ScriptedKeys keys{clock};
    RecordingSpeaker speaker{clock};
    RecordingPort port{clock};
    FakeMemory memory;
    RecordingAudio audio;
    FakeKeying keying{clock, port, speaker};
    // The test radio. View() leaves the program without one (no rig); a test that wants it
    // attaches it: `program.platform.rig = &fake.rig`.
    FakeRig rig{clock};
    // The test cluster node, attached the same way: `program.platform.cluster = &fake.cluster`.
    FakeCluster cluster{clock};
    // The test broadcasts, left out by View() as the radio is: a test attaches them with
    // `program.platform.broadcast = &fake.broadcast`.
    FakeBroadcast broadcast{clock};

  private:
    std::string folder_;

  public:
    std::unique_ptr<SmallDisk> disk;  // under `files`
    std::unique_ptr<FailingFiles> files;
};

}  // namespace kelp::platform::fake
