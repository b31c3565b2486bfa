#include "common/command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The keyword as written in the script, in every spelling a sysop might use.
std::vector<std::string> spellings(const std::string& keyword) {
    std::string lower = keyword;
    std::string mixed = keyword;
    for (size_t i = 0; i < keyword.size(); ++i) {
        if (keyword[i] >= 'A' && keyword[i] <= 'Z') {
            lower[i] = static_cast<char>(keyword[i] + 32);
            if (i % 2 == 1)
                mixed[i] = lower[i];
        }
    }
    return {keyword, lower, mixed, keyword + "X", keyword.substr(1), " " + keyword, keyword + " "};
}

// The lookup must answer as the keyword table's own GetToken walk does.
TEST(CommandTable, LookupAgreesWithTheTableWalk) {
    std::vector<std::string> words = {"",       "jmp",    "Goto",     "K/S",        "k/s",
                                      "SETK/S", "setk/S", "PACKPK",   "\xc4OUTLOG", "OUTLOG\xe4",
                                      "\xe4",   "K\\S",   "tolisted", "ToListeD"};
    for (const CommandRow& row : kCommandRows) {
        for (const std::string& word : spellings(row.keyword))
            words.push_back(word);
    }
    for (const std::string& word : words) {
        const auto expected = static_cast<Command>(GetToken(command_tokens(), word.c_str(), 0, 0));
        EXPECT_EQ(lookup_command(word.c_str()), expected) << "'" << word << "'";
    }
}

// Bytes above 127 are compared as they are: no code page folds them.
TEST(CommandTable, FoldsOnlyAsciiLetters) {
    struct Case {
        const char* keyword;
        Command command;
    } cases[] = {
        {"tOlIsTeD", Command::TOLISTED}, {"Jmp", Command::GOTO},     {"setk/s", Command::SETK_S},
        {"OUTLO\xc7", Command::none},  // a code page's capital G is no G
        {"outlo\xe7", Command::none},    {"[OUTLOG", Command::none},  // '[' is one past 'Z': no
                                                                      // letter
        {"OUTLOG{", Command::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookup_command(c.keyword), c.command) << c.keyword;
}

}  // namespace
