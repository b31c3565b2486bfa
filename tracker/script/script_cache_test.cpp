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
    const int opens = fs.calls(testkit::FsOp::open);
    for (int message = 0; message < 3; ++message)
        EXPECT_EQ(cache.text_of(fs, path), first);
    EXPECT_EQ(fs.calls(testkit::FsOp::open), opens);
    EXPECT_EQ(first->labels.at("end"), first->text.size());
}

TEST_F(ScriptCacheFixture, EveryKindOfChangeIsReadAgain) {
    constexpr std::time_t kLater = 1772698028;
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

// At the start of the script runs over the messages a script is looked at
// once a second, and again whenever the run may have changed it; before
// that is asked for, and on a jump, it is looked at every time.
TEST_F(ScriptCacheFixture, PacedAScriptIsLookedAtOnceASecondAndAfterALookAgain) {
    constexpr std::time_t second = 1772698023;
    const auto in_second = [&](std::time_t now) {
        const auto text = cache.text_in_second(fs, path, now);
        return text ? text->source : "(none)";
    };
    // Each text has another size than the one before: a change is seen
    // whatever the resolution of the file's times.
    struct Step {
        const char* when;
        const char* write;  // the file's new text, if any
        std::function<std::string()> ask;
        const char* text;
    } steps[] = {
        {"not yet paced", "PACK\n", [&] { return in_second(second); }, "PACK\n"},
        {"not yet paced, the same second", "MOVE out\n", [&] { return in_second(second); },
         "MOVE out\n"},
        {"paced, the same second", "COPY out2\n",
         [&] {
             cache.look_once_per_second();
             return in_second(second);
         },
         "MOVE out\n"},
        {"the next second", nullptr, [&] { return in_second(second + 1); }, "COPY out2\n"},
        {"after a look again", "DELETE\n",
         [&] {
             cache.look_again();
             return in_second(second + 1);
         },
         "DELETE\n"},
        {"the same second once more", "QUIT\n", [&] { return in_second(second + 1); }, "DELETE\n"},
        {"a jump looks at once", nullptr, [&] { return text_now(); }, "QUIT\n"},
    };
    for (const Step& step : steps) {
        if (step.write != nullptr)
            dir.write("route.scr", step.write);
        EXPECT_EQ(step.ask(), step.text) << step.when;
    }
}

TEST_F(ScriptCacheFixture, AFileThatCannotBeReadGivesNothingAndIsNotKept) {
    dir.write("route.scr", "PACK\n");
    ASSERT_EQ(text_now(), "PACK\n");
    dir.write("route.scr", "PACK\nQUIT\n");
    fs.fail_nth(testkit::FsOp::open, 1);
    EXPECT_EQ(text_now(), "(none)");
    EXPECT_EQ(text_now(), "PACK\nQUIT\n");
}

}  // namespace
