// Both append one line per subject word to a text file of the outbound
// tree, each line ended by CR LF. The subject comes from the message, so a
// word that would change what the mailer does with a line (a control byte
// that starts another line, a directive character where the mailer reads
// one) is refused, not written.
#include "tracker/delivery/attach_actions.h"

#include <optional>
#include <string>
#include <vector>

#include "common/address.h"
#include "common/field_cursor.h"
#include "formats/outbound_names.h"
#include "platform/file_status.h"
#include "platform/path.h"
#include "platform/regular_file.h"
#include "tracker/delivery/flavour.h"
#include "tracker/delivery/node_hold.h"
#include "tracker/delivery/outbound.h"
#include "tracker/delivery/whole_file.h"
#include "tracker/state/attach_name.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/undo_notes.h"

namespace {

// Characters with which a flow-file line tells the mailer what to do.
constexpr char kFlowDirectives[] = "^#~!@-";

bool has_control_byte(const std::string& word) {
    for (unsigned char c : word)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// Where a line of the file goes and what it says, before anything is
// written: all lines go in one write.
struct ListFile {
    std::string address_text;  // as logged
    NetAddress address;
    std::string domain;
};

ListFile list_target(ScriptContext& ctx, const std::string& address_word) {
    ListFile f;
    f.address_text = address_word.empty() ? ctx.message.analysis.destination_text : address_word;
    f.address = parse_address(f.address_text);
    f.domain = address_domain(f.address_text);
    return f;
}

char attach_prefix(const std::string& word, const MessageAnalysis& analysis) {
    if (word.empty()) {
        if (analysis.flags & kFlagKFS)
            return '^';
        return (analysis.flags & kFlagTFS) ? '#' : '\0';
    }
    switch (word.front()) {
        case 'K':
        case 'k':
            return '^';
        case 'T':
        case 't':
            return '#';
        default:
            return '\0';
    }
}

// Appends `text` to the file at `path`; false, after logging why, when it
// could not be opened or written.
bool append_lines(ScriptContext& ctx, const std::string& path, const std::string& text) {
    platform::FileSystem& fs = ctx.tracker.env.fs;
    note_before_append(ctx.tracker.durable_batch, fs, path);
    const platform::FileStatus appended = append_whole(fs, path, text);
    if (appended.operation == "open") {
        ctx.log('!', "Can't create " + path + platform::refusal_or_reason(fs, appended));
        return false;
    }
    if (!appended.ok()) {
        ctx.log('!', "Can't write " + path + ": " + appended.reason());
        return false;
    }
    // A DELETE after it removes the original only once the line is on the
    // disk.
    note_written_file(ctx.tracker.durable_batch, path);
    return true;
}

struct Line {
    std::string word;  // as in the subject, for the log
    std::string text;  // as written, with its line end
};

Outcome write_list(ScriptContext& ctx, DeliveryMemory& memory, const ListFile& target,
                   const std::string& extension, const std::vector<Line>& lines, bool refused,
                   const char* verb, const char* preposition) {
    ctx.target.node = target.address_text;
    const std::optional<OutboundPlace> place =
        outbound_place({ctx.tracker.env.fs, ctx.tracker.config.domains, ctx.tracker.log},
                       target.address, target.domain);
    if (!place)
        return Outcome::failed;
    const NodeHold hold =
        hold_node_for_batch({ctx.tracker.publishing(), ctx.tracker.node_flags,
                             ctx.tracker.env.clock, ctx.tracker.config.record.busy_wait_minutes},
                            memory, *place, target.address_text, ctx.run.busy_flag_mode);
    if (hold != NodeHold::held)
        return hold == NodeHold::busy ? Outcome::waits : Outcome::failed;
    make_outbound_directories(ctx.tracker.env.fs, *place);
    std::string text;
    for (const Line& line : lines)
        text += line.text;
    if (!append_lines(ctx, place->base + extension, text))
        return Outcome::failed;
    ctx.target.path = place->base + extension;
    for (const Line& line : lines)
        ctx.log('+', std::string(verb) + " " + line.word + " " + preposition + " " +
                         target.address_text);
    return refused ? Outcome::failed : Outcome::done;
}

void refuse(ScriptContext& ctx, const std::string& word, const std::string& why = "") {
    ctx.log('!',
            "Refused file name from the subject: " + word + (why.empty() ? "" : " (" + why + ")"));
}

// The sysop's own message: a name without drive and directory lies in
// AttachDir, any other is taken as written.
std::string local_attach_path(const std::string& word, const std::string& attach_dir) {
    const platform::PathParts parts = platform::split_path(word);
    if (parts.drive.empty() && parts.directory.empty() && !attach_dir.empty())
        return platform::join_path(attach_dir, word);
    return word;
}

Outcome attach(ScriptContext& ctx, DeliveryMemory& memory) {
    const std::string flavour_word = ctx.next_argument();
    const std::string address_word = ctx.next_argument();
    const std::string prefix_word = ctx.next_argument();
    const Flavour flavour = chosen_flavour(flavour_word, ctx.message);
    const char prefix = attach_prefix(prefix_word, ctx.message.analysis);
    const std::string& attach_dir = ctx.tracker.config.record.attach_dir;

    const StoredMessageHeader& header = ctx.message.file.header();
    const bool local = is_local_message(header);

    std::vector<Line> lines;
    bool refused = false;
    for (const std::string& word : all_fields(header.subject, ' ')) {
        std::string path = word;
        if (local) {
            path = local_attach_path(word, attach_dir);
        } else {
            std::string why;
            const std::optional<std::string> confined =
                has_control_byte(word)
                    ? std::nullopt
                    : confined_attach_path(ctx.tracker.env.fs, attach_dir, word, why);
            if (!confined) {
                refuse(ctx, word, why);
                refused = true;
                continue;
            }
            path = *confined;
        }
        // Read by the mailer as a directive only when nothing stands before it.
        const bool directive = prefix == '\0' && path == word &&
                               std::string(kFlowDirectives).find(word.front()) != std::string::npos;
        if (has_control_byte(word) || directive) {
            refuse(ctx, word);
            refused = true;
            continue;
        }
        lines.push_back({word, (prefix != '\0' ? std::string(1, prefix) : "") + path + "\r\n"});
    }
    const std::string extension =
        outbound_extension(OutboundFileKind::flow_file, flavour_letter(flavour));
    return write_list(ctx, memory, list_target(ctx, address_word), extension, lines, refused,
                      "Attached", "To");
}

Outcome file_request(ScriptContext& ctx, DeliveryMemory& memory) {
    const ListFile target = list_target(ctx, ctx.next_argument());
    std::vector<Line> lines;
    bool refused = false;
    for (const std::string& word : all_fields(ctx.message.file.header().subject, ' ')) {
        if (has_control_byte(word)) {
            refuse(ctx, word);
            refused = true;
            continue;
        }
        lines.push_back({word, word + "\r\n"});
    }
    return write_list(ctx, memory, target, outbound::kRequestExtension, lines, refused, "Requested",
                      "From");
}

}  // namespace

void register_attach_actions(CommandHandlers& handlers, DeliveryMemory& memory) {
    handlers.add(Command::ATTACH, [&memory](ScriptContext& ctx) { return attach(ctx, memory); });
    handlers.add(Command::FREQ,
                 [&memory](ScriptContext& ctx) { return file_request(ctx, memory); });
}
