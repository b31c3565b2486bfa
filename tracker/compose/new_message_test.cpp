/*
 * Publishes messages into a directory and checks which number each gets, what is left on disk and
 * what is logged. Most tests go through open_new_message, set the content and call publish. The
 * ComposeMemory of the fixture lives through a whole test and stands for one run: it carries the
 * highest number found in a folder from one message to the next, so a test that wants a new run
 * clears it. Faults are set on the file system before the step they are to hit, and the checks
 * then read the names in the folder, the lastread bytes and failure().
 */
#include "tracker/compose/new_message.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "testing/fault_file_system.h"
#include "tests/support/tracker_fixture.h"

namespace {

struct NewMessageFixture : ::testing::Test, testkit::TrackerFixture {
    // Shared by all messages of a test, so their numbers count on as within one run.
    ComposeMemory memory;
    NewMessageFixture() {
        tracker.config.record = node.config;
        node.fs.add_directory("mail");
    }

    // Opens, fills and publishes one message. It reads use_lastread at each call, so a test can
    // change the setting in between. The message is gone on return, and failure() with it: tests
    // that need the reason build their own NewMessage.
    std::optional<std::string> publish(const std::string& directory,
                                       const std::string& content = "msg") {
        NewMessage m = open_new_message(tracker.publishing(),
                                        tracker.config.record.use_lastread != 0, memory, directory);
        m.content = content;
        return m.publish();
    }

    std::vector<std::string> names_in(const std::string& dir) const { return node.names_in(dir); }
};

// lastread holds a 16-bit number, low byte first: 14 00 is 20, so the next message is 21 although
// the files end at 7. Message numbers are 16 bits wide too: after 65535 comes 0, and 70000 becomes
// 70000 - 65536 = 4464, giving 4465. The cut comes after the comparison, or 5000.msg would beat
// 70000.msg and give 5001. A negative name does not count.
TEST_F(NewMessageFixture, NumbersFollowTheHighestMessageAndLastread) {
    struct Case {
        std::vector<std::string> files;
        std::optional<std::string> lastread;
        uint8_t use_lastread;
        std::string expected;
        // With use_lastread 0 the file is read but neither changed nor created. With 1 it gets the
        // new number, and bytes after the first two, such as xyz, stay.
        std::optional<std::string> lastread_after;
    } cases[] = {
        {{"1.msg", "7.msg", "readme.msg"}, std::nullopt, 0, "mail/8.msg", std::nullopt},
        {{"1.msg", "7.msg"},
         std::string("\x14\x00", 2),
         0,
         "mail/21.msg",
         std::string("\x14\x00", 2)},
        {{"1.msg", "7.msg"},
         std::string("\x14\x00xyz", 5),
         1,
         "mail/21.msg",
         std::string("\x15\x00xyz", 5)},
        {{}, std::nullopt, 0, "mail/1.msg", std::nullopt},
        {{}, std::nullopt, 1, "mail/1.msg", std::string("\x01\x00", 2)},
        {{"65535.msg"}, std::nullopt, 0, "mail/0.msg", std::nullopt},
        {{"70000.msg", "12.MSG"}, std::nullopt, 0, "mail/4465.msg", std::nullopt},
        {{"5000.msg", "70000.msg"}, std::nullopt, 0, "mail/4465.msg", std::nullopt},
        {{"-5.msg", "3.msg"}, std::nullopt, 0, "mail/4.msg", std::nullopt},
    };
    for (const auto& c : cases) {
        memory.highest_message_numbers.clear();  // each case is a run of its own
        node.remove_tree("mail");
        node.fs.add_directory("mail");
        for (const auto& f : c.files)
            node.write("mail/" + f, "old");
        if (c.lastread)
            node.write("mail/lastread", *c.lastread);
        tracker.config.record.use_lastread = c.use_lastread;
        EXPECT_EQ(publish("mail/"), c.expected);
        EXPECT_EQ(node.read(c.expected), "msg");
        EXPECT_EQ(node.exists("mail/lastread"), c.lastread_after.has_value()) << c.expected;
        if (c.lastread_after) {
            EXPECT_EQ(node.read("mail/lastread"), *c.lastread_after);
        }
        for (const auto& f : c.files)
            EXPECT_EQ(node.read("mail/" + f), "old");
    }
}

// An empty directory puts no separator before the name, while "mail" without its slash gets one.
// The second publish starts at 1, not 5, because the remembered numbers are kept per directory.
TEST_F(NewMessageFixture, EmptyDirectoryTextIsTheCurrentDirectory) {
    node.write("3.msg", "");
    EXPECT_EQ(publish(""), "4.msg");
    EXPECT_EQ(node.read("4.msg"), "msg");
    EXPECT_EQ(publish("mail"), "mail/1.msg");
}

TEST_F(NewMessageFixture, ANumberTakenMeanwhileIsNeverOverwritten) {
    node.write("mail/1.msg", "");
    NewMessage m = open_new_message(tracker.publishing(), tracker.config.record.use_lastread != 0,
                                    memory, "mail");
    m.content = "mine";
    // Both names appear after the message was opened with 2 as its next number. Placing it there
    // fails, the new search finds 3, and the message becomes 4.
    node.write("mail/2.msg", "theirs");  // another process was faster
    node.write("mail/3.msg", "theirs too");
    EXPECT_EQ(m.publish(), "mail/4.msg");
    EXPECT_EQ(node.read("mail/2.msg"), "theirs");
    EXPECT_EQ(node.read("mail/4.msg"), "mine");
    EXPECT_EQ(names_in("mail"), (std::vector<std::string>{"1.msg", "2.msg", "3.msg", "4.msg"}))
        << "no temporary left";
}

// A run searches a folder once; 50,000 messages moved there must not list
// it 50,000 times.
TEST_F(NewMessageFixture, AFolderIsSearchedOncePerRunThenCountedOn) {
    node.write("mail/9.msg", "old");
    for (const char* expected : {"mail/10.msg", "mail/11.msg", "mail/12.msg"}) {
        NewMessage m = open_new_message(tracker.publishing(),
                                        tracker.config.record.use_lastread != 0, memory, "mail");
        m.content = "msg";
        EXPECT_EQ(m.publish(), expected);
    }
    // Once to sweep out temporaries of stopped runs, once for the numbers.
    EXPECT_EQ(fs.calls(testkit::FsOp::list), 2);

    // The run counts on to 13 without looking. Only because 13 is taken does it list the folder
    // again, find 40 and go to 41; with 13 free, 40 would have stayed unnoticed.
    node.write("mail/40.msg", "theirs");  // another writer, unseen so far
    node.write("mail/13.msg", "theirs");
    NewMessage m = open_new_message(tracker.publishing(), tracker.config.record.use_lastread != 0,
                                    memory, "mail");
    m.content = "mine";
    EXPECT_EQ(m.publish(), "mail/41.msg");
    // One more listing, for the numbers alone: the sweep for temporaries is not repeated.
    EXPECT_EQ(fs.calls(testkit::FsOp::list), 3);
    EXPECT_EQ(node.read("mail/13.msg"), "theirs");
    EXPECT_EQ(node.read("mail/41.msg"), "mine");
}

// A lastread that cannot be opened for writing is not honoured, and one
// that is to be kept must then be created.
TEST_F(NewMessageFixture, ALastreadThatCannotBeWrittenIsNotUsed) {
    node.write("mail/lastread", std::string("\x14\x00", 2));
    fs.deny_writing("lastread");
    NewMessage m = open_new_message(tracker.publishing(), tracker.config.record.use_lastread != 0,
                                    memory, "mail");
    m.content = "msg";
    // The 20 in lastread would have given 21. As the file cannot be opened for writing, only the
    // names in the folder count, and there are none.
    EXPECT_EQ(m.publish(), "mail/1.msg");
    EXPECT_EQ(node.read("mail/lastread"), std::string("\x14\x00", 2));

    memory.highest_message_numbers.clear();
    tracker.config.record.use_lastread = 1;
    EXPECT_FALSE(open_new_message(tracker.publishing(), tracker.config.record.use_lastread != 0,
                                  memory, "mail")
                     .ok());
    // A single line for two attempts: without use_lastread the unwritable file is passed over
    // silently, and only the second open reports it.
    EXPECT_EQ(node.log_lines(),
              std::vector<std::string>{"!  Can't create mail/lastread.: Permission denied"});
}

// The failures are not logged here: the caller's own failure line carries
// the status up, so that it is reported once, with its reason.
TEST_F(NewMessageFixture, FailuresPublishNothingAndSayWhy) {
    fs.fail_nth(testkit::FsOp::write, 1, ENOSPC);
    NewMessage m = open_new_message(tracker.publishing(), tracker.config.record.use_lastread != 0,
                                    memory, "mail");
    m.content = "lost?";
    EXPECT_EQ(m.publish(), std::nullopt);
    EXPECT_EQ(m.failure().message(), "cannot write a new message in mail: No space left on device");

    // Without an error code of its own the fault shows up as an input/output error, as the
    // expected text below tells.
    fs.fail_nth(testkit::FsOp::close, 1);
    m = open_new_message(tracker.publishing(), tracker.config.record.use_lastread != 0, memory,
                         "mail");
    m.content = "lost?";
    EXPECT_EQ(m.publish(), std::nullopt);
    EXPECT_EQ(m.failure().message(), "cannot close a new message in mail: Input/output error")
        << "told as the folder's, not as the temporary's";

    // The second message still exists here, so its temporary was removed by the failing publish
    // and does not wait for the destructor.
    EXPECT_TRUE(names_in("mail").empty());
    EXPECT_FALSE(node.exists("vorelin.log"));

    // Without use_lastread a missing directory is noticed only when the temporary is created in
    // publish, and nothing is logged. With it, opening the message already fails, since lastread
    // cannot be created, and that is logged.
    NewMessage missing = open_new_message(
        tracker.publishing(), tracker.config.record.use_lastread != 0, memory, "missing/");
    missing.content = "lost?";
    EXPECT_EQ(missing.publish(), std::nullopt);
    EXPECT_EQ(missing.failure().message(),
              "cannot create a new message in missing/: No such file or directory");
    EXPECT_FALSE(node.exists("vorelin.log"));
    tracker.config.record.use_lastread = 1;
    m = open_new_message(tracker.publishing(), tracker.config.record.use_lastread != 0, memory,
                         "missing/");
    EXPECT_FALSE(m.ok());
    EXPECT_EQ(
        node.log_lines(),
        (std::vector<std::string>{"!  Can't create missing/lastread.: No such file or directory"}));
}

TEST_F(NewMessageFixture, ALateFailureLeavesNeitherTemporaryNorMessageNorNewLastread) {
    struct Case {
        testkit::FsOp op;
        std::string on;  // the temporary, or the message's name
        std::string operation;
    } cases[] = {
        {testkit::FsOp::close, ".tmp", "close a new message in"},
        {testkit::FsOp::link, "6.msg", "link a new message in"},
    };
    for (const Case& c : cases) {
        memory.highest_message_numbers.clear();  // each case is a run of its own
        tracker.config.record.use_lastread = 1;
        // Written anew for each case, so that both start from 5 and try for 6.msg, the name the
        // link fault waits for.
        node.write("mail/lastread", std::string("\x05\x00", 2));
        // Keeps the fault to the temporary's close or the message's link, so that work on other
        // files, lastread among them, does not use it up.
        fs.only_paths_containing(c.on);
        fs.fail_nth(c.op, 1);
        NewMessage m = open_new_message(tracker.publishing(),
                                        tracker.config.record.use_lastread != 0, memory, "mail");
        m.content = "lost?";
        EXPECT_EQ(m.publish(), std::nullopt);
        EXPECT_EQ(names_in("mail"), std::vector<std::string>{"lastread"});
        // lastread moves on only after the message has its name, so a failed message uses up no
        // number.
        EXPECT_EQ(node.read("mail/lastread"), std::string("\x05\x00", 2));
        EXPECT_EQ(m.failure().operation, c.operation);
        EXPECT_FALSE(node.exists("vorelin.log")) << "the caller says it";
    }
}

}  // namespace
