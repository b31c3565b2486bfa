#include "tracker/script/header_write.h"

bool rewrite_message_header(ScriptContext& ctx) {
    if (ctx.message.file.write_header())
        return true;
    ctx.log('!', "Can't write message header");
    return false;
}
