// PACK puts the current message into the destination's netmail packet
// (.out, .cut, ...); PACKPKT into its .pkt file, which a new packet lists in
// the flow file; MAKEPKT writes a stand-alone packet from a template. The
// stored message stays; only the configured attribute masks touch it, and
// only once its packed copy is written.
#include "tracker/delivery/packing_actions.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "common/address.h"
#include "common/file_exists.h"
#include "formats/outbound_names.h"
#include "formats/packet.h"
#include "platform/current_directory.h"
#include "platform/file_status.h"
#include "platform/path.h"
#include "platform/regular_file.h"
#include "tracker/analysis/own_address.h"
#include "tracker/compose/message_writer.h"
#include "tracker/compose/template_expander.h"
#include "tracker/delivery/flavour.h"
#include "tracker/delivery/node_hold.h"
#include "tracker/delivery/outbound.h"
#include "tracker/delivery/packet_file.h"
#include "tracker/delivery/packet_writer.h"
#include "tracker/delivery/whole_file.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/undo_notes.h"

namespace {

enum class PackInto { netmail_packet, listed_packet };

struct PackArguments {
    std::string flavour_word;
    std::string destination_text;
    std::string origin_text;
    std::string password;
};

// Reads flavour, destination, origin and password in that order; since each call takes the next
// argument of the script, the calls must not be reordered.
PackArguments take_pack_arguments(ScriptContext& ctx) {
    PackArguments a;
    a.flavour_word = ctx.next_argument();
    a.destination_text = ctx.next_argument();
    a.origin_text = ctx.next_argument();
    a.password = ctx.next_argument();
    if (a.destination_text.empty())
        a.destination_text = ctx.message.analysis.destination_text;
    // Must follow the destination's own default above: our address is chosen to suit the node the
    // packet goes to, so an empty destination has to be filled in first.
    if (a.origin_text.empty())
        a.origin_text = own_address_for(ctx.tracker.config, parse_address(a.destination_text));
    return a;
}

// One of the two texts is enough to count as an INTL line, so that packed_copy does not add a
// second one to a message that has it.
bool has_intl_line(const MessageAnalysis& m) {
    return !m.intl_dest_text.empty() || !m.intl_orig_text.empty();
}

// The destination comes first, then the origin, both without a point: to 2:5020/100 from 2:5030/7
// gives "INTL 2:5020/100 2:5030/7" after the 0x01 byte. Six 32-bit numbers of ten digits each make
// 72 characters, so the 96 bytes hold the longest line and its NUL.
std::string intl_line(const MessageAnalysis& m) {
    char line[96];
    std::snprintf(line, sizeof line, "\x01INTL %u:%u/%u %u:%u/%u\r", m.to_address.zone,
                  m.to_address.net, m.to_address.node, m.from_address.zone, m.from_address.net,
                  m.from_address.node);
    return line;
}

// The packed copy of the current message, its text's NUL included, with
// `attributes` in place of the stored ones. Nothing when the message file
// cannot be read: no packet gets a cut text.
std::optional<std::string> packed_copy(ScriptContext& ctx, uint16_t attributes,
                                       const std::string& origin_text) {
    const std::optional<std::string> text = ctx.message.file.body();
    if (!text)
        return std::nullopt;
    // A copy, so the attributes set here reach the packet but not the message's own header, which
    // pack_message changes later.
    StoredMessageHeader header = ctx.message.file.header();
    header.attributes = attributes;
    std::string out = write_packed_heading_from_stored(header);
    const MessageAnalysis& analysis = ctx.message.analysis;
    if (ctx.tracker.config.record.add_intl_on_pack != 0 && !has_intl_line(analysis))
        out += intl_line(analysis);
    out += *text;
    // The via line has to start on a line of its own. An empty text needs no carriage return,
    // because an INTL line brings its own, and back() must not be called on it.
    if (!text->empty() && text->back() != '\r' && text->back() != '\n')
        out += '\r';
    write_via_line(ctx.tracker.env.clock, out, origin_text);
    out += '\0';
    return out;
}

// The line that makes the mailer send the packet and delete it: by its
// absolute path, so that a mailer started elsewhere finds it.
std::string flow_line(const std::string& packet_path) {
    return "^" + platform::absolute_path(packet_path) + "\r\n";
}

// A run stopped between making a packet and listing it leaves the packet
// unlisted: whoever adds to it next lists it, or the mailer never sends it.
// The packet is one for every flavour, so any flow file may list it.
bool listed_in_a_flow_file(platform::FileSystem& fs, const std::string& base,
                           const std::string& packet_path) {
    const std::string line = flow_line(packet_path);
    for (const Flavour flavour :
         {Flavour::normal, Flavour::immediate, Flavour::direct, Flavour::crash, Flavour::hold}) {
        // A flow file that is missing or cannot be read counts as not listing the packet, and the
        // search goes on with the next flavour.
        const std::optional<std::string> flow = platform::read_whole_file(
            fs, base + outbound_extension(OutboundFileKind::flow_file, flavour_letter(flavour)),
            platform::OpenMode::read_regular);
        // The entry must stand at the start of the file or right after a line feed, and its
        // closing CR LF is part of the comparison. A longer path that merely begins the same way,
        // or the text in the middle of another line, is no match.
        if (flow && (flow->compare(0, line.size(), line) == 0 ||
                     flow->find("\n" + line) != std::string::npos))
            return true;
    }
    return false;
}

// Empty once the line is in the flow file; else why not: what stood at its
// name when that was no regular file, or the system's reason, after ": ".
std::string list_in_flow_file(ScriptContext& ctx, const std::string& flow_path,
                              const std::string& packet_path) {
    const std::string line = flow_line(packet_path);
    platform::FileSystem& fs = ctx.tracker.env.fs;
    // The batch is told of the file before it grows, and again below only when the whole line was
    // written; a failed append returns without the second note.
    note_before_append(ctx.tracker.durable_batch, fs, flow_path);
    const platform::FileStatus appended = append_whole(fs, flow_path, line);
    if (appended.operation == "open")
        return platform::refusal_or_reason(fs, appended);
    if (!appended.ok())
        return ": " + appended.reason();
    note_written_file(ctx.tracker.durable_batch, flow_path);
    return "";
}

// Works in an order that keeps a failure from marking the message as packed: find the outbound
// place, hold the node, write the packed copy, list the packet if it needs listing, and only then
// change the stored attributes. The returns before that last step leave the stored header as it
// was.
Outcome pack_message(ScriptContext& ctx, DeliveryMemory& memory, PackInto into) {
    if (ctx.message_gone())
        return Outcome::failed;
    Tracker& t = ctx.tracker;
    const PackArguments a = take_pack_arguments(ctx);
    // Set before the steps that can fail, so the target names the node even when the action ends
    // as failed or waits.
    ctx.target.node = a.destination_text;
    const Flavour flavour = chosen_flavour(a.flavour_word, ctx.message);
    const NetAddress destination = parse_address(a.destination_text);
    const std::string domain = address_domain(a.destination_text);
    const NetAddress origin = parse_address(a.origin_text);

    const std::optional<OutboundPlace> place =
        outbound_place({t.env.fs, t.config.domains, t.log}, destination, domain);
    if (!place)
        return Outcome::failed;
    // The hold comes before the first write to the node's packet or flow file. A busy node gives
    // waits, not failed, so the caller can tell a node in use from an error.
    const NodeHold hold = hold_node_for_batch(
        {t.publishing(), t.node_flags, t.env.clock, t.config.record.busy_wait_minutes}, memory,
        *place, a.destination_text, ctx.run.busy_flag_mode);
    if (hold != NodeHold::held)
        return hold == NodeHold::busy ? Outcome::waits : Outcome::failed;
    const std::string& base = place->base;
    const bool listed = into == PackInto::listed_packet;
    // A listed packet has the same name for every flavour, and the flavour then only picks the
    // flow file; a netmail packet carries the flavour in its extension.
    const std::string packet_path =
        base +
        (listed ? outbound::kListedPacketExtension
                : outbound_extension(OutboundFileKind::netmail_packet, flavour_letter(flavour)));

    // The packed copy gets the cleared word without the set mask, which is added only to the
    // stored header at the end. With expanded masks of 0x0100 to clear and 0x0008 to set, a stored
    // 0x0181 is packed as 0x0081 and ends in the message file as 0x0089.
    const uint16_t cleared =
        attributes_after_clear_mask(t.config.record, ctx.message.file.header().attributes);
    const std::optional<std::string> packed = packed_copy(ctx, cleared, a.origin_text);
    if (!packed) {
        ctx.log('!', kUnreadableMessage);
        return Outcome::failed;
    }
    // Built for every message but used only when add_to_packet creates the packet; a message
    // appended to a packet leaves the header already there, with its time and password.
    const std::string header = write_packet_header(t.env.clock, origin, destination, a.password);
    const PacketAdd added =
        add_to_packet(t.publishing(), t.node_flags, memory, packet_path, header, *packed,
                      [&] { make_outbound_directories(t.env.fs, *place); });
    if (added == PacketAdd::failed)
        return Outcome::failed;
    const std::string flow_path =
        base + outbound_extension(OutboundFileKind::flow_file, flavour_letter(flavour));
    // A packet just created goes straight to the listing; the flow files are searched only for one
    // that was there before, so that it is not listed a second time.
    if (listed &&
        (added == PacketAdd::created || !listed_in_a_flow_file(t.env.fs, base, packet_path))) {
        if (const std::string why = list_in_flow_file(ctx, flow_path, packet_path); !why.empty()) {
            // Nobody else knows a new packet: it goes, with our message.
            if (added == PacketAdd::created)
                t.env.fs.remove(packet_path);
            ctx.log('!', "Can't create " + flow_path + why);
            return Outcome::failed;
        }
    }

    // By now the packet holds the message, so a header that cannot be rewritten is logged and the
    // outcome stays done.
    ctx.message.file.header().attributes = attributes_after_set_mask(t.config.record, cleared);
    if (const platform::Status written = ctx.message.file.rewrite_header(); !written)
        ctx.log('!', "Can't write message header: " +
                         platform::file_failure(written, "write", t.message_path).reason());
    ctx.log('+', "Message From " + ctx.message.analysis.origin_text + " to " +
                     ctx.message.analysis.destination_text + " Packed to " + a.destination_text);
    // Set only on success, unlike the node above.
    ctx.target.path = packet_path;
    return Outcome::done;
}

// Draws a new serial on each pass until no file has that name. Serial 0x1a2b gives "00001a2b.pkt";
// eight hex digits, the extension and the NUL take 13 of the 16 bytes.
std::string numbered_packet_path(Tracker& t) {
    for (;;) {
        char name[16];
        std::snprintf(name, sizeof name, "%08lx.pkt",
                      static_cast<unsigned long>(next_serial(t.serials, t.env.clock)));
        const std::string path = platform::join_path(t.config.record.packet_dir, name);
        if (!file_exists(t.env.fs, path))
            return path;
    }
}

// Builds the complete packet in memory and publishes it in one step, so a template that is missing
// or fails to expand leaves no packet behind. The node is not held here: the packet goes into the
// configured packet folder under a fresh name, not beside the node's outbound files.
Outcome make_packet(ScriptContext& ctx) {
    Tracker& t = ctx.tracker;
    const std::string path = numbered_packet_path(t);
    const std::string from_name = ctx.next_argument();
    const std::string from_text = ctx.next_argument();
    const std::string to_name = ctx.next_argument();
    const std::string to_text = ctx.next_argument();
    const std::string subject = ctx.next_argument();
    const std::string area = ctx.next_argument();
    // A refused path is acted on only after the last three arguments are read, so all ten are
    // consumed whether or not the action goes on.
    const std::optional<std::string> template_checked = ctx.next_path_argument();
    const std::string packet_to_text = ctx.next_argument();
    std::string packet_from_text = ctx.next_argument();
    const std::string password = ctx.next_argument();
    if (!template_checked)
        return Outcome::failed;
    const std::string& template_path = *template_checked;
    if (!file_exists(t.env.fs, template_path)) {
        ctx.log('!', "File not exist " + template_path);
        return Outcome::failed;
    }
    const NetAddress packet_to = parse_address(packet_to_text);
    if (packet_from_text.empty())
        packet_from_text = own_address_for(t.config, packet_to);

    std::string bytes =
        write_packet_header(t.env.clock, parse_address(packet_from_text), packet_to, password);
    // From here on the parts are added to bytes in the order a packet needs them: header, heading,
    // text, closing lines, terminator.
    write_packed_heading(t.serials, t.env.clock, bytes, from_name, parse_address(from_text),
                         to_name, parse_address(to_text), subject, area);
    // The template supplies the message text, expanded with the script's current message as its
    // context. It is appended directly, so the heading must already be in place.
    if (expand_template(t.env.fs, t.log, t.config.record, t.env.clock, ctx.message, template_path,
                        TemplateTarget::message_text, bytes) != TemplateResult::expanded)
        return Outcome::failed;
    write_tear_line(bytes);
    write_origin_line(bytes, from_text);
    bytes += '\r';
    // This NUL ends the message text and is separate from the two-byte terminator after it, which
    // ends the packet; leaving out either would make the packet unsound.
    bytes += '\0';
    bytes.append(packet::kTerminator, packet::kTerminatorSize);
    // The batch learns the path and final size before the file exists, so the bytes must be
    // complete here; the second note follows only once publishing succeeded.
    note_before_create(t.durable_batch, path, bytes.size());
    if (const platform::FileStatus published = publish_whole_file(t.publishing(), path, bytes);
        !published.ok()) {
        ctx.log('!', "Can't create " + path + ": " + published.reason());
        return Outcome::failed;
    }
    note_written_file(t.durable_batch, path);
    ctx.target = {path, packet_to_text};
    ctx.log('%', "Created PKT");
    return Outcome::done;
}

}  // namespace

// PACK and PACKPKT share one DeliveryMemory. The handlers keep a reference to it, so it must
// outlive them; MAKEPKT does not use it.
void register_packing_actions(CommandHandlers& handlers, DeliveryMemory& memory) {
    handlers.add(Command::PACK, [&memory](ScriptContext& ctx) {
        return pack_message(ctx, memory, PackInto::netmail_packet);
    });
    handlers.add(Command::PACKPKT, [&memory](ScriptContext& ctx) {
        return pack_message(ctx, memory, PackInto::listed_packet);
    });
    handlers.add(Command::MAKEPKT, make_packet);
}
