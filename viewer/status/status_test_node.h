// A node for the tests of the status page, laid out in the current
// directory: its configuration, a journal with a week of traffic (and one
// older run), an outbound with waiting, held and late mail and binkd's
// .hld and .try beside it, a node index and a log. The figures the tests
// expect are written beside the data that makes them.
#ifndef VORELIN_VIEWER_STATUS_STATUS_TEST_NODE_H
#define VORELIN_VIEWER_STATUS_STATUS_TEST_NODE_H

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/config_files.h"
#include "formats/journal.h"
#include "formats/node_index_file.h"
#include "testing/node_configuration.h"

namespace statustest {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
// 2027-01-01 12:00:00 UTC, a Friday.
constexpr int64_t kNow = 1798804800;

// The subject of the message the last run kept: text from a message that
// must show as text.
inline const char kHostileSubject[] = "<script>alert(1)</script> & \"more\"";

inline void write_file(const std::string& path, const std::string& bytes, int64_t modified = 0) {
    const std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    if (modified != 0) {
        const timespec times[2] = {{static_cast<time_t>(modified), 0},
                                   {static_cast<time_t>(modified), 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
}

struct Handed {
    int64_t age;  // seconds before kNow that its run started
    const char* command;
    const char* node;
    const char* result;
    const char* to_address;
};

// The runs, the oldest first, each with what it handed over. Per link
// over 24 h, 7 d and 30 d: 2:5020/1 packed 2, 5, 6; 2:5020/300 bounced
// 1, 2, 2; 2:5020/100.1 forwarded 0, 1, 1; the failed PACK to 2:5030/7
// counts nowhere.
inline const std::vector<std::vector<Handed>>& runs() {
    static const std::vector<std::vector<Handed>> r = {
        {{20 * kDay, "PACK", "2:5020/1", "done", "2:5020/1"}},
        {{6 * kDay, "PACK", "2:5020/1", "done", "2:5020/1"},
         {6 * kDay, "FORWARD", "2:5020/100.1", "done", "2:5020/100"}},
        {{4 * kDay, "BOUNCE", "2:5020/300", "done", "2:9999/1"}},
        {{3 * kDay, "PACK", "2:5020/1", "done", "2:5020/1"}},
        {{2 * kDay, "PACK", "2:5020/1", "done", "2:5020/1"}},
        {{5 * kHour, "PACK", "2:5020/1", "done", "2:5020/1"}},
        {{2 * kHour, "PACK", "2:5020/1", "done", "2:5020/1"}},
        {{1 * kHour, "BOUNCE", "2:5020/300", "done", "2:9999/1"},
         {1 * kHour, "PACK", "2:5030/7", "failed", "2:5030/7"}},
    };
    return r;
}

// Afresh each time: a second write_node() gives the same journal.
inline void write_journal(const std::string& path) {
    for (const char* side : {"", "-wal", "-shm"})
        std::filesystem::remove(path + side);
    std::string error;
    auto journal = JournalFile::open(path, error);
    if (!journal || !journal->begin())
        throw std::runtime_error("journal: " + error);
    int64_t serial = 0;
    for (const auto& handed : runs()) {
        const int64_t started = kNow - handed.front().age;
        const int64_t run = journal->start_run(started);
        int64_t errors = 0;
        for (const Handed& h : handed) {
            JournalMessage m;
            m.run = run;
            m.batch = 1;
            m.arrived = started + 10;
            m.source = "netmail/" + std::to_string(++serial) + ".msg";
            m.msgid = "2:5020/300 " + std::to_string(1000 + serial);
            m.origin = "2:5020/300";
            m.from_name = "Petr Ivanov";
            m.from_address = "2:5020/300";
            m.to_name = "Olga";
            m.to_address = h.to_address;
            m.subject = "Hello " + std::to_string(serial);
            m.size = 400;
            m.fate = journal_format::kFateErased;
            JournalAction a{h.command, "scripts/route.scr", 4, h.result, "", h.node, ""};
            if (std::string(h.result) == journal_format::kResultFailed) {
                a.reason = "Busy for too long";
                m.subject = kHostileSubject;
                m.fate = journal_format::kFateKept;
                m.fate_reason = "its system is busy";
                ++errors;
            }
            m.actions.push_back(a);
            if (journal->add_message(m) == 0)
                throw std::runtime_error("journal: " + journal->error());
        }
        JournalRun r;
        r.id = run;
        r.started = started;
        r.ended = started + 20;
        r.messages = static_cast<int64_t>(handed.size());
        r.errors = errors;
        r.per_second = static_cast<double>(handed.size()) / 20;
        r.counts = {{handed.front().command, 1}};
        journal->finish_run(r);
    }
    if (!journal->commit())
        throw std::runtime_error("journal: " + journal->error());
}

// The outbound, by node (late after 24 hours):
//   2:5020/100.1  a packet 50 hours old: late, and the longest waiting
//   2:5020/1      a crash packet 30 hours old (late), an attach of 1000
//                 bytes listed 2 hours ago beside a line already sent;
//                 binkd holds it for another hour, 3 good and 5 bad
//                 sessions, "connection refused"
//   2:5030/7      a packet of 200 bytes and a request, an hour old
//   3:1/1         a hold packet of 120 bytes, 3 hours old
inline void write_outbound() {
    const std::string here = std::filesystem::current_path().string();
    write_file("outbound/139c0064.pnt/00000001.out", std::string(150, 'p'), kNow - 50 * kHour);
    write_file("outbound/139c0001.cut", std::string(300, 'p'), kNow - 30 * kHour);
    write_file("files/report.zip", std::string(1000, 'z'), kNow - 90 * kDay);
    write_file("files/sent.zip", std::string(5000, 'z'), kNow - 90 * kDay);
    write_file("outbound/139c0001.flo",
               "^" + here + "/files/report.zip\r\n~" + here + "/files/sent.zip\r\n",
               kNow - 2 * kHour);
    write_file("outbound/139c0001.hld", std::to_string(kNow + kHour));
    write_file("outbound/139c0001.try",
               std::string("\x03\x00\x05\x00\x12", 5) + "connection refused");
    write_file("outbound/13a60007.out", std::string(200, 'p'), kNow - kHour);
    write_file("outbound/13a60007.req", "FILES\r\nNODELIST\r\n", kNow - kHour);
    write_file("outbound.003/00010001.hut", std::string(120, 'p'), kNow - 3 * kHour);
}

inline void write_configuration() {
    testkit::NodeConfiguration node;
    node.config.log_mask = ConfigRecord{}.log_mask;
    node.config.journal = "vorelin.journal";
    node.domains[0].domain_name = "fidonet";
    node.domains[0].zone_list = "1,2,3";
    node.index = {IndexRecord{2, 5020, 1, 0}, IndexRecord{2, 5020, 100, 0},
                  IndexRecord{2, 5020, 300, 0}, IndexRecord{2, 5030, 7, 0}};
    for (const auto& [name, bytes] : node.configuration_files())
        write_file(name, bytes);
}

// Three error lines among others; the last names a file of a message.
inline void write_log() {
    write_file("vorelin.log",
               "- 01 Jan 11:00:10 VRLN netmail/8.msg Routed\r\n"
               "! 01 Jan 11:00:10 VRLN netmail/9.msg Can't create outbound/13a60007.out\r\n"
               "# 01 Jan 11:00:11 VRLN netmail/9.msg Seting HLD Flag\r\n"
               "! 01 Jan 11:00:11 VRLN netmail/9.msg Busy for too long\r\n"
               "! 01 Jan 11:00:12 VRLN netmail/<b>.msg No room\r\n"
               "+ 01 Jan 11:00:12 VRLN netmail/10.msg Done\r\n");
}

inline void write_node() {
    write_configuration();
    write_journal("vorelin.journal");
    write_outbound();
    write_log();
}

}  // namespace statustest

#endif
