// The choices of the command line that change what a reader shows.
#ifndef VORELIN_VIEWER_VIEW_OPTIONS_H
#define VORELIN_VIEWER_VIEW_OPTIONS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What to find in the journal; every finder given must hold.
struct JournalOptions {
    bool runs = false;  // the last runs instead of messages
    std::optional<std::string> msgid;
    std::optional<std::string> address;  // address list with "*" parts, from or to
    std::optional<std::string> text;     // in a name or the subject
    std::optional<int64_t> since;        // seconds since 1970
    std::optional<int64_t> until;        // before this
    size_t last = 20;                    // at most this many, the newest
};

struct ViewOptions {
    // Packet passwords are shown only on request: the output of a viewer
    // ends up in mails and tickets.
    bool show_passwords = false;
    // The node index: the address to look up ("2:5020/100").
    std::optional<std::string> find_address;
    // The outbound tree: the zone of the directory without extension, when
    // no vorelin.dmn of the current directory says it.
    std::optional<int> plain_zone;
};

#endif
