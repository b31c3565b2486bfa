#include "tracker/analysis/message_reader.h"

void process_message(Tracker& t) {
    auto file = t.env.fs.open(t.message_path, platform::OpenMode::read_write);
    if (!file) {
        t.log.write('!', "Can't open this message");
        return;
    }
    file->close();
}
