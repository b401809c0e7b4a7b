#include "operating/cluster_share.h"

#include <optional>
#include <string_view>

#include "link/cluster_lines.h"
#include "scoring/band_map.h"

namespace kelp::operating {

namespace {

// How often a position with a feed tells whether its node is connected, and how long the word
// holds: a feed not heard for longer is taken to be down.
constexpr std::int64_t kFeedTellMs = 3000;
constexpr std::int64_t kFeedHeldMs = 10000;
// The longest spot line another position may have this one post (the prompt takes 38).
constexpr std::size_t kPostMax = 64;

constexpr std::string_view kSpotWord = "spot ", kFeedUp = "feed up", kFeedDown = "feed down",
                           kPostWord = "post ";

bool Sharing(const Program& p) {
    return p.cluster.Shared && p.platform.station != nullptr;
}

bool OwnFeedUp(Program& p) {
    return p.cluster.Active && p.platform.cluster->Connected();
}

bool StartsWith(std::string_view text, std::string_view word) {
    return text.substr(0, word.size()) == word;
}

// A line another position asks this one to post: a spot command only, clean and short, so
// that no other command reaches the node through it.
bool PostableLine(std::string_view line) {
    if (line.size() < 4 || line.size() > kPostMax) return false;
    if ((line[0] != 'D' && line[0] != 'd') || (line[1] != 'X' && line[1] != 'x') || line[2] != ' ')
        return false;
    return link::CleanClusterLine(line) == line;
}

void RecordPosted(Program& p, const std::string& line) {
    auto& posted = p.cluster.Posted;
    posted.push_back(line);
    while (posted.size() > ui::ClusterState::kMaxQueued) posted.pop_front();
}

void TakeShared(Program& p, const platform::StationShared& shared) {
    auto& c = p.cluster;
    const std::string_view text = shared.text;
    const std::int64_t now = p.clock().MonotonicMs();
    if (StartsWith(text, kSpotWord)) {
        const std::string line = link::CleanClusterLine(text.substr(kSpotWord.size()));
        if (auto spot = link::ParseSpotLine(line)) scoring::AddSpot(c, *spot, now);
    } else if (text == kFeedUp || text == kFeedDown) {
        c.FeedUpMs[static_cast<std::size_t>(shared.position - 1)] =
            text == kFeedUp ? now : ui::ClusterState::kNeverMs;
    } else if (StartsWith(text, kPostWord) && text.size() > kPostWord.size() + 2 &&
               text[kPostWord.size() + 1] == ' ' &&
               text[kPostWord.size()] - '0' == p.station.Position) {
        const std::string line(text.substr(kPostWord.size() + 2));
        if (PostableLine(line) && OwnFeedUp(p) && p.platform.cluster->Send(line))
            RecordPosted(p, line);
    }
}

}  // namespace

bool StartClusterSharing(Program& p) {
    auto& c = p.cluster;
    if (!p.station.Active || p.platform.station == nullptr) return false;
    c.Shared = true;
    c.FeedUpMs.fill(ui::ClusterState::kNeverMs);
    if (c.Active) return false;
    const link::ClusterOptions& o = p.options.cluster;
    c.LifeMs = std::int64_t{o.spotLife} * 60 * 1000;
    c.SkipDupes = o.skipDupes;
    return true;
}

void ShareSpotLine(Program& p, const std::string& line) {
    if (Sharing(p)) p.platform.station->Share(std::string(kSpotWord) + line);
}

void ClusterShareTick(Program& p) {
    if (!Sharing(p)) return;
    for (const platform::StationShared& shared : p.platform.station->TakeShared())
        TakeShared(p, shared);
    auto& c = p.cluster;
    const std::int64_t now = p.clock().MonotonicMs();
    if (c.Active && (c.FeedToldMs < 0 || now - c.FeedToldMs >= kFeedTellMs)) {
        c.FeedToldMs = now;
        p.platform.station->Share(std::string(OwnFeedUp(p) ? kFeedUp : kFeedDown));
    }
}

int PostingFeed(Program& p) {
    const auto& c = p.cluster;
    if (c.Active && p.platform.cluster->Connected()) return p.station.Position;
    // A post for another feed goes out only while the station's link is up.
    if (!Sharing(p) || p.platform.station->Status().link != platform::StationStatus::Link::Up)
        return 0;
    const std::int64_t now = p.clock().MonotonicMs();
    for (int position = 1; position <= platform::kStationMaxPositions; ++position) {
        const std::int64_t told = c.FeedUpMs[static_cast<std::size_t>(position - 1)];
        if (position != p.station.Position && now - told <= kFeedHeldMs) return position;
    }
    return 0;
}

bool SendSpotLine(Program& p, const std::string& line) {
    const int feed = PostingFeed(p);
    if (feed == 0) return false;
    if (p.cluster.Active && p.platform.cluster->Connected()) {
        if (!p.platform.cluster->Send(line)) return false;
    } else {
        p.platform.station->Share(std::string(kPostWord) + std::to_string(feed) + " " + line);
    }
    RecordPosted(p, line);
    return true;
}

}  // namespace kelp::operating
