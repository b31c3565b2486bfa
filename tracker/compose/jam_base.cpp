#include "tracker/compose/jam_base.h"

#include "formats/jam_format.h"
#include "tracker/compose/jam_time.h"

namespace {

using platform::OpenMode;

// An existing base: what there is of its header (a short file leaves the
// rest zero), counted as modified once more.
bool read_base_header(platform::File& file, JamBaseHeader& header) {
    header.fill(0);
    if (file.read(header.data(), header.size()) < 0)
        return false;
    const uint32_t counter = base_header_field(header, jam::base::kModificationCounter);
    set_base_header_field(header, jam::base::kModificationCounter, counter + 1);
    return true;
}

// Made first, so that a base never stands without one; a file already there
// belongs to its readers and is left as it is.
bool make_lastread_file(platform::FileSystem& fs, const std::string& path, bool& created) {
    std::unique_ptr<platform::File> file = fs.open(path, OpenMode::create_exclusive);
    created = file != nullptr;
    if (created)
        return file->close();
    return fs.stat(path).has_value();
}

// Exclusive, so that a base that another program has just created is not
// emptied.
std::unique_ptr<platform::File> create_base(Tracker& t, const std::string& base_path,
                                            JamBaseHeader& header) {
    platform::FileSystem& fs = t.env.fs;
    const std::string header_path = base_path + jam::kHeaderFile;
    const std::string lastread_path = base_path + jam::kLastreadFile;
    bool lastread_created = false;
    if (make_lastread_file(fs, lastread_path, lastread_created)) {
        std::unique_ptr<platform::File> file = fs.open(header_path, OpenMode::create_exclusive);
        header = new_base_header(jam_now(t.env.clock));
        if (file && file->write(header.data(), header.size()))
            return file;
        // A header file without its whole header would be taken for a base.
        if (file) {
            file->close();
            fs.remove(header_path);
        }
    }
    if (lastread_created)
        fs.remove(lastread_path);
    t.log.write('!', "Can't Create JAM Base");
    return nullptr;
}

}  // namespace

std::unique_ptr<platform::File> open_jam_base(Tracker& t, const std::string& base_path,
                                              JamBaseHeader& header) {
    std::unique_ptr<platform::File> file =
        t.env.fs.open(base_path + jam::kHeaderFile, OpenMode::read_write);
    if (!file)
        return create_base(t, base_path, header);
    if (!read_base_header(*file, header)) {
        t.log.write('!', "Can't Open JAM Base");
        return nullptr;
    }
    return file;
}

bool close_jam_base(Tracker& t, platform::File& header_file, const JamBaseHeader& header) {
    const bool written = header_file.seek(0) && header_file.write(header.data(), header.size());
    const bool closed = header_file.close();
    if (written && closed)
        return true;
    t.log.write('!', "Can't write JAM Base");
    return false;
}
