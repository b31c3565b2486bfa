#include "common/command_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/field_cursor.h"

namespace {

// The argument summary of the command table ("template output-file",
// "[flavour] [to-address]", "\"subject\"") and the fields the check takes
// must tell the same story, field by field.
TEST(CommandArguments, AgreeWithTheSummaryOfEveryCommand) {
    for (const CommandRow& row : kCommandRows) {
        const std::span<const ArgumentField> fields = command_arguments(row.value);
        const std::string summary = row.arguments;
        if (summary == "-") {
            EXPECT_TRUE(fields.empty()) << row.keyword;
            continue;
        }
        const std::vector<std::string> words = all_fields(summary, ' ');
        ASSERT_EQ(words.size(), fields.size()) << row.keyword;
        for (size_t i = 0; i < words.size(); ++i) {
            std::string name = words[i];
            const bool optional = name.front() == '[';
            if (optional)
                name = name.substr(1, name.size() - 2);
            const bool quoted = name.front() == '"';
            if (quoted)
                name = name.substr(1, name.size() - 2);
            if (name.ends_with("..."))
                name.resize(name.size() - 3);
            EXPECT_EQ(name, fields[i].name) << row.keyword;
            EXPECT_EQ(optional, fields[i].optional) << row.keyword << " " << name;
            EXPECT_EQ(quoted, takes_quoted(fields[i].kind)) << row.keyword << " " << name;
        }
        // Only the last field can take the rest of the line.
        for (size_t i = 0; i + 1 < fields.size(); ++i)
            EXPECT_FALSE(takes_rest(fields[i].kind)) << row.keyword;
    }
}

}  // namespace
