/*
 * Changes one attribute bit of the message: the new value is computed from the header in memory,
 * stored there, written out and then logged. attribute_action finds the bit through the attribute
 * table, while set_attribute and clear_attribute take a mask directly.
 */
#include "tracker/script/attribute_actions.h"

#include <string>

#include "tracker/script/attribute_table.h"
#include "tracker/script/header_write.h"

namespace {

void change_attributes(ScriptContext& ctx, uint16_t attributes, const std::string& done_text) {
    if (ctx.message_gone())
        return;
    ctx.message.file.header().attributes = attributes;
    // The log line appears only if the rewrite succeeded; the header in memory already has the new
    // value by then.
    if (rewrite_message_header(ctx))
        ctx.log('#', done_text);
}

Outcome attribute_action(ScriptContext& ctx) {
    const AttributeRow* row = attribute_of(ctx.command);
    if (row == nullptr)
        return Outcome::done;
    if (ctx.command == row->set) {
        set_attribute(ctx, row->mask, row->name());
    } else {
        clear_attribute(ctx, row->mask, row->name());
    }
    return Outcome::done;
}

}  // namespace

void set_attribute(ScriptContext& ctx, uint16_t mask, const char* name) {
    const uint16_t attributes = ctx.message.file.header().attributes | mask;
    change_attributes(ctx, attributes, std::string("Seting ") + name + " Flag");
}

void clear_attribute(ScriptContext& ctx, uint16_t mask, const char* name) {
    // The cast brings the complement back to 16 bits; 0x0105 with mask 0x0004 becomes 0x0101.
    const uint16_t attributes = ctx.message.file.header().attributes & static_cast<uint16_t>(~mask);
    change_attributes(ctx, attributes, std::string("Cleaning ") + name + " Flag");
}

void register_attribute_actions(CommandHandlers& handlers) {
    for (const AttributeRow& row : attribute_rows()) {
        handlers.add(row.set, attribute_action);
        handlers.add(row.clear, attribute_action);
    }
}
