#include "tracker/run/command_registry.h"

#include <gtest/gtest.h>

#include "common/command_table.h"

namespace {

// A command left out of the registry would log that it is not available
// and do nothing: every row of the table must reach a handler of its own.
TEST(CommandRegistry, EveryCommandOfTheTableHasAHandler) {
    FloorMemories memories;
    const CommandHandlers handlers = registered_command_handlers(memories);
    for (const CommandRow& row : kCommandRows)
        EXPECT_TRUE(handlers.has(row.value)) << row.keyword;
}

}  // namespace
