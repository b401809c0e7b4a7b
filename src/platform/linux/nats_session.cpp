/*
 * Carries a station's log, claims, presence and shared messages over one NATS connection, with the
 * library reached through a table of function pointers. Open comes first: it builds the handles
 * the other calls use, and on success the caller picks a start with Follow before NextEvent can
 * yield anything. Events go through a JetStream stream and claims through a key-value bucket, so
 * both are stored and answered, while beats and shared messages are plain publishes that reach
 * just the current listeners. Messages, acknowledgements and metadata got from the library are
 * copied into the program's own types and released within the same call.
 */
#include "platform/linux/nats_session.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kelp::platform::linux_platform {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000LL * 1000 * 1000;

// Between two rounds through the server list: a quarter second, doubling up to five seconds.
int64_t ReconnectDelay(natsConnection*, int attempts, void*) {
    // The shift is held at 5 before it is applied, so a long outage cannot overflow it. Attempt 3
    // gives 250 << 3 = 2000 ms, attempt 4 gives 4000, and attempt 5 gives 8000, cut to 5000.
    return std::min<std::int64_t>(250LL << std::min(attempts, 5), 5000);
}

// Separates a request that got no usable answer from one the engine turned down. Publish leaves
// its problem text empty for the first kind, and Claim then gives up without asking who holds the
// key.
bool Unreachable(natsStatus status) {
    return status == NATS_NO_SERVER || status == NATS_TIMEOUT || status == NATS_NO_RESPONDERS ||
           status == NATS_CONNECTION_CLOSED || status == NATS_CONNECTION_DISCONNECTED ||
           status == NATS_IO_ERROR || status == NATS_STALE_CONNECTION;
}

}  // namespace

// Releases what was made from the connection before the connection itself, and the options last.
// Open can stop at any step, so each handle is tested: those it never reached are still null.
NatsSession::~NatsSession() {
    if (reading_ != nullptr) api_.natsSubscription_Destroy(reading_);
    if (presence_ != nullptr) api_.natsSubscription_Destroy(presence_);
    if (sharing_ != nullptr) api_.natsSubscription_Destroy(sharing_);
    if (bucket_ != nullptr) api_.kvStore_Destroy(bucket_);
    if (js_ != nullptr) api_.jsCtx_Destroy(js_);
    if (connection_ != nullptr) {
        api_.natsConnection_Close(connection_);
        api_.natsConnection_Destroy(connection_);
    }
    if (options_ != nullptr) api_.natsOptions_Destroy(options_);
}

// Prefers the connection's own last error, which can say more than the general text for the
// status. Before a connection exists, or when it has no text, the status text is used. The result
// is a copy, so it stays valid after later library calls.
std::string NatsSession::LastError(natsStatus status) {
    const char* text = nullptr;
    if (connection_ != nullptr) api_.natsConnection_GetLastError(connection_, &text);
    if (text != nullptr && *text != '\0') return text;
    return api_.natsStatus_GetText(status);
}

// Meant for a fresh session: handles are stored without releasing earlier ones, so a new try takes
// a new object. A failure may leave some handles made, and the destructor frees them. Refused
// marks what needs a change in settings or engine, and the caller waits longer after it than after
// Down.
NatsSession::Outcome NatsSession::Open(const StationSettings& settings, std::uint64_t& last,
                                       std::string& problem) {
    // Kept because Beat needs the position number long after this call.
    settings_ = settings;
    stream_ = StationStreamName(settings.name);
    // The three subjects stay apart because the stream records the event subject alone; beats and
    // shared messages must not end up in the log.
    eventSubject_ = "kelp." + stream_ + ".event";
    hereSubject_ = "kelp." + stream_ + ".here";
    shareSubject_ = "kelp." + stream_ + ".share";
    std::vector<const char*> servers;
    for (const std::string& s : settings.servers) servers.push_back(s.c_str());
    const std::string name = "kelp position " + std::to_string(settings.position);
    // The chain stops at the first setting that fails. The -1 lets the library reconnect without
    // limit, so a lost link is mended inside this session and the caller sees it through
    // Connected.
    if (api_.natsOptions_Create(&options_) != NATS_OK ||
        api_.natsOptions_SetServers(options_, servers.data(), static_cast<int>(servers.size())) !=
            NATS_OK ||
        api_.natsOptions_SetToken(options_, settings.token.c_str()) != NATS_OK ||
        api_.natsOptions_SetName(options_, name.c_str()) != NATS_OK ||
        api_.natsOptions_SetMaxReconnect(options_, -1) != NATS_OK ||
        api_.natsOptions_SetCustomReconnectDelay(options_, ReconnectDelay, nullptr) != NATS_OK ||
        api_.natsOptions_SetTimeout(options_, kStationConnectMs) != NATS_OK ||
        // A server that stops answering (stopped, cut off) is left after about six seconds.
        api_.natsOptions_SetPingInterval(options_, 2000) != NATS_OK ||
        api_.natsOptions_SetMaxPingsOut(options_, 2) != NATS_OK) {
        problem = "settings refused";
        return Outcome::Refused;
    }
    const natsStatus connected = api_.natsConnection_Connect(&connection_, options_);
    if (connected != NATS_OK) {
        const std::string error = LastError(connected);
        // Some refusals show in the text and not in the status. The first letter is left out of
        // the search so that both "Authorization" and "authorization" match.
        if (connected == NATS_CONNECTION_AUTH_FAILED ||
            error.find("uthorization") != std::string::npos) {
            problem = "token refused";
            return Outcome::Refused;
        }
        problem = "the station's engine cannot be reached";
        return Outcome::Down;
    }
    // The stream is kept on three servers when the engine has that many.
    char** known = nullptr;
    // Stays 0 when the list cannot be had, which leads to a single replica below.
    int count = 0;
    if (api_.natsConnection_GetServers(connection_, &known, &count) == NATS_OK) {
        // The library hands over both the array and each string in it, so the strings are freed
        // first and then the array.
        for (int i = 0; i < count; ++i) std::free(known[i]);
        std::free(known);
    }
    // Two known servers give 1 copy, and three or five give 3. The number is used when the stream
    // or bucket is made; ones that exist already keep theirs.
    replicas_ = count >= 3 ? 3 : 1;
    jsOptions jo;
    api_.jsOptions_Init(&jo);
    jo.Wait = kStationRequestMs;
    if (api_.natsConnection_JetStream(&js_, connection_, &jo) != NATS_OK) {
        problem = "libnats3.4 unusable";
        return Outcome::Refused;
    }
    // The stream comes before the bucket, so an engine that belongs to another station is refused
    // before anything is created on it for claims.
    const Outcome found = FindStream(last, problem);
    if (found != Outcome::Ok) return found;
    if (const Outcome bucket = FindBucket(problem); bucket != Outcome::Ok) return bucket;
    // Plain subscriptions get no replay: what was sent before this point is not heard.
    if (api_.natsConnection_SubscribeSync(&presence_, connection_, hereSubject_.c_str()) !=
            NATS_OK ||
        api_.natsConnection_SubscribeSync(&sharing_, connection_, shareSubject_.c_str()) !=
            NATS_OK) {
        problem = "the station's engine cannot be reached";
        return Outcome::Down;
    }
    return Outcome::Ok;
}

// Looks the stream up and makes it when it is missing. If two positions start together and one
// loses the race to create it, its second round finds the stream the other made and takes the last
// sequence from there.
NatsSession::Outcome NatsSession::FindStream(std::uint64_t& last, std::string& problem) {
    for (int round = 0; round < 2; ++round) {
        jsStreamInfo* info = nullptr;
        jsErrCode code = static_cast<jsErrCode>(0);
        natsStatus s = api_.js_GetStreamInfo(&info, js_, stream_.c_str(), nullptr, &code);
        if (s == NATS_OK) {
            const jsStreamConfig* c = info->Config;
            // Exactly one subject, equal in content to this station's, marks the stream as ours.
            // It is worked out before the info is destroyed, as the config belongs to it.
            const bool ours =
                c != nullptr && c->SubjectsLen == 1 && c->Subjects[0] == eventSubject_;
            last = info->State.LastSeq;
            api_.jsStreamInfo_Destroy(info);
            if (ours) return Outcome::Ok;
            problem = "stream not KELP's";  // a stream of this name made by something else
            return Outcome::Refused;
        }
        if (code == JSNotEnabledErr || code == JSNotEnabledForAccountErr) {
            problem = "no JetStream";
            return Outcome::Refused;
        }
        // Only a clear "not found", from either the status or the JetStream code, may go on to
        // creation. A timeout says nothing about whether the stream exists.
        if (s != NATS_NOT_FOUND && code != JSStreamNotFoundErr) {
            problem = "the station's engine does not answer (" + LastError(s) + ")";
            return Outcome::Down;
        }
        // No stream of this station: an engine that holds another station's is not ours.
        jsStreamNamesList* names = nullptr;
        s = api_.js_StreamNames(&names, js_, nullptr, &code);
        std::string other;
        if (s == NATS_OK && names != nullptr) {
            for (int i = 0; i < names->Count; ++i) {
                // Copied because the list is destroyed before the result is used.
                const std::string n = names->List[i];
                // rfind from position 0 is a test for the prefix. A claims bucket does not count
                // as a station here, since NATS puts "KV_" before the bucket name to name its
                // stream.
                if (n.rfind("KELP_", 0) == 0 && other.empty()) other = n;
            }
        }
        if (names != nullptr) api_.jsStreamNamesList_Destroy(names);
        // Not found here means an engine with no streams at all, which is fit for a new station.
        if (s != NATS_OK && s != NATS_NOT_FOUND) {
            problem = "the station's engine does not answer (" + LastError(s) + ")";
            return Outcome::Down;
        }
        if (!other.empty()) {
            problem = "another station";  // its engine holds another station's stream
            return Outcome::Refused;
        }
        jsStreamConfig config;
        api_.jsStreamConfig_Init(&config);
        const char* subjects[] = {eventSubject_.c_str()};
        config.Name = stream_.c_str();
        config.Description = "the shared log of a multi-operator station";
        config.Subjects = subjects;
        config.SubjectsLen = 1;
        config.Storage = js_FileStorage;
        config.Replicas = replicas_;
        // The window is given in nanoseconds: 864,000 seconds times 1,000,000,000 is
        // 864,000,000,000,000, which needs the 64-bit types. A repeated publish is recognised by
        // its id within this window.
        config.Duplicates = kStationDuplicatesS * kNanosecondsPerSecond;
        s = api_.js_AddStream(&info, js_, &config, nullptr, &code);
        if (info != nullptr) api_.jsStreamInfo_Destroy(info);
        if (s == NATS_OK) {
            // A new stream is empty, and 0 tells the caller that nothing it read earlier is in it.
            last = 0;
            return Outcome::Ok;
        }
        // Another position may have made it at the same time: look again once.
    }
    problem = "the station's stream cannot be made";
    return Outcome::Down;
}

// Opens the claims bucket or makes it, with the same second look as FindStream in case another
// position creates it in between.
NatsSession::Outcome NatsSession::FindBucket(std::string& problem) {
    const std::string bucket = stream_ + "_CLAIMS";
    for (int round = 0; round < 2; ++round) {
        natsStatus s = api_.js_KeyValue(&bucket_, js_, bucket.c_str());
        if (s == NATS_OK) return Outcome::Ok;
        // Without a clear "not found" nothing is created, and the caller tries again with a new
        // session.
        if (s != NATS_NOT_FOUND) break;
        kvConfig config;
        api_.kvConfig_Init(&config);
        config.Bucket = bucket.c_str();
        // One value per key is enough, since Claim creates keys and does not update them.
        config.History = 1;
        config.StorageType = js_FileStorage;
        config.Replicas = replicas_;
        s = api_.js_CreateKeyValue(&bucket_, js_, &config);
        if (s == NATS_OK) return Outcome::Ok;
    }
    problem = "the station's claims cannot be reached";
    return Outcome::Down;
}

// Asks without creating anything. `last` is written only for Found, so the caller must not use it
// after Gone or Unknown.
NatsSession::Stream NatsSession::StreamLast(std::uint64_t& last) {
    jsStreamInfo* info = nullptr;
    jsErrCode code = static_cast<jsErrCode>(0);
    const natsStatus s = api_.js_GetStreamInfo(&info, js_, stream_.c_str(), nullptr, &code);
    if (s == NATS_OK) last = info->State.LastSeq;
    if (info != nullptr) api_.jsStreamInfo_Destroy(info);
    if (s == NATS_OK) return Stream::Found;
    return s == NATS_NOT_FOUND || code == JSStreamNotFoundErr ? Stream::Gone : Stream::Unknown;
}

bool NatsSession::Follow(std::uint64_t sequence) {
    if (reading_ != nullptr) api_.natsSubscription_Destroy(reading_);
    // Cleared before the new subscription is tried, so that after a failure NextEvent returns
    // false and does not touch the destroyed one.
    reading_ = nullptr;
    jsSubOptions so;
    api_.jsSubOptions_Init(&so);
    so.Stream = stream_.c_str();
    so.Ordered = true;
    so.Config.DeliverPolicy = js_DeliverByStartSequence;
    // The start is inclusive: following from 8 delivers event 8 first, if the stream holds it.
    so.Config.OptStartSeq = sequence;
    jsErrCode code = static_cast<jsErrCode>(0);
    return api_.js_SubscribeSync(&reading_, js_, eventSubject_.c_str(), nullptr, &so, &code) ==
           NATS_OK;
}

bool NatsSession::IdAt(std::uint64_t sequence, std::string& id) {
    natsMsg* message = nullptr;
    jsErrCode code = static_cast<jsErrCode>(0);
    if (api_.js_GetMsg(&message, js_, stream_.c_str(), sequence, nullptr, &code) != NATS_OK)
        return false;
    const char* held = nullptr;
    // The header text belongs to the message, so it is copied before the message is destroyed. A
    // message without the header gives an empty id and still returns true.
    id = api_.natsMsgHeader_Get(message, "Nats-Msg-Id", &held) == NATS_OK ? held : "";
    api_.natsMsg_Destroy(message);
    return true;
}

bool NatsSession::Connected(bool& closed) {
    const natsConnStatus s = api_.natsConnection_Status(connection_);
    // Closed is final for this connection, while any other state but connected may still recover.
    closed = s == NATS_CONN_STATUS_CLOSED;
    return s == NATS_CONN_STATUS_CONNECTED;
}

// Waits for the stream's acknowledgement. An event already stored under the same id is
// acknowledged too, so true means stored now or earlier. `problem` is not cleared here: the caller
// passes it in empty.
bool NatsSession::Publish(const StationEvent& event, std::string& problem) {
    jsPubOptions po;
    api_.jsPubOptions_Init(&po);
    po.MsgId = event.id.c_str();
    po.MaxWait = kStationRequestMs;
    // Makes the engine reject the event if the subject feeds a stream of another name.
    po.ExpectStream = stream_.c_str();
    jsPubAck* ack = nullptr;
    jsErrCode code = static_cast<jsErrCode>(0);
    const natsStatus s = api_.js_Publish(&ack, js_, eventSubject_.c_str(), event.payload.data(),
                                         static_cast<int>(event.payload.size()), &po, &code);
    if (ack != nullptr) api_.jsPubAck_Destroy(ack);
    if (s == NATS_OK) return true;
    // Its outcome is unknown: it may be stored. Sent again with the same id, it is stored once.
    if (!Unreachable(s))
        problem = "the station's engine turned an event down (" + LastError(s) + ")";
    return false;
}

// True means the holder is known, not that this position won; the caller must compare. If
// positions 1 and 2 claim one key together, the engine lets one create succeed, and the other
// reads back the winner's value.
bool NatsSession::Claim(const std::string& key, const std::string& value, std::string& holder) {
    std::uint64_t revision = 0;
    const natsStatus s = api_.kvStore_Create(&revision, bucket_, key.c_str(), value.data(),
                                             static_cast<int>(value.size()));
    if (s == NATS_OK) {
        holder = value;
        return true;
    }
    if (Unreachable(s)) return false;
    // Held already (by another position, or by this claim on a try whose answer was lost).
    kvEntry* entry = nullptr;
    if (api_.kvStore_Get(&entry, bucket_, key.c_str()) != NATS_OK) return false;
    holder = api_.kvEntry_ValueString(entry);
    api_.kvEntry_Destroy(entry);
    return true;
}

bool NatsSession::NextEvent(int waitMs, StationEvent& event) {
    if (reading_ == nullptr) return false;
    natsMsg* message = nullptr;
    // Waits of zero or less become 1 ms.
    if (api_.natsSubscription_NextMsg(&message, reading_, std::max(waitMs, 1)) != NATS_OK) {
        return false;
    }
    jsMsgMetaData* meta = nullptr;
    const bool ok = api_.natsMsg_GetMetaData(&meta, message) == NATS_OK;
    if (ok) {
        // The place in the stream, not the count of deliveries to this reader, as the caller finds
        // gaps and resumes by it.
        event.sequence = meta->Sequence.Stream;
        api_.jsMsgMetaData_Destroy(meta);
        const char* id = nullptr;
        event.id = api_.natsMsgHeader_Get(message, "Nats-Msg-Id", &id) == NATS_OK ? id : "";
        // Taken by length, so zero bytes in a payload survive.
        event.payload.assign(api_.natsMsg_GetData(message),
                             static_cast<std::size_t>(api_.natsMsg_GetDataLength(message)));
    }
    api_.natsMsg_Destroy(message);
    return ok;
}

// No answer is awaited and the status is ignored: a lost beat is made good by the next one.
void NatsSession::Beat(const std::string& run) {
    api_.natsConnection_PublishString(connection_, hereSubject_.c_str(),
                                      (std::to_string(settings_.position) + " " + run).c_str());
}

// Ends once 1 ms passes without a message or 64 beats have been accepted. The rest stay queued for
// the next call.
std::vector<NatsSession::Heard> NatsSession::TakeHeard() {
    std::vector<Heard> heard;
    natsMsg* message = nullptr;
    while (presence_ != nullptr && heard.size() < 64 &&
           api_.natsSubscription_NextMsg(&message, presence_, 1) == NATS_OK) {
        const std::string text(api_.natsMsg_GetData(message),
                               static_cast<std::size_t>(api_.natsMsg_GetDataLength(message)));
        api_.natsMsg_Destroy(message);
        // "<position> <run>"; anything else on the subject is no position of this station.
        const bool position = text.size() >= 3 && text.size() <= 34 && text[0] >= '1' &&
                              text[0] <= '0' + kStationMaxPositions && text[1] == ' ';
        // The length test comes first, so skipping two characters stays within the text. "3 0a1b"
        // gives position 3 and run "0a1b". The upper bound matters to the caller, which indexes
        // its table of runs by position minus one. isalnum takes an unsigned char because a
        // negative value is undefined for it.
        if (position && std::all_of(text.begin() + 2, text.end(),
                                    [](unsigned char c) { return std::isalnum(c) != 0; })) {
            heard.push_back({text[0] - '0', text.substr(2)});
        }
    }
    return heard;
}

// Sent as a C string, so the text ends at its first zero byte.
void NatsSession::Share(const std::string& message) {
    api_.natsConnection_PublishString(connection_, shareSubject_.c_str(), message.c_str());
}

// Returns the messages unparsed, and the caller reads the position out of each. A `most` of 0
// takes nothing and leaves the queue as it was.
std::vector<std::string> NatsSession::TakeShared(std::size_t most) {
    std::vector<std::string> taken;
    natsMsg* message = nullptr;
    while (sharing_ != nullptr && taken.size() < most &&
           api_.natsSubscription_NextMsg(&message, sharing_, 1) == NATS_OK) {
        taken.emplace_back(api_.natsMsg_GetData(message),
                           static_cast<std::size_t>(api_.natsMsg_GetDataLength(message)));
        api_.natsMsg_Destroy(message);
    }
    return taken;
}

}  // namespace kelp::platform::linux_platform
