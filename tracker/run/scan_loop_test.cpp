// Whole runs over several messages, in-process in a node directory: a
// script changed during the run is read again for the messages after the
// change, whether the run changed it or the sysop did.
#include "tracker/run/scan_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/file_system_wrapper.h"
#include "testing/fixed_clock.h"
#include "testing/message_builder.h"
#include "testing/string_console.h"
#include "tests/support/node_dir.h"
#include "tests/support/scoped_chdir.h"
#include "tests/support/tracker_in_node.h"
#include "tracker/run/vorelinn.h"

namespace {

using Lines = std::vector<std::string>;

struct ScanLoop : ::testing::Test {
    testsupport::NodeDir node;
    testsupport::ScopedChdir here{node.path()};
    testkit::FixedClock clock{testsupport::kFifthOfMarch};
    testkit::StringConsole console;

    ScanLoop() {
        node.config.log_mask = 0x0004;  // the script's own lines
        node.scripts.push_back({"test.scr"});
        node.write_config_files();
    }

    void write_messages(int count) {
        for (int n = 1; n <= count; ++n) {
            testkit::MessageBuilder m;
            m.from(5020, 200).to(5020, 100);
            m.kludge("MSGID: 2:5020/200 " + std::to_string(n));
            node.write("netmail/" + std::to_string(n) + ".msg", m.line("Hello").bytes());
        }
    }

    int run(platform::FileSystem& fs = platform::posix_file_system()) {
        return run_vorelinn(platform::Env{fs, clock, platform::posix_program_starter(), console},
                            {"/Q"});
    }

    // What the script said for each message, in the order of the messages.
    Lines said() const {
        Lines texts;
        for (const std::string& line : node.log_lines())
            texts.push_back(line.substr(line.rfind(' ') + 1));
        return texts;
    }
};

// However the script is changed by its own action, the next message, in
// the same second, runs what the file holds then.
TEST_F(ScanLoop, AScriptTheRunChangesIsReadAgainForTheNextMessage) {
    const struct {
        const char* change;
        const char* script;
        Lines said;
    } cases[] = {
        {"appended to",
         "OUTLOG one\nAPPENDTOFILE more.tpl test.scr\n",
         {"one", "one", "more", "one", "more", "more"}},
        {"written anew", "OUTLOG one\nWRITETOFILE two.scr test.scr\n", {"one", "two", "two"}},
        {"replaced by a program", "OUTLOG one\nEXEC ./replace.sh\n", {"one", "two", "two"}},
    };
    node.write("more.tpl", "OUTLOG more\n");
    node.write("two.scr", "OUTLOG two\n");
    node.write("replace.sh", "#!/bin/sh\ncp two.scr test.scr\n");
    std::filesystem::permissions(node.file("replace.sh"), std::filesystem::perms::owner_all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        std::filesystem::remove(node.file("vorelin.log"));
        node.write("test.scr", c.script);
        write_messages(3);
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(said(), c.said);
    }
}

// A program the script starts may rotate the log: the next line goes to
// the new file at once, in the same second.
TEST_F(ScanLoop, ALogMovedByAProgramTheScriptStartsIsCreatedAnewForTheNextLine) {
    node.write("rotate.sh", "#!/bin/sh\nmv vorelin.log vorelin.log.1\n");
    std::filesystem::permissions(node.file("rotate.sh"), std::filesystem::perms::owner_all);
    node.write("test.scr", "OUTLOG one\nEXEC ./rotate.sh\nOUTLOG two\n");
    write_messages(1);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(said(), Lines{"two"});
    ASSERT_TRUE(node.exists("vorelin.log.1"));
    EXPECT_EQ(testkit::log_lines_of(node.read("vorelin.log.1")).size(), 1u);
}

// The sysop edits the script while the run goes on (here as the second
// message opens): a message started in another second of the clock runs
// the new text, and every message after a batch of them does, however
// still the clock stands.
class EditsTheScriptAtAMessage final : public testkit::FileSystemWrapper {
public:
    EditsTheScriptAtAMessage(testsupport::NodeDir& node, std::string message)
        : FileSystemWrapper(platform::posix_file_system()),
          node_(node),
          message_(std::move(message)) {}
    platform::Result<std::unique_ptr<platform::File>> open(const std::string& path,
                                                           platform::OpenMode mode) override {
        if (path == message_)
            node_.write("test.scr", "OUTLOG edited\n");
        return FileSystemWrapper::open(path, mode);
    }

private:
    testsupport::NodeDir& node_;
    std::string message_;
};

TEST_F(ScanLoop, AScriptTheSysopEditsIsReadAgainInTheNextSecondOrAfterABatch) {
    node.write("test.scr", "OUTLOG before\nDELETE\n");
    write_messages(3);
    clock.start_ticking();
    EditsTheScriptAtAMessage edits(node, "netmail/2.msg");
    ASSERT_EQ(run(edits), 0);
    EXPECT_EQ(said(), (Lines{"before", "edited", "edited"}));

    std::filesystem::remove(node.file("vorelin.log"));
    clock = testkit::FixedClock{testsupport::kFifthOfMarch};
    node.write("test.scr", "OUTLOG before\nDELETE\n");
    const int messages = static_cast<int>(kDurableBatchSize) + 2;
    write_messages(messages);
    EditsTheScriptAtAMessage edits_standing(node, "netmail/2.msg");
    ASSERT_EQ(run(edits_standing), 0);
    const Lines lines = said();
    ASSERT_EQ(lines.size(), static_cast<size_t>(messages));
    EXPECT_EQ(lines.front(), "before");
    EXPECT_EQ(lines.back(), "edited");
}

}  // namespace
