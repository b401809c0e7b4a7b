/*
 * Stands in for the machine in tests, with recorded devices, scripted keys and a temporary folder.
 * Time is one virtual count that moves when something sleeps or waits for a key; before a sleep
 * moves it, a hook lets the key edges due on the way be applied. When the script runs out of keys
 * or passes its horizon, ScriptEnded is thrown to leave the program's loops. File calls go through
 * FailingFiles, which injects errors and crashes, to SmallDisk, which limits the space.
 */
#include "platform/fake/fake_platform.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelp::platform::fake {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the year before, so a leap day falls last in its
    // year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: for 2 February, (153 * 11 + 2) / 5 + 2 - 1 = 338.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468: era 4, day 135080 of it, year 369, day 306
// from March, month index 10, so 1 January 1970.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

VirtualClock::VirtualClock() {
    Set(DateTime{2002, 2, 2, 12, 0, 0});
}

void VirtualClock::Set(const DateTime& at) {
    std::int64_t seconds = DaysFromCivil(at.year, at.month, at.day) * 86400 + at.hour * 3600 +
                           at.minute * 60 + at.second;
    // Moves the calendar but not the monotonic count, so pending deadlines stay valid. The seconds
    // already run are taken off because Now adds them again.
    epochSecondsAtZero_ = seconds - nowUs_ / 1000000;
}

DateTime VirtualClock::Now() {
    std::int64_t seconds = epochSecondsAtZero_ + nowUs_ / 1000000;
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

void VirtualClock::SleepUntilUs(std::int64_t deadlineUs) {
    if (deadlineUs <= nowUs_) return;
    // The hook must run before the clock reaches the deadline, or edges due on the way would be
    // applied with the clock already past them.
    if (beforeAdvance) beforeAdvance(deadlineUs);
    MoveToUs(deadlineUs);
}

// ---- FakeKeying ----

void FakeKeying::Post(const KeyEdge& edge) {
    waiting_.push_back(edge);
    postedUs_.push_back(clock_.MonotonicUs());
    // Without a lead the edge is carried out inside Post, even if its time is still ahead; its own
    // due time serves as the limit.
    if (leadUs == 0) RunUntil(DueUs());
}

// The front edge's time: the latest of the schedule's aim, the moment it was posted and any delay
// the test set. Needs a non-empty queue.
std::int64_t FakeKeying::DueUs() const {
    const KeyEdge& edge = waiting_.front();
    // lateUs is keyed by position in `applied`; the number applied so far is the position this
    // edge will get.
    std::int64_t at = std::max(schedule_.AimFor(edge), postedUs_.front());
    if (auto late = lateUs.find(applied.size()); late != lateUs.end())
        at = std::max(at, edge.atUs + late->second);
    return at;
}

void FakeKeying::RunUntil(std::int64_t us) {
    while (!waiting_.empty()) {
        const std::int64_t at = DueUs();
        // Stops at the first edge not yet due, so a later one cannot overtake it.
        if (at > us) return;
        const KeyEdge edge = waiting_.front();
        waiting_.pop_front();
        postedUs_.pop_front();
        // With no lead a late edge is recorded late without moving the clock, as before.
        if (leadUs > 0) clock_.MoveToUs(at);
        Apply(edge, at);
    }
}

void FakeKeying::Flush() {
    while (!waiting_.empty()) RunUntil(DueUs());
}

// Applies what is already due, then cuts both queues to the edges that must still go out. Returns
// the last edge that will have taken effect, which is the last applied one when none are kept.
KeyEdge FakeKeying::Withdraw(std::int64_t nowUs) {
    RunUntil(nowUs);
    const std::size_t kept = link::KeptWhenStopping(waiting_, lastApplied_.keyDown, nowUs);
    waiting_.resize(kept);
    postedUs_.resize(kept);
    return kept > 0 ? waiting_.back() : lastApplied_;
}

void FakeKeying::Apply(const KeyEdge& edge, std::int64_t at) {
    if (edge.writeLine) port_.Write(edge.line);
    // A positive pitch starts the tone, 0 stops it and a negative one leaves the speaker as it is.
    if (edge.toneHz > 0) {
        speaker_.ToneOn(edge.toneHz);
    } else if (edge.toneHz == 0) {
        speaker_.ToneOff();
    }
    // The schedule needs the real time of a press to place the release that follows.
    schedule_.Applied(edge, at);
    applied.push_back({edge, at});
    lastApplied_ = edge;
}

// ---- ScriptedKeys ----

void ScriptedKeys::Push(std::uint8_t code) {
    std::int64_t due = nextDueUs_;
    // A due time given by At or After goes to one key; the next has -1, which means at once.
    nextDueUs_ = -1;
    // Keys keep their order: one due at 500 ms behind one due at 800 ms also waits until 800.
    if (!queue_.empty() && due < queue_.back().dueUs) due = queue_.back().dueUs;
    queue_.push_back({code, due});
}

ScriptedKeys& ScriptedKeys::Type(std::string_view text) {
    for (char c : text) Push(static_cast<std::uint8_t>(c));
    return *this;
}

ScriptedKeys& ScriptedKeys::Key(std::uint8_t code) {
    Push(code);
    return *this;
}

ScriptedKeys& ScriptedKeys::Extended(std::uint8_t scanCode) {
    Push(0);
    // The scan code follows the 0 at once, whatever the due time of the pair.
    queue_.push_back({scanCode, queue_.back().dueUs});
    return *this;
}

ScriptedKeys& ScriptedKeys::At(std::int64_t ms) {
    nextDueUs_ = ms * 1000;
    return *this;
}

ScriptedKeys& ScriptedKeys::After(std::int64_t ms) {
    // Counted from the clock at this call, not from the key queued before.
    nextDueUs_ = clock_.MonotonicUs() + ms * 1000;
    return *this;
}

void ScriptedKeys::End() {
    // Never returns; ReadKey relies on this, as it would otherwise take the front of an empty
    // queue.
    throw ScriptEnded{};
}

bool ScriptedKeys::KeyWaiting() {
    // A negative horizon means there is none. This check stops loops that poll without ever
    // reading a key.
    if (horizonUs_ >= 0 && clock_.MonotonicUs() > horizonUs_) End();
    return !queue_.empty() && queue_.front().dueUs <= clock_.MonotonicUs();
}

std::uint8_t ScriptedKeys::ReadKey() {
    if (queue_.empty()) {
        if (horizonUs_ >= 0) clock_.SleepUntilUs(horizonUs_);
        End();
    }
    Entry e = queue_.front();
    // A key due after the horizon is not delivered; the clock stops at the horizon and the script
    // ends.
    if (horizonUs_ >= 0 && e.dueUs > horizonUs_) {
        clock_.SleepUntilUs(horizonUs_);
        End();
    }
    clock_.SleepUntilUs(e.dueUs);
    queue_.pop_front();
    return e.code;
}

// Moves the clock to the next key or the timeout, whichever is first. With 50 ms to wait, a key
// due in 30 gives true after 30 ms, one due in 80 gives false after 50.
bool ScriptedKeys::WaitForKey(int ms) {
    if (KeyWaiting()) return true;
    const std::int64_t now = clock_.MonotonicUs();
    const std::int64_t until = now + std::int64_t{ms} * 1000;
    if (!queue_.empty()) {
        std::int64_t due = queue_.front().dueUs;
        // Ends the script only if the timeout lies past the horizon too; a shorter wait still
        // times out normally.
        if (horizonUs_ >= 0 && due > horizonUs_ && until > horizonUs_) {
            clock_.SleepUntilUs(horizonUs_);
            End();
        }
        if (due <= until) {
            clock_.SleepUntilUs(due);
            return true;
        }
        clock_.SleepUntilUs(until);
        return false;
    }
    // With no keys left and no horizon, a loop waiting for a key would spin for ever, so the
    // script ends here.
    if (horizonUs_ < 0 || now >= horizonUs_) End();
    clock_.SleepUntilUs(until < horizonUs_ ? until : horizonUs_);
    return false;
}

// ---- RecordingPort ----

bool RecordingPort::Open(int cwPort, std::string& error) {
    openedPort = cwPort;
    if (openFails) {
        error = openError;
        return false;
    }
    return true;
}

void RecordingPort::Write(std::uint8_t value) {
    value_ = value;
    events.push_back({clock_.MonotonicUs(), value});
}

// ---- FailingFiles ----

int FailingFiles::Check(const std::string& operation, const std::string& name, bool changing) {
    log.push_back(operation + " " + name);
    if (auto it = failingNamed_.find({operation, name}); it != failingNamed_.end())
        return it->second;
    if (auto it = failing_.find(operation); it != failing_.end()) return it->second;
    if (changing) {
        if (crashCountdown_ == 0) {
            // Disarmed before the throw, so file calls made after the simulated crash work again.
            crashCountdown_ = -1;
            throw SimulatedCrash{};
        }
        // A countdown of 2 lets two changing calls through and throws at the third, before that
        // one touches the disk.
        if (crashCountdown_ > 0) --crashCountdown_;
        ++changing_;
    }
    return 0;
}

void FailingFiles::FailOn(const std::string& operation, const std::string& name, int error) {
    failingNamed_[{operation, name}] = error;
}

// Neither logged nor able to fail.
bool FailingFiles::Exists(const std::string& name) {
    return inner_.Exists(name);
}

int FailingFiles::ReadAll(const std::string& name, std::string& contents) {
    if (int e = Check("ReadAll", name, false)) return e;
    return inner_.ReadAll(name, contents);
}
int FailingFiles::WriteAll(const std::string& name, std::string_view contents) {
    // An injected error returns before the inner call, so the file stays as it was; the calls
    // below work the same way.
    if (int e = Check("WriteAll", name, true)) return e;
    return inner_.WriteAll(name, contents);
}
int FailingFiles::AppendSync(const std::string& name, std::string_view text) {
    if (int e = Check("AppendSync", name, true)) return e;
    return inner_.AppendSync(name, text);
}
int FailingFiles::Append(const std::string& name, std::string_view text) {
    if (int e = Check("Append", name, true)) return e;
    return inner_.Append(name, text);
}
int FailingFiles::ReplaceAtomic(const std::string& name, std::string_view contents) {
    if (int e = Check("ReplaceAtomic", name, true)) return e;
    return inner_.ReplaceAtomic(name, contents);
}
int FailingFiles::LinkBackup(const std::string& name, const std::string& backup) {
    if (int e = Check("LinkBackup", name, true)) return e;
    return inner_.LinkBackup(name, backup);
}
int FailingFiles::Rename(const std::string& from, const std::string& to) {
    // Logged and matched against the old name.
    if (int e = Check("Rename", from, true)) return e;
    return inner_.Rename(from, to);
}
int FailingFiles::Erase(const std::string& name) {
    if (int e = Check("Erase", name, true)) return e;
    return inner_.Erase(name);
}
int FailingFiles::MakeWritable(const std::string& name) {
    if (int e = Check("MakeWritable", name, true)) return e;
    return inner_.MakeWritable(name);
}

// ---- SmallDisk ----

ssize_t SmallDisk::WriteSome(int fd, const char* data, std::size_t size) {
    if (room >= 0) {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        // With 10 bytes of room a write of 25 is cut to 10, and the next one fails with ENOSPC.
        // Negative room means no limit.
        size = std::min(size, static_cast<std::size_t>(room));
    }
    const ssize_t n = PosixFiles::WriteSome(fd, data, size);
    if (n > 0) {
        // Counts what was really written, which may be less than was asked for.
        written += n;
        if (room >= 0) room -= n;
    }
    return n;
}

// ---- FakePlatform ----

FakePlatform::FakePlatform() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelp-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the folder's name must be read from `pattern`
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    disk = std::make_unique<SmallDisk>(folder_);
    files = std::make_unique<FailingFiles>(*disk);
    clock.beforeAdvance = [this](std::int64_t us) { keying.RunUntil(us); };
}

FakePlatform::~FakePlatform() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

Platform FakePlatform::View() {
    Platform view{screen, keys, clock, speaker, port, *files, memory};
    // The view points into this object, which must outlive it.
    view.keying = &keying;
    return view;
}

// Reads the folder directly, past the injected errors and the log. A file that cannot be opened
// gives an empty string.
std::string FakePlatform::ReadFile(const std::string& name) const {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void FakePlatform::WriteFile(const std::string& name, std::string_view contents) const {
    std::ofstream out(folder_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

bool FakePlatform::FileExists(const std::string& name) const {
    return std::filesystem::exists(folder_ + "/" + name);
}

}  // namespace kelp::platform::fake
