#include "tracker/script/header_write.h"

#include <string>

#include "platform/file_status.h"

bool rewrite_message_header(ScriptContext& ctx) {
    if (ctx.message.file.write_header())
        return true;
    std::string line = "Can't write message header";
    if (!ctx.message.file.closed())
        line +=
            ": " +
            platform::file_failure(ctx.tracker.env.fs, "write", ctx.tracker.message_path).reason();
    ctx.log('!', line);
    return false;
}
