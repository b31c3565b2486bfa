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
#include "tracker/state/durable_batch.h"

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

// Stores one message; ok when it is published, else why not.
platform::FileStatus store_message(const Unpacking& u, const PackedMessage& m,
                                   const std::string& source, const std::string& target) {
    NewMessage message = open_new_message(u.publishing, u.use_lastread, u.memory, target);
    if (!message.ok())
        return message.failure();
    message.content = encode_message_header(stored_header(m.heading, source));
    message.content += m.text;
    message.content += '\0';
    if (message.publish())
        return {};
    return message.failure();
}

// How many messages the packet held when every netmail message of it is
// stored: the packet may go once they are on the disk. Nothing when it
// stays.
std::optional<size_t> unpack_packet(const Unpacking& u, const std::string& path,
                                    const std::string& source, const std::string& target) {
    const FilePublishing& p = u.publishing;
    p.log.write('#', "Unpacking " + path);
    const platform::Result<std::string> bytes =
        platform::read_whole_file(p.fs, path, platform::OpenMode::read_regular);
    if (!bytes) {
        const platform::FileStatus status = platform::file_failure(bytes.status(), "open", path);
        const std::optional<std::string> why = platform::why_not_regular(p.fs, path);
        p.log.write('!',
                    "Can't open " + path + ": " + (why ? *why + ", left alone" : status.reason()));
        return std::nullopt;
    }
    if (bytes->size() < packet::kHeaderSize ||
        platform::get_u16(reinterpret_cast<const unsigned char*>(bytes->data()) +
                          packet::kPacketType) != packet::kType2) {
        p.log.write('^', "Not a Type-2 packet");
        return std::nullopt;
    }
    const PacketContents contents = read_contents(*bytes);
    if (contents.damaged) {
        // Nothing of it is stored, so the packet can be mended and unpacked
        // whole later without any message stored twice.
        p.log.write('!', "Packet " + path +
                             " ends in the middle of a message: kept, nothing unpacked from it");
        return std::nullopt;
    }
    for (const PackedMessage& m : contents.netmail) {
        if (const platform::FileStatus stored = store_message(u, m, source, target); !stored.ok()) {
            p.log.write('!', platform::failure_line("Can't unpack " + path + ", kept", stored));
            return std::nullopt;
        }
    }
    if (contents.echomail) {
        p.log.write('^', "PKT contains echomail");
        return std::nullopt;
    }
    return contents.netmail.size();
}

// The packet as it stands: a new one under the same name shows another
// size or time.
std::optional<PacketStamp> stamp_of(platform::FileSystem& fs, const std::string& path) {
    const std::optional<platform::FileInfo> info = fs.stat(path);
    if (!info)
        return std::nullopt;
    constexpr int64_t kNanoseconds = 1000000000;
    return PacketStamp{
        static_cast<int64_t>(info->size),
        static_cast<int64_t>(info->modified) * kNanoseconds + info->modified_nanoseconds};
}

// True when the journal says an earlier batch unpacked the packet: its
// messages are on the disk, so it only has to go.
bool finish_unpacked_before(const Unpacking& u, const std::string& path,
                            const std::optional<PacketStamp>& stamp) {
    if (!u.packets || !stamp)
        return false;
    const int64_t run = u.packets->unpacked_by(path, *stamp);
    if (run == 0)
        return false;
    const FilePublishing& p = u.publishing;
    p.log.write('^', "Packet " + path + " already unpacked by run " + std::to_string(run));
    if (const platform::Status removed = p.fs.remove(path); !removed)
        p.log.write('!', "Can't erase " + path + ": " +
                             platform::file_failure(removed, "remove", path).reason());
    return true;
}

// The packet goes with the batch its messages are in, after their sync;
// when that fails it stays, to be unpacked again (mail twice rather than
// none).
void remove_with_its_messages(const Unpacking& u, const std::string& path,
                              const std::optional<PacketStamp>& stamp) {
    DurableBatch& batch = u.flush.batch;
    PendingRemoval removal;
    removal.path = path;
    removal.failure_line = "Can't erase " + path;
    removal.kept_line = "Packet " + path + " kept: its messages may not be on the disk";
    removal.is_message = false;
    remove_when_durable(batch, u.publishing.log, std::move(removal));
    if (u.packets && stamp)
        u.packets->packet_unpacked(batch.number, path, *stamp);
}

}  // namespace

void unpack_packets(const Unpacking& u, const std::string& from_directory,
                    const std::string& to_directory) {
    const FilePublishing& p = u.publishing;
    const std::vector<std::string> names =
        platform::find_files(p.fs, in_source(from_directory, "*.pkt"));
    if (names.empty()) {
        p.log.write('^', "No PKT files found");
        return;
    }
    // Packets are whole units of a batch; it is handed over between them
    // once as many messages wait as a batch of the scan holds originals.
    size_t waiting = 0;
    for (const std::string& name : names) {
        const std::string path = in_source(from_directory, name);
        const std::optional<PacketStamp> stamp = u.packets ? stamp_of(p.fs, path) : std::nullopt;
        if (finish_unpacked_before(u, path, stamp))
            continue;
        const std::optional<size_t> messages = unpack_packet(u, path, from_directory, to_directory);
        if (!messages)
            continue;
        remove_with_its_messages(u, path, stamp);
        waiting += *messages + 1;
        if (waiting >= kDurableBatchSize) {
            hand_over_durable_batch(u.flush);
            waiting = 0;
        }
    }
    flush_durable_batch(u.flush);
}
