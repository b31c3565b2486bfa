// The choices of the command line that change what a reader shows.
#ifndef VORELIN_VIEWER_VIEW_OPTIONS_H
#define VORELIN_VIEWER_VIEW_OPTIONS_H

#include <optional>
#include <string>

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
