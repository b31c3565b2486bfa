#include "tracker/delivery/unpacker.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/ascii.h"
#include "common/field_cursor.h"
#include "formats/packet.h"
#include "formats/stored_message.h"
#include "platform/byte_fields.h"
#include "platform/directory_search.h"
#include "platform/file_status.h"
#include "platform/path.h"
#include "platform/regular_file.h"
#include "tracker/compose/new_message.h"

namespace {

// The source directory joined with a name: "%s%s" after a separator or for
// the current directory, else with '/' between.
std::string in_source(const std::string& source, const std::string& name) {
    return platform::join_path(source, name);
}

// A file attach names its files by the sender's paths; they arrive beside
// the packet, so each name is taken into the source directory. Every entry
// but the first has a blank before it, also after an empty first entry.
std::string attached_files_in_source(const std::string& subject, const std::string& source) {
    std::string files;
    bool first = true;
    for (const std::string& path : all_fields(subject, ' ')) {
        const platform::PathParts parts = platform::split_path(path);
        if (!std::exchange(first, false))
            files += ' ';
        files += in_source(source, parts.name + parts.extension);
    }
    return files.substr(0, stored_message::kSubjectSize - 1);
}

StoredMessageHeader stored_header(const PackedHeading& p, const std::string& source) {
    StoredMessageHeader h;
    h.from_name = p.from_name;
    h.to_name = p.to_name;
    h.subject = p.subject;
    h.date_time = platform::get_text(reinterpret_cast<const unsigned char*>(p.date.data()),
                                     stored_message::kDateTimeSize);
    h.dest_node = p.dest_node;
    h.orig_node = p.orig_node;
    h.cost = p.cost;
    h.orig_net = p.orig_net;
    h.dest_net = p.dest_net;
    h.attributes = p.attributes & kUnpackedAttributeMask;
    if (h.attributes & stored_message::kFileAttached)
        h.subject = attached_files_in_source(p.subject, source);
    return h;
}

bool is_echomail(const std::string& text) {
    return text.size() >= 4 && equal_ignoring_case(text.substr(0, 4), "AREA");
}

// What reading a packet's messages came to.
struct PacketContents {
    std::vector<PackedMessage> netmail;  // in packet order, up to the first echomail
    bool echomail = false;
    bool damaged = false;
};

PacketContents read_contents(const std::string& bytes) {
    PacketContents c;
    size_t offset = packet::kHeaderSize;
    for (;;) {
        PackedMessage m;
        const PacketRead read = read_packed_message(bytes, offset, m);
        if (read == PacketRead::end)
            return c;
        if (read == PacketRead::incomplete) {
            c.damaged = true;
            return c;
        }
        if (is_echomail(m.text)) {
            c.echomail = true;
            return c;
        }
        c.netmail.push_back(std::move(m));
    }
}

// Stores one message; ok when it is on disk, else why not.
platform::FileStatus store_message(const FilePublishing& p, bool use_lastread,
                                   ComposeMemory& memory, const PackedMessage& m,
                                   const std::string& source, const std::string& target) {
    NewMessage message = open_new_message(p, use_lastread, memory, target);
    if (!message.ok())
        return message.failure();
    message.content = encode_message_header(stored_header(m.heading, source));
    message.content += m.text;
    message.content += '\0';
    if (message.publish())
        return {};
    return message.failure();
}

// True when every netmail message of the packet is stored: the packet may
// go once they are on the disk.
bool unpack_packet(const FilePublishing& p, bool use_lastread, ComposeMemory& memory,
                   const std::string& path, const std::string& source, const std::string& target) {
    p.log.write('#', "Unpacking " + path);
    const platform::Result<std::string> bytes =
        platform::read_whole_file(p.fs, path, platform::OpenMode::read_regular);
    if (!bytes) {
        const platform::FileStatus status = platform::file_failure(bytes.status(), "open", path);
        const std::optional<std::string> why = platform::why_not_regular(p.fs, path);
        p.log.write('!',
                    "Can't open " + path + ": " + (why ? *why + ", left alone" : status.reason()));
        return false;
    }
    if (bytes->size() < packet::kHeaderSize ||
        platform::get_u16(reinterpret_cast<const unsigned char*>(bytes->data()) +
                          packet::kPacketType) != packet::kType2) {
        p.log.write('^', "Not a Type-2 packet");
        return false;
    }
    const PacketContents contents = read_contents(*bytes);
    if (contents.damaged) {
        // Nothing of it is stored, so the packet can be mended and unpacked
        // whole later without any message stored twice.
        p.log.write('!', "Packet " + path +
                             " ends in the middle of a message: kept, nothing unpacked from it");
        return false;
    }
    for (const PackedMessage& m : contents.netmail) {
        if (const platform::FileStatus stored =
                store_message(p, use_lastread, memory, m, source, target);
            !stored.ok()) {
            p.log.write('!', platform::failure_line("Can't unpack " + path + ", kept", stored));
            return false;
        }
    }
    if (contents.echomail) {
        p.log.write('^', "PKT contains echomail");
        return false;
    }
    return true;
}

// The packets leave only once the messages taken from them are on stable
// storage, with one sync for all; when it fails they stay, to be unpacked
// again (mail twice rather than none).
void remove_unpacked(const FilePublishing& p, const std::vector<std::string>& packets,
                     const std::string& target) {
    if (packets.empty())
        return;
    const std::string folder = platform::directory_or_current(target);
    if (const platform::Status synced = p.fs.sync_file_system(folder); !synced) {
        p.log.write('!', "Can't flush new files to the disk: " +
                             platform::file_failure(synced, "sync", folder).message());
        for (const std::string& path : packets)
            p.log.write('!', "Packet " + path + " kept: its messages may not be on the disk");
        return;
    }
    for (const std::string& path : packets)
        if (const platform::Status removed = p.fs.remove(path); !removed)
            p.log.write('!', "Can't erase " + path + ": " +
                                 platform::file_failure(removed, "remove", path).reason());
}

}  // namespace

void unpack_packets(const FilePublishing& p, bool use_lastread, ComposeMemory& memory,
                    const std::string& from_directory, const std::string& to_directory) {
    const std::vector<std::string> names =
        platform::find_files(p.fs, in_source(from_directory, "*.pkt"));
    if (names.empty()) {
        p.log.write('^', "No PKT files found");
        return;
    }
    std::vector<std::string> unpacked;
    for (const std::string& name : names) {
        const std::string path = in_source(from_directory, name);
        if (unpack_packet(p, use_lastread, memory, path, from_directory, to_directory))
            unpacked.push_back(path);
    }
    remove_unpacked(p, unpacked, to_directory);
}
