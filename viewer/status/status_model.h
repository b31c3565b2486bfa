// What the status page shows, gathered once from the node: what waits in
// the outbound per node, what the links were handed, the last runs, the
// messages per day and the problems. The text, JSON and HTML writers all
// print this one model, so they never tell different stories.
#ifndef VORELIN_VIEWER_STATUS_STATUS_MODEL_H
#define VORELIN_VIEWER_STATUS_STATUS_MODEL_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/journal.h"
#include "viewer/mailer_state.h"

namespace status {

// The windows of the link counts: the last day, week and month.
inline constexpr std::array<int64_t, 3> kWindowDays = {1, 7, 30};
inline constexpr int64_t kDefaultLateHours = 24;

enum class ItemKind { packet, attach, request };

struct WaitingItem {
    std::string file;
    ItemKind kind = ItemKind::packet;
    std::string flavour;    // "crash", "normal", ...
    int64_t size = 0;       // bytes; 0 for a listed file that is missing
    bool missing = false;   // a flow line names a file that is not there
    int64_t since = 0;      // when it was put in the outbound (its file's time)
    std::string requested;  // a request: the names asked for, blank-separated
};

struct NodeOutbound {
    std::string address;
    std::vector<WaitingItem> items;
    bool busy = false;  // a .bsy or .csy is there
    std::optional<MailerHold> hold;
    std::optional<MailerTries> tries;
    // Filled by finish_outbound().
    int64_t packets = 0, packet_bytes = 0;
    int64_t attaches = 0, attach_bytes = 0;
    int64_t requests = 0, request_bytes = 0;
    std::vector<std::string> flavours;  // in order of first appearance
    std::optional<int64_t> oldest;      // the earliest `since` of its items
    bool late = false;                  // the oldest item waited past the threshold
};

struct LinkTraffic {
    std::string node;
    // Per window of kWindowDays.
    std::array<int64_t, 3> packed{};
    std::array<int64_t, 3> bounced{};
    std::array<int64_t, 3> forwarded{};
};

struct DayCount {
    int64_t day = 0;  // days since 1970 of the local date
    int64_t messages = 0;
};

struct UnlistedAddress {
    std::string address;
    int64_t as_sender = 0;
    int64_t as_destination = 0;
    int64_t last_arrived = 0;
};

struct KeptFailure {
    std::string command;
    std::string node;
    std::string reason;
};

struct KeptMessage {
    std::string source;
    int64_t arrived = 0;
    std::string from;  // name and address
    std::string to;
    std::string subject;
    std::string why;  // busy node, failed hand-over, ...
    std::vector<KeptFailure> failures;
};

struct StatusModel {
    int64_t now = 0;
    long utc_offset = 0;  // of the local time at `now`
    std::string node;     // the main address
    int64_t late_after = kDefaultLateHours * 3600;
    std::vector<NodeOutbound> outbound;  // the late first, then by address
    std::vector<LinkTraffic> links;
    std::vector<JournalRun> runs;  // the newest first
    std::vector<DayCount> per_day;
    std::vector<std::string> error_lines;  // the last '!' lines of the log, oldest first
    std::vector<UnlistedAddress> unlisted;
    std::vector<KeptMessage> kept;
    // What could not be read, and what is therefore not shown.
    std::vector<std::string> notes;
};

// The sums of each node, its lateness against the model's threshold, and
// the order of the list: the late first, the longest waiting first among
// them, then by address.
void finish_outbound(StatusModel& model);

const char* item_kind_name(ItemKind kind);

}  // namespace status

#endif
