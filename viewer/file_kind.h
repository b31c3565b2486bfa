// What kind of file the viewer is asked to show: from the --kind word, from
// the name, or from the first bytes when the name says nothing.
#ifndef VORELIN_VIEWER_FILE_KIND_H
#define VORELIN_VIEWER_FILE_KIND_H

#include <optional>
#include <string_view>

enum class ViewKind { message, packet, node_index, jam, config, outbound, flow, unknown };

// The --kind words: "message", "packet", "index", "jam", "config",
// "outbound", "flow" (and the short forms "msg", "pkt", "ndx").
std::optional<ViewKind> kind_from_word(std::string_view word);

// By extension: .msg, .pkt and the netmail packets .out/.cut/..., .ndx,
// the four JAM files, the four configuration files, the flow files.
ViewKind kind_from_name(std::string_view path);

// By signature and layout, for files whose name says nothing.
ViewKind kind_from_content(std::string_view bytes);

const char* kind_word(ViewKind kind);

#endif
