/*
 * Turns undo notes and durable marks into byte records and reads a run of them back. The encoders
 * state the sizes of the path and kept bytes on the line and put those bytes after it raw; the
 * decoder steps over them by size, so a line end inside the data is not taken for the end of a
 * record. The first record that fails a check ends the loop, and what was decoded before it is
 * returned.
 */
#include "formats/undo_file.h"

#include <charconv>
#include <string_view>

namespace {

bool take_number(std::string_view& line, uint64_t& value) {
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    // from_chars skips no blanks, hence the loop above, and reports a number past 64 bits as an
    // error instead of wrapping it.
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc{} || end == line.data())
        return false;
    line.remove_prefix(static_cast<size_t>(end - line.data()));
    return true;
}

}  // namespace

std::string undo_file_identity(uint64_t device, uint64_t inode) {
    return std::to_string(device) + ":" + std::to_string(inode);
}

std::string encode_undo_note(const UndoNote& note) {
    std::string record = "N " + std::to_string(note.run) + " " + std::to_string(note.batch) + " " +
                         std::to_string(static_cast<int>(note.kind)) + " " +
                         std::to_string(note.length) + " " + std::to_string(note.path.size()) +
                         " " + std::to_string(note.kept.size()) + "\n";
    record += note.path;
    record += note.kept;
    return record;
}

std::string encode_undo_durable(int64_t run, uint64_t batch) {
    return "D " + std::to_string(run) + " " + std::to_string(batch) + "\n";
}

UndoRecords decode_undo_records(const std::string& bytes) {
    UndoRecords records;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        // With the line end at `at` itself, the view's size below would wrap around to a huge one.
        if (end == std::string::npos || end - at < 2)
            break;
        std::string_view line(bytes.data() + at + 1, end - at - 1);
        const char kind = bytes[at];
        uint64_t run = 0;
        uint64_t batch = 0;
        if (!take_number(line, run) || !take_number(line, batch))
            break;
        if (kind == 'D') {
            if (!line.empty())
                break;
            records.durable.emplace_back(static_cast<int64_t>(run), batch);
            at = end + 1;
            continue;
        }
        uint64_t what = 0;
        uint64_t length = 0;
        uint64_t path_size = 0;
        uint64_t kept_size = 0;
        if (kind != 'N' || !take_number(line, what) || !take_number(line, length) ||
            !take_number(line, path_size) || !take_number(line, kept_size) || !line.empty() ||
            what < 1 || what > 3)
            break;
        const size_t data = end + 1;
        // Subtracting avoids a sum of huge sizes that could wrap. `N 7 3 1 90 5 0` and its line
        // end take 15 bytes; with `1.msg` after them the total is 20, so 5 fits in 20 - 15, the
        // kept size 0 fits in the rest, and `at` moves to 20.
        if (path_size > bytes.size() - data || kept_size > bytes.size() - data - path_size)
            break;
        UndoNote note;
        note.run = static_cast<int64_t>(run);
        note.batch = batch;
        note.kind = static_cast<UndoKind>(what);
        note.length = length;
        note.path = bytes.substr(data, path_size);
        note.kept = bytes.substr(data + path_size, kept_size);
        records.notes.push_back(std::move(note));
        at = data + path_size + kept_size;
    }
    return records;
}
