#include "tracker/delivery/packet_file.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>

#include "formats/packet.h"
#include "platform/file_status.h"
#include "platform/regular_file.h"
#include "tracker/delivery/whole_file.h"
#include "tracker/state/durable_batch.h"

namespace {

const std::string kTerminator(packet::kTerminator, packet::kTerminatorSize);

std::optional<std::string> read_all(platform::File& file, uint64_t size) {
    std::string bytes(size, '\0');
    if (!file.seek(0))
        return std::nullopt;
    size_t got = 0;
    while (got < size) {
        const long n = file.read(bytes.data() + got, size - got);
        if (n <= 0)
            return std::nullopt;
        got += static_cast<size_t>(n);
    }
    return bytes;
}

// Where the sound part of a packet's bytes ends: after the header and
// every message that can be read whole. `sound` tells whether exactly the
// terminator follows there, as in a packet that was finished properly.
size_t end_of_complete_messages(const std::string& bytes, bool& sound) {
    sound = false;
    if (bytes.size() < packet::kHeaderSize)
        return 0;
    size_t offset = packet::kHeaderSize;
    PackedMessage ignored;
    PacketRead read;
    while ((read = read_packed_message(bytes, offset, ignored)) == PacketRead::message) {
    }
    sound = read == PacketRead::end && bytes.size() - offset == packet::kTerminatorSize;
    return offset;
}

void say_cut_back(const FilePublishing& p, const std::string& path, size_t dropped) {
    p.log.write('^', "Packet " + path + " did not end with its terminator: cut back to its " +
                         "last complete message, " + std::to_string(dropped) + " bytes dropped");
}

// A damaged packet: its complete messages, the new one and a terminator
// replace it whole. Only the bytes of an incomplete message are dropped.
PacketAdd repair_and_add(const FilePublishing& p, const std::string& path, const std::string& bytes,
                         size_t keep, const std::string& header, const std::string& message) {
    const std::string sound = keep < packet::kHeaderSize ? header : bytes.substr(0, keep);
    if (const platform::FileStatus replaced =
            replace_whole_file(p, path, sound + message + kTerminator);
        !replaced.ok()) {
        p.log.write('!', "Can't write " + path + ": " + replaced.reason());
        return PacketAdd::failed;
    }
    say_cut_back(p, path, bytes.size() - keep);
    return PacketAdd::appended;
}

// True when this run left the packet at exactly `size` bytes and it still
// ends in the terminator.
bool left_whole_by_this_run(const DeliveryMemory& memory, const std::string& path,
                            platform::File& file, uint64_t size) {
    const auto known = memory.packet_ends.find(path);
    if (known == memory.packet_ends.end() || known->second != size ||
        size < packet::kHeaderSize + packet::kTerminatorSize)
        return false;
    char tail[packet::kTerminatorSize];
    return file.read_at(size - packet::kTerminatorSize, tail, sizeof tail) ==
               static_cast<long>(sizeof tail) &&
           std::string_view(tail, sizeof tail) == kTerminator;
}

PacketAdd append(const FilePublishing& p, DeliveryMemory& memory, const std::string& path,
                 std::unique_ptr<platform::File> file, const std::string& header,
                 const std::string& message) {
    const std::optional<uint64_t> size = file->size();
    uint64_t at = 0;
    if (size && left_whole_by_this_run(memory, path, *file, *size)) {
        at = *size - packet::kTerminatorSize;
    } else {
        const std::optional<std::string> bytes = size ? read_all(*file, *size) : std::nullopt;
        if (!bytes) {
            const platform::FileStatus status = platform::file_failure(p.fs, "read", path);
            file->close();
            p.log.write('!', "Can't read " + path + ": " + status.reason());
            return PacketAdd::failed;
        }
        bool sound = false;
        const size_t keep = end_of_complete_messages(*bytes, sound);
        if (!sound) {
            file->close();
            memory.packet_ends.erase(path);
            return repair_and_add(p, path, *bytes, keep, header, message);
        }
        at = keep;
    }
    // The new message overwrites the terminator and brings its own.
    const std::string added = message + kTerminator;
    const bool written = file->write_at(at, added.data(), added.size());
    platform::FileStatus failure;
    if (!written)
        failure = platform::file_failure(p.fs, "write", path);
    if (!written) {
        // Cut off what part of the message got written and put the
        // terminator back, so the packet reads as before.
        if (file->truncate(at + kTerminator.size()) && file->seek(at))
            file->write(kTerminator.data(), kTerminator.size());
    }
    if (!file->close() && written)
        failure = platform::file_failure(p.fs, "close", path);
    if (!failure.ok()) {
        memory.packet_ends.erase(path);
        p.log.write('!', "Can't write " + path + ": " + failure.reason());
        return PacketAdd::failed;
    }
    memory.packet_ends[path] = at + added.size();
    return PacketAdd::appended;
}

PacketAdd add_or_create(const FilePublishing& p, DeliveryMemory& memory, const std::string& path,
                        const std::string& header, const std::string& message,
                        const std::function<void()>& make_folders) {
    platform::FileSystem& fs = p.fs;
    platform::FileStatus published;
    // Twice at most: a packet may appear between the two opens.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (auto existing = fs.open(path, platform::OpenMode::read_write_regular))
            return append(p, memory, path, std::move(existing), header, message);
        // No such name: nothing to look at (a dangling link fails with ELOOP).
        const bool missing = fs.last_error() == ENOENT;
        if (const std::optional<std::string> why =
                missing ? std::nullopt : platform::why_not_regular(fs, path)) {
            p.log.write('!', "Can't write " + path + ": " + *why);
            return PacketAdd::failed;
        }
        if (attempt == 0)
            make_folders();
        const std::string whole = header + message + kTerminator;
        published = publish_whole_file(p, path, whole);
        if (published.ok()) {
            memory.packet_ends[path] = whole.size();
            return PacketAdd::created;
        }
        if (!fs.stat(path))
            break;
    }
    p.log.write('!', "Can't create " + path + ": " + published.reason());
    return PacketAdd::failed;
}

}  // namespace

bool repair_packet(const FilePublishing& p, DeliveryMemory& memory, const std::string& path) {
    const std::optional<std::string> bytes =
        platform::read_whole_file(p.fs, path, platform::OpenMode::read_regular);
    if (!bytes) {
        p.log.write('!', "Can't read " + path + platform::refusal_or_reason(p.fs, path));
        return false;
    }
    bool sound = false;
    const size_t keep = end_of_complete_messages(*bytes, sound);
    if (sound)
        return true;
    if (keep < packet::kHeaderSize) {
        if (!p.fs.remove(path)) {
            p.log.write('!', "Can't erase " + path + ": " +
                                 platform::file_failure(p.fs, "remove", path).reason());
            return false;
        }
        memory.packet_ends.erase(path);
        say_cut_back(p, path, bytes->size());
        return true;
    }
    if (const platform::FileStatus replaced =
            replace_whole_file(p, path, bytes->substr(0, keep) + kTerminator);
        !replaced.ok()) {
        p.log.write('!', "Can't write " + path + ": " + replaced.reason());
        return false;
    }
    memory.packet_ends.erase(path);
    note_written_file(p.batch, path);
    say_cut_back(p, path, bytes->size() - keep);
    return true;
}

PacketAdd add_to_packet(const FilePublishing& p, DeliveryMemory& memory, const std::string& path,
                        const std::string& header, const std::string& message,
                        const std::function<void()>& make_folders) {
    const PacketAdd added = add_or_create(p, memory, path, header, message, make_folders);
    // A DELETE after the packing removes the original only once the packet
    // is on the disk.
    if (added != PacketAdd::failed)
        note_written_file(p.batch, path);
    return added;
}
