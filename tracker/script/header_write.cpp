/*
 * Writes the in-memory header to the message file and turns a failure into one log line.
 */
#include "tracker/script/header_write.h"

#include <string>

#include "platform/file_status.h"

bool rewrite_message_header(ScriptContext& ctx) {
    const platform::Status written = ctx.message.file.write_header();
    if (written)
        return true;
    std::string line = "Can't write message header";
    // A closed file gets the bare line without a reason.
    if (!ctx.message.file.closed())
        line += ": " + platform::file_failure(written, "write", ctx.tracker.message_path).reason();
    ctx.log('!', line);
    return false;
}
