// A JAM base written by WRITETOJAMECHO, read back by jamnntpd, an NNTP
// server built on the common JAM library: the articles it serves must carry
// each posting's subject, sender, receiver, origin address and text.
//
// The 64-bit jamnntpd of Debian steps through the index in strides of 16
// bytes (a fault of its own): it counts a base of n index records as n / 2
// messages and reads records 0, 2, 4 and so on. A base of one posting thus
// looks empty to it. The test posts twice: a sound reader serves both
// articles, the faulty one serves the first posting as article 1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/message_builder.h"
#include "tests/support/local_port.h"
#include "tests/support/node_dir.h"
#include "tests/support/peer_process.h"
#include "tests/support/tracker_in_node.h"
#include "tracker/analysis/message_reader.h"
#include "tracker/run/command_registry.h"
#include "tracker/script/run_script.h"

namespace {

using Lines = std::vector<std::string>;
using testsupport::free_port;

// jamnntpd in a directory of its own.
class NntpServer {
public:
    NntpServer(const std::string& program, const std::filesystem::path& dir, int port)
        : process_({program, "-p", std::to_string(port), "-g", dir.string() + "/groups", "-a",
                    dir.string() + "/allow", "-u", dir.string() + "/users", "-x",
                    dir.string() + "/xlat", "-l", dir.string() + "/jamnntpd.log", "-noecholog"},
                   dir, 120) {}

    bool started() const { return process_.started(); }

private:
    testsupport::PeerProcess process_;
};

// A line-oriented NNTP client with a receive limit on every read.
class NntpClient {
public:
    // Tries to connect for up to `attempts` tenths of a second: the server
    // needs a moment to listen.
    bool connect(int port, int attempts) {
        for (int i = 0; i < attempts; ++i) {
            fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
            timeval limit{10, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(static_cast<uint16_t>(port));
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
                return true;
            ::close(fd_);
            fd_ = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    ~NntpClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    void send(const std::string& command) {
        const std::string line = command + "\r\n";
        ASSERT_EQ(::write(fd_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }

    // One line without its CR LF; nothing when the server fell silent.
    std::optional<std::string> line() {
        for (;;) {
            const size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                std::string l = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return l;
            }
            char chunk[4096];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    std::string status() { return line().value_or("(no answer)"); }

    // The lines of a multi-line answer up to its closing dot, unstuffed.
    Lines block() {
        Lines lines;
        for (std::optional<std::string> l = line(); l && *l != "."; l = line())
            lines.push_back(l->rfind("..", 0) == 0 ? l->substr(1) : *l);
        return lines;
    }

private:
    int fd_ = -1;
    std::string buffer_;
};

bool has_line_starting(const Lines& lines, const std::string& start) {
    for (const std::string& l : lines) {
        if (l.rfind(start, 0) == 0)
            return true;
    }
    return false;
}

struct JamInterop : ::testing::Test, testsupport::TrackerInNode {
    MessageState message;
    SeenMsgids seen;

    JamInterop() {
        node.config.log_mask = 0xFFFF & ~0x0080 & ~0x0002;  // no debug lines, no reader warnings
        tracker.config.record = node.config;
        tracker.log.quiet = true;
        tracker.message_path = "netmail/1.msg";
    }

    // Runs a script over a small netmail message; returns the log.
    Lines post(const std::string& script) {
        testkit::MessageBuilder built;
        built.header.from_name = "Jane Reader";
        built.from(345, 7).to(5020, 100);
        built.kludge("INTL 2:5020/100 2:345/7").line("Please post this.");
        node.write("netmail/1.msg", built.bytes());
        node.write("post.scr", script + "\n");
        EXPECT_TRUE(analyse_message(tracker.env.fs, tracker.log, tracker.config,
                                    tracker.message_path, seen, message));
        FloorMemories memories;
        run_script(tracker, memories.script, message, registered_command_handlers(memories),
                   "post.scr");
        message.file.close();
        return node.exists("vorelin.log") ? node.log_lines() : Lines{};
    }
};

std::string joined(const Lines& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

// Article `number` of the selected group: headers, blank line, body.
Lines fetch_article(NntpClient& nntp, int number) {
    nntp.send("ARTICLE " + std::to_string(number));
    const std::string answer = nntp.status();
    EXPECT_EQ(answer.substr(0, 3), "220") << answer;
    return answer.substr(0, 3) == "220" ? nntp.block() : Lines{};
}

TEST_F(JamInterop, JamnntpdServesThePostedMessages) {
    const std::optional<std::string> jamnntpd = testsupport::find_peer("jamnntpd");
    if (!jamnntpd)
        GTEST_SKIP() << "jamnntpd is not installed (Debian package jamnntpd); "
                        "the JAM base was not read by a peer";

    std::filesystem::create_directories(node.path() / "jam");
    node.write("report.tpl", "Forwarded for ~FN.\rLine two.\r");
    node.write("second.tpl", "Second text.\r");
    EXPECT_EQ(
        post("WRITETOJAMECHO jam/vorelin \"Vorelin Robot\" 2:345/1 \"All\" report.tpl "
             "\"Interop check\"\n"
             "WRITETOJAMECHO jam/vorelin \"Second Sender\" 2:345/2 \"Sysop\" second.tpl "
             "\"Second posting\""),
        (Lines{"% netmail/1.msg Posted message to JAM", "% netmail/1.msg Posted message to JAM"}));

    const std::filesystem::path server_dir = node.path() / "nntp";
    std::filesystem::create_directories(server_dir);
    node.write("nntp/allow", "127.0.0.1 * -\n");
    node.write("nntp/groups", "VORELIN.TEST A 2:345/1 " + node.file("jam/vorelin") + "\n");
    node.write("nntp/users", "");
    // No translation: the texts are ASCII; jamnntpd wants one read and
    // one post charset all the same.
    node.write("nntp/xlat",
               "read LATIN-1 iso-8859-1\ndefaultread LATIN-1\n"
               "post iso-8859-1 LATIN-1\ndefaultpost iso-8859-1\n");
    const int port = free_port();
    ASSERT_NE(port, 0);
    NntpServer server(*jamnntpd, server_dir, port);
    ASSERT_TRUE(server.started());

    NntpClient nntp;
    ASSERT_TRUE(nntp.connect(port, 100)) << "jamnntpd did not listen on port " << port;
    ASSERT_EQ(nntp.status().substr(0, 3), "200");
    nntp.send("GROUP VORELIN.TEST");
    const std::string group = nntp.status();
    ASSERT_EQ(group.substr(0, 4), "211 ") << group;
    const int count = std::stoi(group.substr(4));
    ASSERT_TRUE(count == 2 || count == 1) << "2, or 1 with the index stride fault: " << group;
    EXPECT_EQ(group.substr(4 + std::to_string(count).size(), 4), " 1 " + std::to_string(count))
        << group;

    // The text comes as format=flowed: lines may be wrapped and a line that
    // begins with a blank gets one more.
    const Lines first = fetch_article(nntp, 1);
    const std::string first_text = joined(first);
    for (const char* expected : {
             "Subject: Interop check",
             "From: \"Vorelin Robot -> All\" <0@1.345.2>",
             "Date: Thu, 5 Mar 2026 08:07:03 GMT",
             "X-JAM-From: Vorelin Robot <2:345/1>",
             "X-JAM-To: All",
             "X-JAM-MSGID: 2:345/1 69a939a7",
             "X-JAM-Attributes: Local TypeEcho",
             "Forwarded for Jane Reader.",
             "Line two.",
             "--- Vorelin 3.10.Beta1/Win32 netmail tracker",
         }) {
        EXPECT_TRUE(has_line_starting(first, expected)) << expected << "\n" << first_text;
    }
    EXPECT_NE(first_text.find("* Origin: Vorelin 3.10.Beta1/Win32"), std::string::npos)
        << first_text;
    EXPECT_NE(first_text.find("(2:345/1)"), std::string::npos) << first_text;

    if (count == 2) {
        const Lines second = fetch_article(nntp, 2);
        for (const char* expected : {
                 "Subject: Second posting",
                 "From: \"Second Sender -> Sysop\" <0@2.345.2>",
                 "X-JAM-MSGID: 2:345/2 69a939a8",
                 "Second text.",
             }) {
            EXPECT_TRUE(has_line_starting(second, expected)) << expected << "\n" << joined(second);
        }
    }
    nntp.send("QUIT");
}

}  // namespace
