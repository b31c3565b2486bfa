/*
 * Tests the three ways to a ViewKind: tables of names and of sample bytes are run row by row, and
 * the words are checked by a round trip through kind_word and kind_from_word. The sample bytes
 * come from the shared viewer fixtures.
 */
#include "viewer/file_kind.h"

#include <gtest/gtest.h>

#include "viewer/viewer_test_fixtures.h"

namespace {

// The rows mix letter case and path separators and go through the five packet flavours. ".fut" and
// ".olo" check that the plain letters are not interchangeable, and "msg" that a bare name is no
// extension.
TEST(FileKind, ByName) {
    const struct {
        const char* path;
        ViewKind kind;
    } cases[] = {
        {"netmail/1.msg", ViewKind::message},    {"NETMAIL\\2.MSG", ViewKind::message},
        {"in/0001abcd.pkt", ViewKind::packet},   {"out/00ea0005.out", ViewKind::packet},
        {"out/00ea0005.CUT", ViewKind::packet},  {"out/00ea0005.hut", ViewKind::packet},
        {"out/00ea0005.dut", ViewKind::packet},  {"out/00ea0005.iut", ViewKind::packet},
        {"vorelin.ndx", ViewKind::node_index},   {"jam/echo.jhr", ViewKind::jam},
        {"jam/echo.JDT", ViewKind::jam},         {"jam/echo.jdx", ViewKind::jam},
        {"jam/echo.jlr", ViewKind::jam},         {"vorelin.cfg", ViewKind::config},
        {"vorelin.aka", ViewKind::config},       {"vorelin.msk", ViewKind::config},
        {"vorelin.dmn", ViewKind::config},       {"out/00ea0005.flo", ViewKind::flow},
        {"out/00ea0005.clo", ViewKind::flow},    {"out/00ea0005.hlo", ViewKind::flow},
        {"out/00ea0005.fut", ViewKind::unknown}, {"out/00ea0005.olo", ViewKind::unknown},
        {"notes.txt", ViewKind::unknown},        {"msg", ViewKind::unknown},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, as the rows share one expectation.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(kind_from_name(c.path), c.kind);
    }
}

// The 300 letters have no NUL, so they fail as text fields; the two short inputs check that the
// size tests come before any read.
TEST(FileKind, ByContent) {
    const struct {
        const char* what;
        std::string bytes;
        ViewKind kind;
    } cases[] = {
        {"configuration", encode_config_file(viewertest::config_record()), ViewKind::config},
        {"JAM header", viewertest::jam_header_file(), ViewKind::jam},
        {"packet", viewertest::packet(), ViewKind::packet},
        {"empty packet", viewertest::packet_header_bytes() + std::string(2, '\0'),
         ViewKind::packet},
        {"stored message", viewertest::stored_message(), ViewKind::message},
        {"text", std::string(300, 'x'), ViewKind::unknown},
        {"short", "VOREL", ViewKind::unknown},
        {"nothing", "", ViewKind::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kind_from_content(c.bytes), c.kind);
    }
}

TEST(FileKind, EveryWordNamesItsKind) {
    for (const ViewKind kind :
         {ViewKind::message, ViewKind::packet, ViewKind::node_index, ViewKind::jam,
          ViewKind::config, ViewKind::outbound, ViewKind::flow}) {
        // A word missing on either side gives an empty optional, which is unequal to any kind.
        EXPECT_EQ(kind_from_word(kind_word(kind)), kind);
    }
    // Short forms work one way only, so the round trip above does not reach them.
    EXPECT_EQ(kind_from_word("msg"), ViewKind::message);
    EXPECT_EQ(kind_from_word("pkt"), ViewKind::packet);
    EXPECT_EQ(kind_from_word("ndx"), ViewKind::node_index);
    // "unknown" is what kind_word writes for an untold kind, but it is not accepted as a request.
    // Words are matched in lower case only.
    EXPECT_FALSE(kind_from_word("unknown"));
    EXPECT_FALSE(kind_from_word("Message"));
}

}  // namespace
