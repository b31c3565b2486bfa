/*
 * Checks the yes-or-no questions asked of an OpenMode against a table with one row for each of ten
 * modes. No file is opened: the predicates are called on the bare mode and compared with the row.
 * The POSIX file system builds its open flags from these same predicates, so a changed answer here
 * means a file opened in another way.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(OpenModes, EachModeSaysWhatOpeningDoes) {
    struct Case {
        OpenMode mode;
        const char* name;
        bool reads, writes, creates, truncates, appends, exclusive, regular_only, no_final_link;
    };
    // The columns follow the order of the fields in Case, as the rows are filled by position. For
    // example, append_regular reads true in wr, cr, ap, reg and nolink, while
    // read_regular_followed differs from read_regular in nolink alone.
    const Case cases[] = {
        // clang-format off
        // mode                               name                       rd     wr     cr     tr     ap     ex     reg    nolink
        {OpenMode::read,                    "read",                    true,  false, false, false, false, false, false, false},
        {OpenMode::read_write,              "read_write",              true,  true,  false, false, false, false, false, false},
        {OpenMode::create_truncate,         "create_truncate",         false, true,  true,  true,  false, false, false, false},
        {OpenMode::append,                  "append",                  false, true,  true,  false, true,  false, false, false},
        {OpenMode::create_exclusive,        "create_exclusive",        false, true,  true,  false, false, true,  false, false},
        {OpenMode::read_write_regular,      "read_write_regular",      true,  true,  false, false, false, false, true,  true},
        {OpenMode::read_regular,            "read_regular",            true,  false, false, false, false, false, true,  true},
        {OpenMode::append_regular,          "append_regular",          false, true,  true,  false, true,  false, true,  true},
        {OpenMode::create_truncate_regular, "create_truncate_regular", false, true,  true,  true,  false, false, true,  true},
        {OpenMode::read_regular_followed,   "read_regular_followed",   true,  false, false, false, false, false, true,  false},
        // clang-format on
    };
    for (const Case& c : cases) {
        // The mode's name goes with each check, since one loop body serves all rows.
        EXPECT_EQ(reads(c.mode), c.reads) << c.name;
        EXPECT_EQ(writes(c.mode), c.writes) << c.name;
        EXPECT_EQ(creates(c.mode), c.creates) << c.name;
        EXPECT_EQ(truncates(c.mode), c.truncates) << c.name;
        EXPECT_EQ(appends(c.mode), c.appends) << c.name;
        EXPECT_EQ(exclusive(c.mode), c.exclusive) << c.name;
        EXPECT_EQ(regular_only(c.mode), c.regular_only) << c.name;
        EXPECT_EQ(no_final_link(c.mode), c.no_final_link) << c.name;
    }
}

}  // namespace
}  // namespace platform
