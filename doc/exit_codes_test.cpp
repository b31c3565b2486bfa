// Each program's named exit codes are the codes of its documented table,
// no more and no fewer.
#include "common/exit_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "doc/doc_tables.h"
#include "setup/exit_codes.h"

namespace {

const std::string kTableDir = std::string(VORELIN_SOURCE_DIR) + "/doc/tables";

std::set<std::string> documented_codes(const std::string& id) {
    std::set<std::string> codes;
    for (const std::vector<std::string>& row : load_doc_table(kTableDir, id).rows)
        codes.insert(row.at(0));
    return codes;
}

template <typename Code, size_t N>
std::set<std::string> named_codes(const Code (&codes)[N]) {
    std::set<std::string> texts;
    for (const Code code : codes)
        texts.insert(std::to_string(static_cast<int>(code)));
    return texts;
}

TEST(ExitCodes, AreTheDocumentedOnes) {
    EXPECT_EQ(named_codes(kTrackerExits), documented_codes("vorelinn-exit"));
    EXPECT_EQ(named_codes(kCompilerExits), documented_codes("koblex-exit"));
    EXPECT_EQ(named_codes(kAddToolExits), documented_codes("zembral-exit"));
    EXPECT_EQ(named_codes(kToolExits), documented_codes("vorelincfg-exit"));
}

// Named once, the codes keep the numbers that cron and scripts read.
TEST(ExitCodes, KeepTheirNumbers) {
    EXPECT_EQ(kTrackerLogNotOpened, 7);
    EXPECT_EQ(kTrackerBusyFlagNotCreated, 9);
    EXPECT_EQ(kTrackerStopped, 10);
    EXPECT_EQ(kCompilerBadArgument, 3);
    EXPECT_EQ(kAddToolBadAddress, 3);
}

}  // namespace
