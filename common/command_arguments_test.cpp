#include "common/command_arguments.h"

#include <gtest/gtest.h>

#include <string>

#include "common/command_table.h"
#include "common/field_cursor.h"

namespace {

// The summary the reference shows is made from the fields: brackets for an
// optional one, quotes for a quoted one, dots for one that repeats.
TEST(CommandArguments, SummaryShowsEachFieldAsTheReferenceWritesIt) {
    const struct {
        Command command;
        const char* summary;
    } cases[] = {
        {Command::LOGDROP, ""},
        {Command::OUTLOG, "text"},
        {Command::FROMADR, "addresses..."},
        {Command::TOZONE, "numbers..."},
        {Command::APPENDTOFILE, "template output-file"},
        {Command::FORWARD, "address [template] [to-name...]"},
        {Command::PACK, "[flavour] [to-address] [from-address] [password]"},
        {Command::EXEC, "program [arguments...]"},
        {Command::WRITETOJAMECHO,
         "base \"from-name\" from-address \"to-name\" template \"subject\""},
        {Command::MAKEPKT,
         "\"from-name\" from-address \"to-name\" to-address \"subject\" area template packet-to "
         "[packet-from] [password]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(argument_summary(command_arguments(c.command)), c.summary)
            << static_cast<int>(c.command);
}

// A row's fields are what the lookup by value answers, for every keyword
// (JMP and GOTO share theirs); a value no row has takes none.
TEST(CommandArguments, LookupByValueAnswersTheRowsOwnFields) {
    for (const CommandRow& row : kCommandRows) {
        const std::span<const ArgumentField> fields = command_arguments(row.value);
        EXPECT_EQ(fields.data(), row.arguments.data()) << row.keyword;
        EXPECT_EQ(fields.size(), row.arguments.size()) << row.keyword;
    }
    EXPECT_TRUE(command_arguments(Command::none).empty());
    EXPECT_TRUE(command_arguments(static_cast<Command>(kLastCommand + 1)).empty());
    EXPECT_TRUE(command_arguments(static_cast<Command>(-1)).empty());
}

// Only the last field can take the rest of the line, and a list of
// addresses or numbers is shown as one that repeats.
TEST(CommandArguments, EveryRowIsOneTheCursorCanTake) {
    for (const CommandRow& row : kCommandRows) {
        const std::span<const ArgumentField> fields = row.arguments;
        for (size_t i = 0; i + 1 < fields.size(); ++i)
            EXPECT_FALSE(takes_rest(fields[i].kind)) << row.keyword;
        for (const ArgumentField& field : fields) {
            if (field.kind == ArgumentKind::addresses || field.kind == ArgumentKind::numbers) {
                EXPECT_TRUE(field.repeats) << row.keyword;
            }
        }
    }
}

// Each kind takes its field as the handlers do: a word, up to a quote, or
// the rest of the line.
TEST(CommandArguments, TakesEachKindAsAWordAQuotedFieldOrTheRest) {
    const std::string line = "2:345/6 \"Sysop Name\" one two  three";
    FieldCursor cursor(line);
    EXPECT_EQ(take_argument(cursor, ArgumentKind::address), "2:345/6");
    EXPECT_EQ(take_argument(cursor, ArgumentKind::quoted), "Sysop Name");
    EXPECT_EQ(take_argument(cursor, ArgumentKind::template_file), "one");
    EXPECT_EQ(take_argument(cursor, ArgumentKind::text), "two  three");
    EXPECT_EQ(take_argument(cursor, ArgumentKind::word), "");
}

}  // namespace
