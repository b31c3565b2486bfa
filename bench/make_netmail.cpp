// Writes a directory of stored netmail messages for the routing benchmark:
// local messages from fifty systems of net 2:2011 to a few hundred systems
// of the generated nodelist (some of them unlisted), with the kludges real
// netmail carries and MSGIDs that repeat now and then. Numbering starts at
// 2, as mail processors keep 1.msg for their high-water mark.
//
//   make_netmail <directory> <count> [--destinations N] [--kill-sent] [--bytes N]
//
// --destinations spreads the mail over N systems instead of 400;
// --kill-sent marks every message Kill/Sent, as mail that its exporter may
// remove; --bytes lengthens each body with text lines to about N bytes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/stored_message.h"
#include "platform/file_system.h"

namespace {

constexpr uint16_t kPrivate = 0x0001;
constexpr uint16_t kKillSent = 0x0080;
constexpr uint16_t kLocal = 0x0100;

struct Options {
    unsigned destinations = 400;
    bool kill_sent = false;
    size_t bytes = 0;
};

const char* const kNames[] = {"Ivan Petrov",    "Olga Smirnova",  "Anna Kuznetsova", "Boris Volkov",
                              "Petr Ivanov",    "Maria Sokolova", "Sergei Orlov",    "Elena Popova",
                              "Dmitri Lebedev", "Irina Morozova"};
const char* const kSubjects[] = {"Meeting on Friday", "Re: nodelist segment", "Points for 2011",
                                 "Re: Re: routing",   "Mailer upgrade",       "Echo request"};
const char* const kLines[] = {
    "Hello! I hope this finds you well and your node is running fine.",
    "The segment for our net went out yesterday, please check it arrived.",
    "We moved the mailer to a new machine; the old one answers no more.",
    "> Could you route the netmail for the new points through your system?",
    "Of course, as long as they are listed in the segment.",
    "Best regards, and thanks for running the hub all these years.",
};

// Destination `i` of `systems`: nets and nodes that the generated nodelist
// lists (it numbers nodes in tens), and one net in sixteen that it does not.
void destination(unsigned i, unsigned systems, uint16_t& zone, uint16_t& net, uint16_t& node) {
    const unsigned system = i % systems;
    zone = 1;
    net = static_cast<uint16_t>(system % 16 == 15 ? 9999 : 1011 + system % 4);
    node = static_cast<uint16_t>(10 * (1 + system / 4));
}

std::string message(unsigned number, const Options& options) {
    uint16_t zone = 0, net = 0, node = 0;
    destination(number * 7919u, options.destinations, zone, net, node);
    const unsigned sender = 10 * (1 + number % 50);
    StoredMessageHeader h;
    h.from_name = kNames[number % 10];
    h.to_name = kNames[(number / 10) % 10];
    h.subject = kSubjects[number % 6];
    h.date_time = "05 Mar 26  09:07:03";
    h.orig_net = 2011;
    h.orig_node = static_cast<uint16_t>(sender);
    h.dest_net = net;
    h.dest_node = node;
    h.attributes = kPrivate | kLocal | (options.kill_sent ? kKillSent : 0);

    char line[160];
    std::string body;
    std::snprintf(line, sizeof line, "\x01INTL %u:%u/%u 2:2011/%u\r", zone, net, node, sender);
    body += line;
    // A message in twenty carries the MSGID of the one before it: a dupe.
    const unsigned id = number % 20 == 0 ? number - 1 : number;
    std::snprintf(line, sizeof line, "\x01MSGID: 2:2011/%u %08x\r", sender, 0x69a90000u + id);
    body += line;
    body +=
        "\x01PID: GoldED+/LNX 1.1.5\r\x01TZUTC: 0300\r\x01"
        "CHRS: CP866 2\r";
    for (unsigned l = 0; l < 6 + number % 10 || body.size() + 200 < options.bytes; ++l) {
        body += kLines[(number + l) % 6];
        body += '\r';
    }
    body += "--- GoldED+/LNX 1.1.5\r";
    std::snprintf(line, sizeof line, "\x01Via 2:2011/%u @20260305.090703 GoldED+\r", sender);
    body += line;
    return encode_message_header(h) + body + std::string(1, '\0');
}

bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 3; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--kill-sent") {
            options.kill_sent = true;
        } else if ((flag == "--destinations" || flag == "--bytes") && i + 1 < argc) {
            const unsigned long value = std::strtoul(argv[++i], nullptr, 10);
            if (flag == "--bytes")
                options.bytes = value;
            else if (value > 0)
                options.destinations = static_cast<unsigned>(value);
            else
                return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (argc < 3 || !parse_options(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: make_netmail <directory> <count> [--destinations N] [--kill-sent] "
                     "[--bytes N]\n");
        return 1;
    }
    const std::string dir = argv[1];
    const unsigned count = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    for (unsigned n = 2; n < count + 2; ++n) {
        const std::string bytes = message(n, options);
        auto file = platform::posix_file_system().open(dir + "/" + std::to_string(n) + ".msg",
                                                       platform::OpenMode::create_exclusive);
        if (!file || !file->write(bytes.data(), bytes.size()) || !file->close()) {
            std::fprintf(stderr, "make_netmail: cannot write %s/%u.msg\n", dir.c_str(), n);
            return 1;
        }
    }
    return 0;
}
