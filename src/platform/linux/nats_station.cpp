#include "platform/linux/nats_station.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/linux/nats_api.h"
#include "platform/linux/nats_session.h"

namespace kelp::platform::linux_platform {

namespace {

using Link = StationStatus::Link;

// Events and claims sent in one round before the stream is read again.
constexpr int kSendsPerRound = 32;
// How long a round waits for the stream when there is nothing to send: an event published
// meanwhile waits this long at most before it goes out.
constexpr int kIdleWaitMs = 5;
// How often the presence beats that arrived are taken.
constexpr int kHeardEveryMs = 500;
// ... and while a position first listens.
constexpr int kHeardWhileListeningMs = 50;
// Requests without an answer, in a row, that make a connected link Down.
constexpr int kUnansweredDown = 3;
// A refused position asks again this often (the engine's settings may be mended meanwhile).
constexpr int kRefusedRetryMs = 10000;
// How often the event last read is looked up again in the stream: after a server that lagged
// comes to lead, the servers may settle on another history than the one read from it.
constexpr int kCheckReadEveryMs = 5000;

// Short enough for the position's note on screen (" NET: position 2 twice").
std::string TwinProblem(int position) {
    return "position " + std::to_string(position) + " twice";
}

}  // namespace

NatsStation::~NatsStation() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void NatsStation::Start(const StationSettings& settings) {
    std::lock_guard lock(mutex_);
    if (worker_.joinable()) return;
    settings_ = settings;
    queue_ = StationQueue(settings.position);
    std::random_device random;
    char run[24];
    std::snprintf(run, sizeof run, "%08x%08x", random(), random());
    run_ = run;
    worker_ = std::thread([this] { Work(); });
}

void NatsStation::Publish(std::string id, std::string payload) {
    std::lock_guard lock(mutex_);
    queue_.Publish(std::move(id), std::move(payload));
}

std::vector<std::string> NatsStation::TakeAcked() {
    std::lock_guard lock(mutex_);
    return queue_.TakeAcked();
}

std::vector<StationEvent> NatsStation::TakeArrived() {
    std::lock_guard lock(mutex_);
    return queue_.TakeArrived();
}

void NatsStation::Claim(std::string key, std::string value) {
    std::lock_guard lock(mutex_);
    queue_.Claim(std::move(key), std::move(value));
}

std::vector<StationClaim> NatsStation::TakeClaims() {
    std::lock_guard lock(mutex_);
    return queue_.TakeClaims();
}

StationStatus NatsStation::Status() {
    std::lock_guard lock(mutex_);
    return queue_.Status(NowMs());
}

void NatsStation::Share(std::string text) {
    std::lock_guard lock(mutex_);
    queue_.Share(std::move(text));
}

std::vector<StationShared> NatsStation::TakeShared() {
    std::lock_guard lock(mutex_);
    return queue_.TakeShared();
}

std::int64_t NatsStation::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool NatsStation::Pause(int ms) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; });
    return !stop_;
}

void NatsStation::SetLink(Link link, std::string problem) {
    // Up, but listening first: not yet one of the station's positions.
    if (link == Link::Up && NowMs() < listenUntilMs_) link = Link::Connecting;
    if (link == Link::Up && NowMs() < twinUntilMs_) {
        link = Link::Refused;
        problem = TwinProblem(settings_.position);
    }
    std::lock_guard lock(mutex_);
    if (link == Link::Down && !everUp_) link = Link::Connecting;
    if (link == Link::Up) everUp_ = true;
    queue_.SetLink(link, std::move(problem));
}

void NatsStation::Work() {
    std::string error;
    const NatsApi* api = LoadNats(error);
    if (api == nullptr) {
        SetLink(Link::Refused, error);
        Pause(1 << 30);
        return;
    }
    int failures = 0;
    while (true) {
        {
            NatsSession session(*api);
            std::uint64_t last = 0;
            std::string problem;
            const NatsSession::Outcome outcome = session.Open(settings_, last, problem);
            if (outcome == NatsSession::Outcome::Ok) {
                failures = 0;
                Serve(session, last);
            } else {
                SetLink(outcome == NatsSession::Outcome::Refused ? Link::Refused : Link::Down,
                        problem);
                ++failures;
                const int wait = outcome == NatsSession::Outcome::Refused
                                     ? kRefusedRetryMs
                                     : std::min(250 << std::min(failures, 5), 5000);
                if (!Pause(wait)) return;
                continue;
            }
        }
        if (!Pause(250)) return;
    }
}

void NatsStation::Serve(NatsSession& session, std::uint64_t streamLast) {
    std::uint64_t next = 0;
    {
        std::lock_guard lock(mutex_);
        queue_.CheckStreamLength(streamLast);
        next = queue_.NextSequence();
    }
    if (!session.Follow(next)) {
        SetLink(Link::Down, "the station's stream cannot be read");
        return;
    }
    if (listenUntilMs_ == 0) listenUntilMs_ = NowMs() + kStationListenMs;
    SetLink(Link::Up);
    unanswered_ = 0;
    std::int64_t beatAt = 0, heardAt = 0, checkAt = NowMs() + kCheckReadEveryMs;
    bool wasDown = false;
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        bool closed = false;
        if (!session.Connected(closed)) {
            if (closed) return;
            SetLink(Link::Down, "the station's engine cannot be reached; trying again");
            wasDown = true;
            if (!Pause(100)) return;
            continue;
        }
        if (wasDown) {
            // Back after a loss: the engine may have lost its last unsynced writes.
            std::uint64_t last = 0;
            const NatsSession::Stream stream = session.StreamLast(last);
            // Made anew by the next session (and read from its start).
            if (stream == NatsSession::Stream::Gone) return;
            if (stream == NatsSession::Stream::Unknown) {
                if (!Pause(250)) return;
                continue;
            }
            bool rewound = false;
            {
                std::lock_guard lock(mutex_);
                rewound = queue_.CheckStreamLength(last);
                next = queue_.NextSequence();
            }
            if (rewound && !session.Follow(next)) continue;
            wasDown = false;
            checkAt = 0;  // what was read before the loss is looked up at once
            SetLink(Link::Up);
        }
        if (const std::int64_t now = NowMs(); now >= beatAt) {
            session.Beat(run_);
            beatAt = now + kStationBeatMs;
        }
        if (const std::int64_t now = NowMs(); now >= heardAt) {
            // A run not heard before (a position started, or started again) is answered with a
            // beat at once, so that it hears this one while it listens.
            if (TakeHeard(session, now)) beatAt = 0;
            // The listening is over, or the twin has gone quiet: a position of the station.
            const bool may = MaySend(now);
            if (heldBack_ && may) SetLink(Link::Up);
            heldBack_ = !may;
            heardAt = now + (now < listenUntilMs_ ? kHeardWhileListeningMs : kHeardEveryMs);
        }
        if (const std::int64_t now = NowMs(); now >= checkAt) {
            checkAt = now + kCheckReadEveryMs;
            if (!CheckRead(session)) {
                SetLink(Link::Down, "the station's stream cannot be read");
                return;  // a new session reads it from its start
            }
        }
        Exchange(session);
        if (!Round(session)) return;
    }
}

bool NatsStation::TakeHeard(NatsSession& session, std::int64_t nowMs) {
    bool twin = false, newcomer = false;
    for (const NatsSession::Heard& heard : session.TakeHeard()) {
        std::string& known = runs_[static_cast<std::size_t>(heard.position - 1)];
        if (known != heard.run) {
            known = heard.run;
            newcomer = heard.run != run_;
        }
        if (heard.position == settings_.position && heard.run != run_) {
            twin = true;
            continue;
        }
        std::lock_guard lock(mutex_);
        // Stamped as early as the beat may have come (the beats are taken every so often), so
        // that a position gone is missed within kStationPresenceMs of its last beat.
        queue_.Heard(heard.position, nowMs - kHeardEveryMs);
    }
    if (!twin) return newcomer;
    // Both computers hold back while both run: their events would share ids, and the engine
    // keeps only the first of each id. The QSOs wait in the logs; the one left running goes
    // on once the other has been quiet for as long as a position takes to be missed.
    twinUntilMs_ = nowMs + kStationPresenceMs;
    SetLink(Link::Refused, TwinProblem(settings_.position));
    return newcomer;
}

bool NatsStation::CheckRead(NatsSession& session) {
    std::uint64_t last = 0;
    {
        std::lock_guard lock(mutex_);
        last = queue_.LastRead();
    }
    std::string id;
    if (last == 0 || !session.IdAt(last, id)) return true;
    std::uint64_t next = 0;
    {
        std::lock_guard lock(mutex_);
        if (!queue_.CheckReadAt(last, id)) return true;
        next = queue_.NextSequence();
    }
    return session.Follow(next);
}

bool NatsStation::MaySend(std::int64_t nowMs) const {
    return nowMs >= listenUntilMs_ && nowMs >= twinUntilMs_;
}

void NatsStation::Exchange(NatsSession& session) {
    std::vector<std::string> outgoing;
    {
        std::lock_guard lock(mutex_);
        outgoing = queue_.TakeOutgoing();
    }
    for (const std::string& text : outgoing) session.Share(SharedMessage(settings_.position, text));
    const std::vector<std::string> arrived = session.TakeShared(kStationSharedQueue);
    std::lock_guard lock(mutex_);
    for (const std::string& message : arrived)
        if (auto shared = ReadSharedMessage(message, settings_.position))
            queue_.SharedArrived(std::move(*shared));
}

// Connected, but no answer to several requests in a row: the servers that hold the stream are
// down or cannot agree (a cluster with two of its three servers lost).
void NatsStation::Unanswered() {
    if (++unanswered_ >= kUnansweredDown) {
        SetLink(Link::Down, "the station's engine does not answer");
    }
}

void NatsStation::Answered() {
    unanswered_ = 0;
    std::lock_guard lock(mutex_);
    if (queue_.Link() != Link::Up || !queue_.Problem().empty()) queue_.SetLink(Link::Up);
}

bool NatsStation::Round(NatsSession& session) {
    bool busy = false;
    const bool maySend = MaySend(NowMs());
    for (int i = 0; maySend && i < kSendsPerRound; ++i) {
        StationEvent event;
        {
            std::lock_guard lock(mutex_);
            const StationEvent* next = queue_.NextPublish();
            if (next == nullptr) break;
            event = *next;
        }
        std::string problem;
        if (!session.Publish(event, problem)) {
            // Sent again in the next round with the same id.
            if (problem.empty()) {
                Unanswered();
            } else {
                SetLink(Link::Up, problem);
            }
            break;
        }
        Answered();
        std::lock_guard lock(mutex_);
        queue_.Acked(event.id);
        busy = true;
    }
    for (int i = 0; maySend && i < kSendsPerRound; ++i) {
        StationClaim claim;
        {
            std::lock_guard lock(mutex_);
            const StationClaim* next = queue_.NextClaim();
            if (next == nullptr) break;
            claim = *next;
        }
        std::string holder;
        if (!session.Claim(claim.key, claim.holder, holder)) {
            Unanswered();
            break;
        }
        Answered();
        std::lock_guard lock(mutex_);
        queue_.Answered(holder);
    }
    StationEvent event;
    int wait = busy ? 1 : kIdleWaitMs;
    for (int i = 0; i < 1024 && session.NextEvent(wait, event); ++i) {
        wait = 1;
        std::uint64_t gapFrom = 0;
        {
            std::lock_guard lock(mutex_);
            if (queue_.Arrive(std::move(event)) == StationQueue::Arrival::Gap) {
                gapFrom = queue_.NextSequence();
            }
        }
        // Events were skipped: the reading starts again after the last one taken.
        if (gapFrom != 0) return session.Follow(gapFrom);
    }
    return true;
}

}  // namespace kelp::platform::linux_platform
