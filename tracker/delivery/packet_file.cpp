#include "tracker/delivery/packet_file.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>

#include "formats/packet.h"
#include "platform/file_status.h"
#include "platform/open_file_limit.h"
#include "platform/regular_file.h"
#include "tracker/delivery/whole_file.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/undo_notes.h"

namespace {

const std::string kTerminator(packet::kTerminator, packet::kTerminatorSize);

// The first `size` bytes of the file; a file that has become shorter
// meanwhile fails as the read of a damaged one would (EIO).
platform::Result<std::string> read_all(platform::File& file, uint64_t size) {
    std::string bytes(size, '\0');
    if (platform::Status sought = file.seek(0); !sought)
        return sought;
    size_t got = 0;
    while (got < size) {
        const platform::Result<size_t> n = file.read(bytes.data() + got, size - got);
        if (!n)
            return n.status();
        if (*n == 0)
            return platform::Status::failure(EIO);
        got += *n;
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
    return file.read_at(size - packet::kTerminatorSize, tail, sizeof tail) == sizeof tail &&
           std::string_view(tail, sizeof tail) == kTerminator;
}

// The flag this run holds for the node of the packet `path` (its name
// without the extension), if any.
HeldNodeFlag* flag_held_for(NodeFlags& flags, const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    const auto held = flags.held.find(path.substr(0, dot));
    return held == flags.held.end() ? nullptr : &held->second;
}

// The packet was changed other than by an append: it is looked at afresh.
void forget_packet(NodeFlags& flags, DeliveryMemory& memory, const std::string& path) {
    memory.packet_ends.erase(path);
    if (HeldNodeFlag* flag = flag_held_for(flags, path))
        flag->packets.erase(path);
}

// The new message overwrites the terminator at `at` and brings its own.
// When that fails, what part of it got written is cut off and the
// terminator put back, so the packet reads as before.
platform::FileStatus write_over_terminator(const std::string& path, platform::File& file,
                                           uint64_t at, const std::string& added) {
    const platform::Status written = file.write_at(at, added.data(), added.size());
    if (written)
        return {};
    const platform::FileStatus failure = platform::file_failure(written, "write", path);
    if (file.truncate(at + kTerminator.size()) && file.seek(at))
        file.write(kTerminator.data(), kTerminator.size());
    return failure;
}

// An append to the packet kept open since this run's last one: only while
// its name still names that file, at the size this run left it. Nothing
// when the packet has to be opened by its name.
std::optional<PacketAdd> append_to_kept(const FilePublishing& p, NodeFlags& flags,
                                        DeliveryMemory& memory, const std::string& path,
                                        const std::string& message) {
    HeldNodeFlag* flag = flag_held_for(flags, path);
    if (flag == nullptr)
        return std::nullopt;
    const auto kept = flag->packets.find(path);
    if (kept == flag->packets.end())
        return std::nullopt;
    const auto end = memory.packet_ends.find(path);
    const std::optional<platform::FileInfo> now = p.fs.stat(path);
    if (end == memory.packet_ends.end() || !now || now->kind != platform::FileKind::regular ||
        !kept->second.is(*now) || now->size != end->second ||
        end->second < packet::kHeaderSize + packet::kTerminatorSize) {
        flag->packets.erase(kept);
        return std::nullopt;
    }
    const uint64_t at = end->second - packet::kTerminatorSize;
    const std::string added = message + kTerminator;
    note_before_overwrite(p.batch, path, end->second, kTerminator);
    if (const platform::FileStatus failure =
            write_over_terminator(path, kept->second.file(), at, added);
        !failure.ok()) {
        flag->packets.erase(kept);
        memory.packet_ends.erase(end);
        p.log.write('!', "Can't write " + path + ": " + failure.reason());
        return PacketAdd::failed;
    }
    end->second = at + added.size();
    return PacketAdd::appended;
}

// Under the node's flag the packet stays open for the next append, while
// few enough are; true when it was kept.
bool keep_open(NodeFlags& flags, const std::string& path, std::unique_ptr<platform::File>& file) {
    static const size_t most = std::min(kMostKeptPackets, platform::open_file_limit() / 2);
    HeldNodeFlag* flag = flag_held_for(flags, path);
    if (flag == nullptr || flags.kept_packets >= most)
        return false;
    const std::optional<platform::FileInfo> identity = file->status();
    if (!identity)
        return false;
    flag->packets.erase(path);
    flag->packets.try_emplace(path, std::move(file), *identity, flags.kept_packets);
    return true;
}

PacketAdd append(const FilePublishing& p, NodeFlags& flags, DeliveryMemory& memory,
                 const std::string& path, std::unique_ptr<platform::File> file,
                 const std::string& header, const std::string& message) {
    const platform::Result<uint64_t> size = file->size();
    uint64_t at = 0;
    std::string overwritten;  // from `at` to the end
    if (size && left_whole_by_this_run(memory, path, *file, *size)) {
        at = *size - packet::kTerminatorSize;
        overwritten = kTerminator;
    } else {
        const platform::Result<std::string> bytes =
            size ? read_all(*file, *size) : platform::Result<std::string>(size.status());
        if (!bytes) {
            const platform::FileStatus status =
                platform::file_failure(bytes.status(), "read", path);
            file->close();
            p.log.write('!', "Can't read " + path + ": " + status.reason());
            return PacketAdd::failed;
        }
        bool sound = false;
        const size_t keep = end_of_complete_messages(*bytes, sound);
        if (!sound) {
            file->close();
            forget_packet(flags, memory, path);
            // All of it is rewritten when not even the header is whole.
            note_before_overwrite(p.batch, path, bytes->size(),
                                  keep < packet::kHeaderSize
                                      ? std::string_view(*bytes)
                                      : std::string_view(*bytes).substr(keep));
            return repair_and_add(p, path, *bytes, keep, header, message);
        }
        at = keep;
        overwritten = bytes->substr(keep);
    }
    const std::string added = message + kTerminator;
    note_before_overwrite(p.batch, path, *size, overwritten);
    platform::FileStatus failure = write_over_terminator(path, *file, at, added);
    if (failure.ok() && keep_open(flags, path, file)) {
        memory.packet_ends[path] = at + added.size();
        return PacketAdd::appended;
    }
    if (const platform::Status closed = file->close(); !closed && failure.ok())
        failure = platform::file_failure(closed, "close", path);
    if (!failure.ok()) {
        memory.packet_ends.erase(path);
        p.log.write('!', "Can't write " + path + ": " + failure.reason());
        return PacketAdd::failed;
    }
    memory.packet_ends[path] = at + added.size();
    return PacketAdd::appended;
}

PacketAdd add_or_create(const FilePublishing& p, NodeFlags& flags, DeliveryMemory& memory,
                        const std::string& path, const std::string& header,
                        const std::string& message, const std::function<void()>& make_folders) {
    if (const std::optional<PacketAdd> added = append_to_kept(p, flags, memory, path, message))
        return *added;
    platform::FileSystem& fs = p.fs;
    platform::FileStatus published;
    // Twice at most: a packet may appear between the two opens.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto existing = fs.open(path, platform::OpenMode::read_write_regular);
        if (existing)
            return append(p, flags, memory, path, std::move(existing), header, message);
        // No such name: nothing to look at (a dangling link fails with ELOOP).
        const bool missing = existing.status().error() == ENOENT;
        if (const std::optional<std::string> why =
                missing ? std::nullopt : platform::why_not_regular(fs, path)) {
            p.log.write('!', "Can't write " + path + ": " + *why);
            return PacketAdd::failed;
        }
        if (attempt == 0)
            make_folders();
        const std::string whole = header + message + kTerminator;
        note_before_create(p.batch, path, whole.size());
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

bool repair_packet(const FilePublishing& p, NodeFlags& flags, DeliveryMemory& memory,
                   const std::string& path) {
    const platform::Result<std::string> bytes =
        platform::read_whole_file(p.fs, path, platform::OpenMode::read_regular);
    if (!bytes) {
        p.log.write('!', "Can't read " + path +
                             platform::refusal_or_reason(
                                 p.fs, platform::file_failure(bytes.status(), "open", path)));
        return false;
    }
    bool sound = false;
    const size_t keep = end_of_complete_messages(*bytes, sound);
    if (sound)
        return true;
    if (keep < packet::kHeaderSize) {
        if (const platform::Status removed = p.fs.remove(path); !removed) {
            p.log.write('!', "Can't erase " + path + ": " +
                                 platform::file_failure(removed, "remove", path).reason());
            return false;
        }
        forget_packet(flags, memory, path);
        say_cut_back(p, path, bytes->size());
        return true;
    }
    if (const platform::FileStatus replaced =
            replace_whole_file(p, path, bytes->substr(0, keep) + kTerminator);
        !replaced.ok()) {
        p.log.write('!', "Can't write " + path + ": " + replaced.reason());
        return false;
    }
    forget_packet(flags, memory, path);
    note_written_file(p.batch, path);
    say_cut_back(p, path, bytes->size() - keep);
    return true;
}

PacketAdd add_to_packet(const FilePublishing& p, NodeFlags& flags, DeliveryMemory& memory,
                        const std::string& path, const std::string& header,
                        const std::string& message, const std::function<void()>& make_folders) {
    const PacketAdd added = add_or_create(p, flags, memory, path, header, message, make_folders);
    // A DELETE after the packing removes the original only once the packet
    // is on the disk.
    if (added != PacketAdd::failed)
        note_written_file(p.batch, path);
    return added;
}
