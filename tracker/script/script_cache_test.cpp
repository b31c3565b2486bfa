/*
 * Checks when the cache reads a script again and when it hands out the text it holds. The
 * fixture's file system counts opens and can make one fail, so a test sees both the text returned
 * and whether the file was touched.
 */
#include "tracker/script/script_cache.h"

#include <gtest/gtest.h>

#include <functional>

#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"

namespace {

struct ScriptCacheFixture : ::testing::Test {
    testkit::MemoryFolder dir;
    testkit::FaultFileSystem fs{dir.file_system()};
    ScriptCache cache;
    std::string path = dir.file("route.scr");

    // The text the cache gives now, or "(none)".
    std::string text_now() {
        const auto text = cache.text_of(fs, path);
        return text ? text->source : "(none)";
    }
};

TEST_F(ScriptCacheFixture, AnUnchangedScriptIsReadOnceAndSharedByItsReaders) {
    dir.write("route.scr", "PACK\n:end\n");
    const auto first = cache.text_of(fs, path);
    // Counted after the first reading; later lookups may look at the file but not open it.
    const int opens = fs.calls(testkit::FsOp::open);
    for (int message = 0; message < 3; ++message)
        EXPECT_EQ(cache.text_of(fs, path), first);
    EXPECT_EQ(fs.calls(testkit::FsOp::open), opens);
    // A label's position is the one behind its own line, here the end of the text.
    EXPECT_EQ(first->labels.at("end"), first->text.size());
}

TEST_F(ScriptCacheFixture, EveryKindOfChangeIsReadAgain) {
    constexpr std::time_t kLater = 1772698028;
    // The cases run in order, each changing the file the previous one left.
    struct Case {
        const char* change;
        std::function<void()> make;
        const char* text;
    } cases[] = {
        {"lines appended", [&] { dir.write("route.scr", "PACK\nQUIT\n"); }, "PACK\nQUIT\n"},
        {"rewritten to the same size, only its time tells",
         [&] {
             dir.write("route.scr", "MOVE\nQUIT\n");
             dir.fs.set_modified(path, {kLater, 0});
         },
         "MOVE\nQUIT\n"},
        {"replaced by another file of the same size and time",
         [&] {
             // Size and time match the cached entry, so only the file's identity gives the change
             // away.
             dir.write("new.scr", "COPY\nQUIT\n");
             dir.fs.set_modified("new.scr", {kLater, 0});
             dir.fs.rename("new.scr", path);
         },
         "COPY\nQUIT\n"},
        {"removed", [&] { dir.remove(path); }, "(none)"},
        {"there again", [&] { dir.write("route.scr", "DELETE\n"); }, "DELETE\n"},
    };
    dir.write("route.scr", "PACK\n");
    ASSERT_EQ(text_now(), "PACK\n");
    for (const Case& c : cases) {
        c.make();
        EXPECT_EQ(text_now(), c.text) << c.change;
    }
}

TEST_F(ScriptCacheFixture, AFileThatCannotBeReadGivesNothingAndIsNotKept) {
    dir.write("route.scr", "PACK\n");
    ASSERT_EQ(text_now(), "PACK\n");
    dir.write("route.scr", "PACK\nQUIT\n");
    // The failed reading also drops the older entry, so the next call reads the file afresh.
    fs.fail_nth(testkit::FsOp::open, 1);
    EXPECT_EQ(text_now(), "(none)");
    EXPECT_EQ(text_now(), "PACK\nQUIT\n");
}

}  // namespace
