/*
 * Feeds read_control_line one line of each kind and compares the parts it returns, covering line
 * ends, mixed case, repeated blanks and a ';' outside the first column.
 */
#include "common/nodelist_control.h"

#include <gtest/gtest.h>

namespace {

TEST(NodelistControl, ReadsEachKindOfLine) {
    using C = ControlCommand;
    // Each row holds a line and its expected parts; "" means that the part stays empty.
    struct Case {
        const char* line;
        ControlCommand command;
        const char* keyword;
        const char* address;
        const char* path;
    } cases[] = {
        {"", C::none, "", "", ""},
        {"   \r\n", C::none, "", "", ""},
        {"; NODELIST x\n", C::none, "", "", ""},
        {"nodelist /lists/my list.txt  \r\n", C::nodelist, "nodelist", "", "/lists/my list.txt"},
        {"NODELISTMASK nl/NODELIST.*", C::nodelist_mask, "NODELISTMASK", "", "nl/NODELIST.*"},
        {"NodelistMaskNumeric nl/N.*", C::nodelist_mask_numeric, "NodelistMaskNumeric", "",
         "nl/N.*"},
        {"NODELISTSEGMENT 2:5020/0  seg/net.5020", C::nodelist_segment, "NODELISTSEGMENT",
         "2:5020/0", "seg/net.5020"},
        {"ADDRESS 2:5020/999 trailing", C::address, "ADDRESS", "2:5020/999", ""},
        {" ; an indented comment", C::unknown, ";", "", ""},
        {"NODELISTS x", C::unknown, "NODELISTS", "", ""},
    };
    for (const Case& c : cases) {
        const ControlLine line = read_control_line(c.line);
        EXPECT_EQ(line.command, c.command) << c.line;
        // The keyword keeps the case it was written in, though the lookup ignores case.
        EXPECT_EQ(line.keyword, c.keyword) << c.line;
        EXPECT_EQ(line.address, c.address) << c.line;
        // An unknown line still gets the rest of its text as path, "x" for "NODELISTS x", so the
        // "" in those rows is not compared.
        if (c.command != C::unknown) {
            EXPECT_EQ(line.path, c.path) << c.line;
        }
    }
}

}  // namespace
