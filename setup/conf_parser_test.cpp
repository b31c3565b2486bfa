/*
 * Feeds small configuration texts to parse_conf and checks both halves of the result: the fields
 * and lists of the ConfigSet, and the exact wording of the messages. One long sample covers the
 * ordinary syntax. The fault cases append a line to a four-line text that is sound by itself, so a
 * single fault is expected and its line number is known beforehand. Message texts are compared
 * whole, so a reworded message in the parser or in the value readers has to be changed here too.
 */
#include "setup/conf_parser.h"

#include <gtest/gtest.h>

#include "setup/conf_keywords.h"
#include "setup/conf_values.h"

namespace {

// The shape of a sysop's file: mixed letter case, tabs, CR LF, comments of
// both kinds, a quoted text, domains with and without their "@".
const char kExample[] =
    "; vorelin.conf for 2:5020/100\r\n"
    "# second comment style\n"
    "scanmask            /var/spool/ftn/netmail/*.msg\n"
    "LOGFILE\t\t/var/log/ftn/vorelin.log   \r\n"
    "MainAddress         2:5020/100\n"
    "AttachDir           /var/spool/ftn/files\n"
    "KillSentOnCreated   yes\n"
    "IntlOnPack          Yes\n"
    "MacroNText          \"  Vorelin at 2:5020/100 \"\n"
    "UueThreshold        10\n"
    "UseLastread         No\n"
    "ExtraFlags          NPD,HUB\n"
    "RemovedMessageMode  EndAllScripts\n"
    "   ; an indented comment\n"
    "LogLevels           !^-#+&%@\n"
    "PacketDir           /var/spool/ftn/packets\n"
    "PackClearAttrs      K/S HLD\n"
    "PackSetAttrs        SNT\n"
    "busywaitminutes     3\n"
    "\n"
    "Aka                 2:5020/100.1\n"
    "aka                 1:234/5 1:235\n"
    "Script              /etc/ftn/route.scr\n"
    "Script              /etc/ftn/bounce.scr\n"
    "Domain  fidonet  /var/spool/ftn/outbound  2  1,2,3,4,5,6  Default OwnZonePlain\n"
    "Domain  @othernet /var/spool/ftn/othernet 99 99\n";

// The least a configuration needs; the error cases add one line to it.
const char kMinimal[] =
    "ScanMask netmail/*.msg\n"
    "LogFile vorelin.log\n"
    "MainAddress 2:5020/100\n"
    "Domain fidonet outbound 2 - Default\n";

// Guards the keyword table in both directions: a name must give its row's token, and that token
// must lead back to a row of the same name. One name yields one token, so two rows that shared a
// name but not a token could not both pass.
TEST(ConfKeywords, EveryNameFindsItsOwnRow) {
    for (const ConfKeyword& k : conf_keywords()) {
        const int32_t token = GetToken(conf_keyword_tokens(), k.name, 0, 0);
        EXPECT_EQ(token, k.token) << k.name;
        EXPECT_STREQ(conf_keyword(token).name, k.name);
    }
}

// Reads the sample as a whole, then checks it field by field. The keywords there differ in letter
// case from the table's names and the line ends are mixed, so a value that arrives clean also
// shows that blanks and the CR before a line end were dropped.
TEST(ConfParser, ReadsEveryKeywordIntoItsField) {
    const ConfParse parse = parse_conf("vorelin.conf", kExample);
    // Comparing with an empty vector, not asking empty(), makes gtest print the faults found. The
    // assertion ends the test here, since fields of a text that failed to parse would only add
    // noise.
    ASSERT_EQ(parse.errors, std::vector<std::string>{});
    const ConfigRecord& r = parse.set.record;
    EXPECT_EQ(r.version, 1u);
    EXPECT_EQ(r.scan_mask, "/var/spool/ftn/netmail/*.msg");
    EXPECT_EQ(r.log_file, "/var/log/ftn/vorelin.log");
    EXPECT_EQ(r.main_address, "2:5020/100");
    // The sample has no line for this field, so it must come out empty and raise no fault.
    EXPECT_EQ(r.reserved_text, "");
    EXPECT_EQ(r.attach_dir, "/var/spool/ftn/files");
    EXPECT_EQ(r.kill_sent_created, 1);
    EXPECT_EQ(r.add_intl_on_pack, 1);
    // The quotes are gone but the blanks just inside them remain; unquoted, the blanks at the ends
    // would be lost.
    EXPECT_EQ(r.macro_n_text, "  Vorelin at 2:5020/100 ");
    EXPECT_EQ(r.uue_threshold, 10);
    EXPECT_EQ(r.use_lastread, 0);
    EXPECT_EQ(r.extra_flags, "NPD,HUB");
    // EndAllScripts is stored as 2, although its row in the keyword table of the value reader
    // holds 3: that table counts one higher to keep 0 free.
    EXPECT_EQ(r.removed_message_mode, 2);
    // The eight level characters of the sample add up to the same mask as kDefaultLogMask, so this
    // line alone would not notice a LogLevels line that was ignored.
    EXPECT_EQ(r.log_mask, 0x017F);
    EXPECT_EQ(r.packet_dir, "/var/spool/ftn/packets");
    // Several names on one line are combined: K/S gives 0x0080 and HLD 0x0200, together 0x0280.
    EXPECT_EQ(r.pack_clear_attrs, 0x0280);
    EXPECT_EQ(r.pack_set_attrs, 0x0008);
    EXPECT_EQ(r.busy_wait_minutes, 3);

    // The size is asserted before the elements are indexed, because reading past the end of the
    // vector would be undefined.
    ASSERT_EQ(parse.set.akas.size(), 2u);
    // The first Aka line names no zone:net, so the selector is taken from the address itself: 2
    // and 5020 out of 2:5020/100.1. The second gives 1:235, which replaces the net 234 of its own
    // address.
    EXPECT_EQ(parse.set.akas[0].zone_text, "2");
    EXPECT_EQ(parse.set.akas[0].net_text, "5020");
    EXPECT_EQ(parse.set.akas[0].address_text, "2:5020/100.1");
    EXPECT_EQ(parse.set.akas[1].zone_text, "1");
    EXPECT_EQ(parse.set.akas[1].net_text, "235");
    EXPECT_EQ(parse.set.akas[1].address_text, "1:234/5");

    ASSERT_EQ(parse.set.scripts.size(), 2u);
    EXPECT_EQ(parse.set.scripts[0].script_file, "/etc/ftn/route.scr");
    EXPECT_EQ(parse.set.scripts[1].script_file, "/etc/ftn/bounce.scr");

    ASSERT_EQ(parse.set.domains.size(), 2u);
    const DomainEntry& fido = parse.set.domains[0];
    // The sample writes this name without "@" and the other one with it; both are stored with
    // exactly one.
    EXPECT_EQ(fido.domain_name, "@fidonet");
    EXPECT_EQ(fido.outbound_dir, "/var/spool/ftn/outbound");
    EXPECT_EQ(fido.own_zone, 2);
    EXPECT_EQ(fido.zone_list, "1,2,3,4,5,6");
    EXPECT_EQ(fido.is_default, 1);
    EXPECT_EQ(fido.own_zone_plain, 1);
    const DomainEntry& other = parse.set.domains[1];
    EXPECT_EQ(other.domain_name, "@othernet");
    EXPECT_EQ(other.own_zone, 99);
    EXPECT_EQ(other.zone_list, "99");
    EXPECT_EQ(other.is_default, 0);
    EXPECT_EQ(other.own_zone_plain, 0);
}

// Leaving out the three journal keywords is no fault and gives an empty path, 90 days and 0 days.
// The second text sets them all, one in lower case, so each must replace its default.
TEST(ConfParser, TheJournalSettingsAreReadAndKeptAtTheirDefaultsWhenLeftOut) {
    const ConfParse off = parse_conf("vorelin.conf", kMinimal);
    ASSERT_EQ(off.errors, std::vector<std::string>{});
    EXPECT_EQ(off.set.record.journal, "");
    EXPECT_EQ(off.set.record.journal_days, 90);
    EXPECT_EQ(off.set.record.dupe_history_days, 0);
    const ConfParse on =
        parse_conf("vorelin.conf", std::string(kMinimal) +
                                       "Journal /var/lib/vorelin/vorelin.journal\nJournalDays 30\n"
                                       "dupehistorydays 7\n");
    ASSERT_EQ(on.errors, std::vector<std::string>{});
    EXPECT_EQ(on.set.record.journal, "/var/lib/vorelin/vorelin.journal");
    EXPECT_EQ(on.set.record.journal_days, 30);
    EXPECT_EQ(on.set.record.dupe_history_days, 7);
}

// Pins the defaults a short file relies on. Most numbers fall back to 0, but the log mask and the
// busy wait do not, so a record that was merely zeroed would fail here. The "-" given as the zone
// list of the Domain line must be stored as an empty text.
TEST(ConfParser, KeywordsLeftOutAreZeroExceptTheLogLevelsAndTheBusyWait) {
    const ConfParse parse = parse_conf("vorelin.conf", kMinimal);
    ASSERT_EQ(parse.errors, std::vector<std::string>{});
    const ConfigRecord& r = parse.set.record;
    EXPECT_EQ(r.log_mask, kDefaultLogMask);
    EXPECT_EQ(r.busy_wait_minutes, 10);
    EXPECT_EQ(r.kill_sent_created, 0);
    EXPECT_EQ(r.uue_threshold, 0);
    EXPECT_EQ(r.removed_message_mode, 0);
    EXPECT_EQ(r.pack_set_attrs, 0);
    EXPECT_EQ(r.packet_dir, "");
    EXPECT_TRUE(parse.set.akas.empty());
    EXPECT_TRUE(parse.set.scripts.empty());
    EXPECT_EQ(parse.set.domains[0].zone_list, "");
}

TEST(ConfParser, EachFaultIsNamedWithFileAndLine) {
    // One character more than the 254 a field holds. In the quoted PacketDir case the line carries
    // 257 characters, yet 255 are reported, so the length is measured after the quotes are taken
    // off.
    const std::string long_text(255, 'x');
    struct Case {
        std::string line;
        std::string error;
    } cases[] = {
        {"Foo bar", "unknown keyword 'Foo'"},
        {"UueThreshold ten", "UueThreshold: 'ten' is not a number"},
        {"UueThreshold -1", "UueThreshold: '-1' is not a number"},
        {"UueThreshold 65536", "UueThreshold: '65536' is larger than 65535"},
        {"UueThreshold 5 6", "UueThreshold takes one value; '6' is too much"},
        {"KillSentOnCreated maybe", "KillSentOnCreated: 'maybe' is not Yes or No"},
        {"RemovedMessageMode later",
         "RemovedMessageMode: 'later' is not Continue, EndScript, EndAllScripts or a number"},
        {"LogLevels !x",
         "LogLevels: 'x' is not a log level (use the characters !^-#+&%~@? or a "
         "number)"},
        {"PackSetAttrs SNT XYZ",
         "PackSetAttrs: 'XYZ' is not an attribute (use PVT CRA RCV SNT ATT TRS ORP K/S LOC HLD "
         "FRQ RRQ RRC ARQ URQ, None or a number)"},
        {"ExtraFlags", "ExtraFlags needs a value"},
        {"MacroNText " + long_text,
         "MacroNText is 255 characters long; the field holds at most 254"},
        {"PacketDir \"" + long_text + "\"",
         "PacketDir is 255 characters long; the field holds at most 254"},
        {"LogFile other.log", "LogFile is given twice (first on line 2)"},
        {"Aka 2:5020", "Aka: '2:5020' is not an address (zone:net/node[.point][@domain])"},
        {"Aka 2:5020/1.x", "Aka: '2:5020/1.x' is not an address (zone:net/node[.point][@domain])"},
        {"Aka 2:70000/1", "Aka: '2:70000/1' is not an address (zone:net/node[.point][@domain])"},
        {"Aka 2:5020/1 2-5020", "Aka: '2-5020' is not zone:net"},
        {"Aka 2:5020/1 2:5020 more", "Aka takes an address and a zone:net; 'more' is too much"},
        {"Aka", "Aka needs an address"},
        {"Script", "Script needs a file name"},
        {"Script \"\"", "Script needs a file name"},
        {"Domain othernet out 99",
         "Domain needs a name, an outbound directory, its own zone and its zone list"},
        {"Domain othernet out zone 99", "Domain: own zone 'zone' is not a number"},
        {"Domain othernet out 99 1,x",
         "Domain: zone list '1,x' is not a list of zone numbers ('x' is not a number from 0 to "
         "65535)"},
        {"Domain othernet out 99 99 Primary", "Domain: 'Primary' is not Default or OwnZonePlain"},
        {"Domain @ out 99 99", "Domain: the name is empty"},
        {"Domain othernet " + long_text + " 99 99",
         "Domain outbound directory is 255 characters long; the field holds at most 254"},
        {std::string("UseLastread Y\0es", 16), "the line holds a NUL byte"},
        {"MacroNText netmail/*.msg ; the tosser's area",
         "MacroNText: a comment cannot follow the value ('; the tosser's area'); put it on a "
         "line of its own, or quote a value that holds \" ;\""},
        {"UueThreshold 5\t;five",
         "UueThreshold: a comment cannot follow the value (';five'); "
         "put it on a line of its own, or quote a value that holds \" ;\""},
        {"Script a.scr ; first",
         "Script: a comment cannot follow the value ('; first'); put it on a line of its own, or "
         "quote a value that holds \" ;\""},
        {"Aka 2:5020/1 \"x\" ; y",
         "Aka: a comment cannot follow the value ('; y'); put it on a line of its own, or quote "
         "a value that holds \" ;\""},
    };
    for (const Case& c : cases) {
        // Joining std::string objects keeps an embedded NUL byte, which a C string would cut off.
        // The joined text lives only until the end of this statement, but the messages are strings
        // of their own and can be compared afterwards.
        const ConfParse parse = parse_conf("node.conf", std::string(kMinimal) + c.line + "\n");
        EXPECT_EQ(parse.errors, std::vector<std::string>{"node.conf:5: " + c.error}) << c.line;
    }
}

// A ';' only reads as a comment mark after a blank outside quotes: such a
// line is refused above; these keep it as part of their value.
TEST(ConfParser, ASemicolonInsideAValueOrQuotesIsKept) {
    const ConfParse parse = parse_conf("node.conf", std::string(kMinimal) +
                                                        "MacroNText \"Joe ; BBS\"\n"
                                                        "ExtraFlags YYY;ZZZ\n");
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(parse.errors.empty()) << parse.errors.front();
    EXPECT_EQ(parse.set.record.macro_n_text, "Joe ; BBS");
    // No blank stands before this ';', so the value needs no quotes to keep it.
    EXPECT_EQ(parse.set.record.extra_flags, "YYY;ZZZ");
    EXPECT_EQ(quote_text("Joe ; BBS"), "\"Joe ; BBS\"") << "the dump writes it back so";
}

// These cases cannot build on kMinimal, which already holds a MainAddress line and would add a
// "given twice" fault. Three other required lines come first instead, which puts the tested line
// at 4.
TEST(ConfParser, MainAddressMustBeOneAddress) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"MainAddress fidonet",
         "MainAddress: 'fidonet' is not an address (zone:net/node[.point][@domain])"},
        {"MainAddress 2:5020/100 2:5020/101",
         "MainAddress takes one value; '2:5020/101' is too much"},
        {"MainAddress 2:5020/100@",
         "MainAddress: '2:5020/100@' is not an address "
         "(zone:net/node[.point][@domain])"},
    };
    for (const Case& c : cases) {
        const ConfParse parse = parse_conf(
            "node.conf",
            std::string("ScanMask *.msg\nLogFile l\nDomain f o 2 - Default\n") + c.line + "\n");
        EXPECT_EQ(parse.errors, std::vector<std::string>{std::string("node.conf:4: ") + c.error});
    }
    // The full form with point and domain is accepted. MainAddress also stands first here, which
    // shows that the required keywords may come in another order.
    EXPECT_EQ(parse_conf("c",
                         "MainAddress 2:5020/100.7@fidonet\nScanMask *.msg\nLogFile l\n"
                         "Domain f o 2 - Default\n")
                  .errors,
              std::vector<std::string>{});
}

// Faults of the file as a whole carry no line number, only the file name. A text with nothing but
// a comment yields all four, in a fixed order that the comparison relies on.
TEST(ConfParser, MissingRequiredValuesAndTheDefaultDomainAreReportedForTheFile) {
    EXPECT_EQ(parse_conf("empty.conf", "; nothing yet\n").errors,
              (std::vector<std::string>{
                  "empty.conf: ScanMask is missing",
                  "empty.conf: LogFile is missing",
                  "empty.conf: MainAddress is missing",
                  "empty.conf: no Domain line is marked Default; the tracker needs a default "
                  "domain",
              }));
    EXPECT_EQ(parse_conf("node.conf",
                         "ScanMask *.msg\nLogFile \"\"\nMainAddress 2:5020/100\n"
                         "Domain fidonet out 2 1,2\n")
                  .errors,
              (std::vector<std::string>{
                  "node.conf:2: LogFile needs a value",
                  "node.conf: no Domain line is marked Default; the tracker needs a default "
                  "domain",
              }));
}

// Parsing goes on after a faulty line, whether the keyword or its value is wrong. The three added
// lines follow the four of kMinimal and are reported as 5, 6 and 7.
TEST(ConfParser, CollectsEveryFaultInLineOrder) {
    const ConfParse parse =
        parse_conf("node.conf", std::string(kMinimal) + "Bogus\nUueThreshold x\nAka 1\n");
    EXPECT_EQ(parse.errors, (std::vector<std::string>{
                                "node.conf:5: unknown keyword 'Bogus'",
                                "node.conf:6: UueThreshold: 'x' is not a number",
                                "node.conf:7: Aka: '1' is not an address "
                                "(zone:net/node[.point][@domain])",
                            }));
}

}  // namespace
