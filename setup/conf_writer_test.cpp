/*
 * Checks format_conf against parse_conf and the binary encoders. Two sets serve as input: a plain
 * one, whose text is compared in full, and one made of values that are hard to write as text. They
 * are sent from set to text and back, and through the binary images, and must return unchanged;
 * the last test shows which values do not.
 */
#include "setup/conf_writer.h"

#include <gtest/gtest.h>

#include "setup/conf_parser.h"
#include "setup/dump_command.h"

namespace {

// The busy wait and the journal settings are left at their defaults, which the expected texts
// below rely on. Adding a field here shifts those texts and the line number in the last test.
ConfigSet small_set() {
    ConfigSet set;
    ConfigRecord& r = set.record;
    r.scan_mask = "netmail/*.msg";
    r.log_file = "vorelin.log";
    r.main_address = "2:5020/100";
    r.kill_sent_created = 1;
    r.macro_n_text = "Vorelin";
    r.uue_threshold = 10;
    r.removed_message_mode = 2;
    r.log_mask = 0x017F;
    r.pack_clear_attrs = 0x0280;
    r.pack_set_attrs = 0x0008;
    set.akas.push_back({"2", "5020", "2:5020/100.1"});
    set.akas.push_back({"1", "235", "1:234/5"});
    set.scripts.push_back({"route.scr"});
    DomainEntry fido;
    fido.domain_name = "@fidonet";
    fido.outbound_dir = "outbound";
    fido.is_default = 1;
    fido.own_zone_plain = 1;
    fido.own_zone = 2;
    fido.zone_list = "1,2,3";
    set.domains.push_back(fido);
    return set;
}

// Every field away from its default, and the values that need care: texts
// with blanks at their ends or in quotes, texts of full length, masks that
// only numbers can carry, selectors that differ from the address.
ConfigSet awkward_set() {
    ConfigSet set = small_set();
    ConfigRecord& r = set.record;
    // The longest text a field can hold.
    r.scan_mask = std::string(254, 'm');
    r.log_file = " leading blank.log";
    r.reserved_text = "kept for the setup tool";
    // Written with a second pair of quotes, of which reading takes off one.
    r.attach_dir = "\"quoted\"";
    r.add_intl_on_pack = 1;
    r.macro_n_text = "trailing tab\t";
    r.uue_threshold = 65535;
    r.use_lastread = 1;
    // Here the ';' follows a letter and not a blank, so the text is written without quotes and
    // must still come back whole.
    r.extra_flags = "NPD,HUB; # not a comment";
    // Modes 0 to 2 have names; 7 has none and is written as a number.
    r.removed_message_mode = 7;
    r.log_mask = 0xFFFF;
    // A single quote character is too short to count as enclosed, so it is written bare.
    r.packet_dir = "\"";
    r.pack_clear_attrs = 0x7FFF;
    r.pack_set_attrs = 0x8001;
    // Written as 3:1/2.3@othernet 02:0, because neither 02 nor 0 matches the address; the leading
    // zero must survive.
    set.akas.push_back({"02", "0", "3:1/2.3@othernet"});
    set.scripts.push_back({"  spaced name.scr"});
    DomainEntry empty_zones;
    empty_zones.domain_name = "@othernet";
    // With no zones set, the line carries "-" for the list, and 65535 is the largest own zone the
    // number reader accepts.
    empty_zones.outbound_dir = "other";
    empty_zones.own_zone = 65535;
    set.domains.push_back(empty_zones);
    return set;
}

// Puts each file's name before its bytes, so one comparison covers the content of the images,
// their names and their order.
std::string images_of(const ConfigSet& set) {
    std::string all;
    for (const FileImage& image : encode_config_set(set))
        all += image.name + ":" + image.bytes;
    return all;
}

// Pins the whole layout. Empty texts show as "", the default BusyWaitMinutes is written out, and
// neither the empty reserved text nor the untouched journal settings get a line.
TEST(ConfWriter, WritesTheRecordThenTheListsInColumns) {
    EXPECT_EQ(format_conf(small_set()),
              "; vorelin.conf: the text form of vorelin.cfg, vorelin.aka, vorelin.msk and\n"
              "; vorelin.dmn. Run vorelincfg to write the four files from it.\n"
              "\n"
              "ScanMask            netmail/*.msg\n"
              "LogFile             vorelin.log\n"
              "MainAddress         2:5020/100\n"
              "AttachDir           \"\"\n"
              "KillSentOnCreated   Yes\n"
              "IntlOnPack          No\n"
              "MacroNText          Vorelin\n"
              "UueThreshold        10\n"
              "UseLastread         No\n"
              "ExtraFlags          \"\"\n"
              "RemovedMessageMode  EndAllScripts\n"
              "LogLevels           !^-#+&%@\n"
              "PacketDir           \"\"\n"
              "PackClearAttrs      K/S HLD\n"
              "PackSetAttrs        SNT\n"
              "BusyWaitMinutes     10\n"
              "\n"
              "; Aka <address> [<zone>:<net> of the destinations it is used for]\n"
              "Aka                 2:5020/100.1\n"
              "Aka                 1:234/5 1:235\n"
              "\n"
              "; Script <file>, in the order the scripts run\n"
              "Script              route.scr\n"
              "\n"
              "; Domain <name> <outbound dir> <own zone> <zone list or -> [Default] "
              "[OwnZonePlain]\n"
              "Domain              @fidonet outbound 2 1,2,3 Default OwnZonePlain\n");
}

// differences names the field that changed, which makes a failure readable; the comparison of the
// images then settles that the encoded bytes agree.
TEST(ConfWriter, BinaryToTextToBinaryIsByteIdentical) {
    for (const ConfigSet& original : {small_set(), awkward_set()}) {
        const ConfParse reread = parse_conf("dump", format_conf(original));
        ASSERT_EQ(reread.errors, std::vector<std::string>{});
        EXPECT_EQ(differences(original, reread.set), std::vector<std::string>{});
        EXPECT_EQ(images_of(reread.set), images_of(original));
    }
}

// Only the path and the dupe history are set here, yet JournalDays appears as well, with its
// default of 90, because one changed setting shows all three.
TEST(ConfWriter, TheJournalSettingsAreShownOnceOneIsSetAndSurviveTheRoundTrip) {
    ConfigSet with_journal = small_set();
    EXPECT_EQ(format_conf(with_journal).find("Journal"), std::string::npos);
    with_journal.record.journal = "vorelin.journal";
    with_journal.record.dupe_history_days = 30;
    const std::string text = format_conf(with_journal);
    EXPECT_NE(text.find("BusyWaitMinutes     10\n"
                        "Journal             vorelin.journal\n"
                        "JournalDays         90\n"
                        "DupeHistoryDays     30\n"),
              std::string::npos)
        << text;
    const ConfParse reread = parse_conf("dump", text);
    ASSERT_EQ(reread.errors, std::vector<std::string>{});
    EXPECT_EQ(differences(with_journal, reread.set), std::vector<std::string>{});
    EXPECT_EQ(images_of(reread.set), images_of(with_journal));
}

TEST(ConfWriter, TextToBinaryToTextKeepsTheTextForm) {
    const std::string text = format_conf(awkward_set());
    const ConfParse first = parse_conf("first", text);
    ASSERT_EQ(first.errors, std::vector<std::string>{});
    std::vector<FileImage> images = encode_config_set(first.set);
    ConfigSet decoded;
    // The images come in the order record, akas, scripts, domains. The record's decoder takes the
    // bytes after the signature, so that is skipped here, while the lists are decoded from their
    // whole image. The view points into images, which must outlive the call.
    decoded.record = decode_config_record(
        std::string_view(images[0].bytes).substr(config_format::kSignatureSize));
    decoded.akas = decode_aka_list(images[1].bytes);
    decoded.scripts = decode_mask_list(images[2].bytes);
    decoded.domains = decode_domain_list(images[3].bytes);
    EXPECT_EQ(format_conf(decoded), text);
}

// Three values are chosen to change on the way through the text: 5 is written as Yes and read as
// 1, the name gains its "@", and the blank before the zone is lost when the line is split into
// words. The expected labels count records from 1 and show the original values, hence the two
// blanks before 2:5020.
TEST(ConfWriter, DifferencesNameWhatTheTextFormCannotCarry) {
    ConfigSet original = small_set();
    original.record.use_lastread = 5;             // any non-zero byte reads as Yes
    original.domains[0].domain_name = "fidonet";  // gains its "@" when read back
    original.akas[0].zone_text = " 2";            // read back without its blank
    const ConfParse reread = parse_conf("dump", format_conf(original));
    ASSERT_EQ(reread.errors, std::vector<std::string>{});
    EXPECT_EQ(differences(original, reread.set),
              (std::vector<std::string>{
                  "vorelin.cfg: UseLastread",
                  "vorelin.aka record 1 (2:5020/100.1  2:5020)",
                  "vorelin.dmn record 1 (fidonet outbound 2 1,2,3 Default OwnZonePlain)",
              }));

    ConfigSet broken = small_set();
    broken.record.extra_flags = "two\nlines";  // a line end inside a text
    EXPECT_EQ(parse_conf("dump", format_conf(broken)).errors,
              std::vector<std::string>{"dump:14: unknown keyword 'lines'"});
}

}  // namespace
