// Tests of what the reader found out about the message, of the node index,
// of the header's attribute bits and of the FLAGS words: none takes
// arguments.
#include "tracker/script/message_flag_conditions.h"

#include "tracker/script/attribute_table.h"
#include "tracker/script/row_lookup.h"

namespace {

struct ReaderTest {
    Command command;
    bool (*holds)(const ScriptContext& ctx);
};

constexpr ReaderTest kReaderTests[] = {
    {Command::LOOP, [](const ScriptContext& c) { return c.message.analysis.loop; }},
    {Command::DUPE, [](const ScriptContext& c) { return c.message.analysis.duplicate; }},
    {Command::VIA, [](const ScriptContext& c) { return c.message.analysis.has_via; }},
    {Command::INTL,
     [](const ScriptContext& c) { return !c.message.analysis.intl_dest_text.empty(); }},
    {Command::MSGID, [](const ScriptContext& c) { return !c.message.analysis.msgid_text.empty(); }},
    {Command::EMPTY, [](const ScriptContext& c) { return c.message.analysis.no_text; }},
    {Command::UUE,
     [](const ScriptContext& c) {
         return c.message.analysis.uue_count > c.tracker.config.record.uue_threshold;
     }},
};

// Without a node index every address would count as unlisted, and a
// bounce-the-unlisted script would bounce and erase transit mail. So a
// listing test cannot decide: it ends the script for this message before
// any action after it runs, whatever the prefixes say.
bool index_missing(ScriptContext& ctx, ScriptMemory& memory) {
    if (!ctx.tracker.config.index_missing)
        return false;
    if (memory.index_missing_reported_for != ctx.tracker.message_path) {
        memory.index_missing_reported_for = ctx.tracker.message_path;
        ctx.log('!', "Node index vorelin.ndx is missing: listing can't be tested, script ended");
    }
    ctx.run.ended = true;
    return true;
}

struct ListingTest {
    Command command;
    NetAddress MessageAnalysis::*address;
};

constexpr ListingTest kListingTests[] = {
    {Command::TOLISTED, &MessageAnalysis::to_address},
    {Command::FROMLISTED, &MessageAnalysis::from_address},
};

Outcome listing_test(ScriptContext& ctx, ScriptMemory& memory) {
    if (index_missing(ctx, memory))
        return Outcome::done;
    const ListingTest& t = row_of(kListingTests, ctx.command);
    ctx.set_condition(ctx.tracker.config.index.find_node(ctx.message.analysis.*t.address));
    return Outcome::done;
}

struct FlagsWordTest {
    Command command;
    uint16_t flag;  // FlagsWord bit
};

constexpr FlagsWordTest kFlagsWordTests[] = {
    {Command::ZON, kFlagZON}, {Command::DIR, kFlagDIR}, {Command::LOK, kFlagLOK},
    {Command::KFS, kFlagKFS}, {Command::CFM, kFlagCFM}, {Command::XMA, kFlagXMA},
    {Command::IMM, kFlagIMM}, {Command::TFS, kFlagTFS}, {Command::A_S, kFlagAS},
    {Command::HUB, kFlagHUB},
};

Outcome reader_test(ScriptContext& ctx) {
    ctx.set_condition(row_of(kReaderTests, ctx.command).holds(ctx));
    return Outcome::done;
}

// Reads the in-memory header, so SET and CLEAR earlier in the run count.
Outcome attribute_test(ScriptContext& ctx) {
    const AttributeRow* row = attribute_of(ctx.command);
    ctx.set_condition(row != nullptr && (ctx.message.file.header().attributes & row->mask) != 0);
    return Outcome::done;
}

Outcome flags_word_test(ScriptContext& ctx) {
    ctx.set_condition((ctx.message.analysis.flags & row_of(kFlagsWordTests, ctx.command).flag) !=
                      0);
    return Outcome::done;
}

}  // namespace

void register_message_flag_conditions(CommandHandlers& handlers, ScriptMemory& memory) {
    for (const ReaderTest& t : kReaderTests)
        handlers.add(t.command, reader_test);
    for (const ListingTest& t : kListingTests)
        handlers.add(t.command,
                     [&memory](ScriptContext& ctx) { return listing_test(ctx, memory); });
    for (const AttributeRow& row : attribute_rows())
        handlers.add(row.test, attribute_test);
    for (const FlagsWordTest& t : kFlagsWordTests)
        handlers.add(t.command, flags_word_test);
}
