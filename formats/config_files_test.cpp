/*
 * Pins the configuration files to exact bytes and then checks that the readers undo the writers.
 * Offsets and sizes are written as plain numbers instead of the config_format constants, so a
 * constant changed by mistake fails here. The cases also cover cut texts, short input, a missing
 * or foreign tail, the signature and the compact attribute mask.
 */
#include "formats/config_files.h"

#include <gtest/gtest.h>

namespace {

// The 16-bit values mostly have two different bytes, so a swapped byte order shows up in the
// comparisons.
TEST(ConfigFiles, ConfigRecordFieldsSitAtTheirOffsets) {
    ConfigRecord c;
    c.scan_mask = "netmail/*.msg";
    c.log_file = "vorelin.log";
    c.main_address = "2:5020/100";
    c.attach_dir = "files";
    c.kill_sent_created = 1;
    c.add_intl_on_pack = 1;
    c.macro_n_text = "Node";
    c.uue_threshold = 0x1234;
    c.use_lastread = 1;
    c.extra_flags = "NPD,KFS";
    c.removed_message_mode = 2;
    c.log_mask = 0x01FF;
    c.packet_dir = "pkt";
    c.pack_clear_attrs = 0xABCD;
    c.pack_set_attrs = 0x8001;
    c.busy_wait_minutes = 0x0203;

    const std::string file = encode_config_file(c);
    ASSERT_EQ(file.size(), 8u + 2057u + 10u);
    // The length is given because a string built from the bare literal would end before the NUL.
    EXPECT_EQ(file.substr(0, 8), std::string("VORELIN\0", 8));
    const std::string r = file.substr(8);
    EXPECT_EQ(r.substr(0, 4), std::string("\1\0\0\0", 4));
    EXPECT_EQ(r.substr(4, 14), std::string("netmail/*.msg\0", 14));
    EXPECT_EQ(r.substr(514, 10), "2:5020/100");
    EXPECT_EQ(r[1279], 1);
    // Low byte first: 0x1234 is stored as 34 12.
    EXPECT_EQ(r.substr(1536, 2), "\x34\x12");
    // Two neighbouring fields in one look: mode 2 as 02 00, then log mask 0x01FF as FF 01.
    EXPECT_EQ(r.substr(1794, 4), std::string("\2\0\xFF\1", 4));
    EXPECT_EQ(r.substr(2053, 4), std::string("\xCD\xAB\x01\x80", 4));
    // No journal setting was changed, so the record is followed by the short tail of 10 bytes,
    // ending in 0x0203 as 03 02.
    EXPECT_EQ(r.substr(2057), std::string("VORTAIL\0\x03\x02", 10));

    const ConfigRecord back = decode_config_record(r);
    // Encoding the decoded record again compares every field at once, also those without a check
    // of their own above, such as extra_flags and packet_dir.
    EXPECT_EQ(encode_config_file(back), file);
}

TEST(ConfigFiles, JournalSettingsFollowTheBusyWaitInTheTail) {
    ConfigRecord c;
    c.busy_wait_minutes = 0x0203;
    c.journal = "journal.db";
    c.journal_days = 0x0405;
    c.dupe_history_days = 0x0607;
    const std::string file = encode_config_file(c);
    ASSERT_EQ(file.size(), 8u + 2057u + 10u + 255u + 4u);
    const std::string r = file.substr(8);
    EXPECT_EQ(r.substr(2057, 10), std::string("VORTAIL\0\x03\x02", 10));
    EXPECT_EQ(r.substr(2067, 11), std::string("journal.db\0", 11));
    // The journal text takes bytes 2067 to 2321 of the record and tail; the two day counts follow,
    // low byte first.
    EXPECT_EQ(r.substr(2067 + 255), std::string("\x05\x04\x07\x06", 4));
    const ConfigRecord back = decode_config_record(r);
    EXPECT_EQ(back.journal, "journal.db");
    EXPECT_EQ(back.journal_days, 0x0405);
    EXPECT_EQ(back.dupe_history_days, 0x0607);

    // The tail of a node without a journal leaves the journal's defaults.
    const ConfigRecord older = decode_config_record(r.substr(0, 2067));
    // 2067 bytes hold the record and the short tail, so the busy wait is still read while the
    // journal fields fall back.
    EXPECT_EQ(older.busy_wait_minutes, 0x0203);
    EXPECT_EQ(older.journal, "");
    EXPECT_EQ(older.journal_days, 90);
    EXPECT_EQ(older.dupe_history_days, 0);
}

TEST(ConfigFiles, TextsAreCutToTheirFieldsAndShortRecordsReadAsZero) {
    ConfigRecord c;
    c.scan_mask = std::string(300, 'x');
    const std::string r = encode_config_file(c).substr(8);
    // The scan mask fills bytes 4 to 258, and the last of them is kept for the NUL.
    EXPECT_EQ(r[4 + 254], '\0') << "254 characters and the terminator";
    EXPECT_EQ(decode_config_record(r).scan_mask, std::string(254, 'x'));

    const ConfigRecord partial = decode_config_record(r.substr(0, 100));
    EXPECT_EQ(partial.version, 1u);
    // Of the 100 bytes kept, four are the version, which leaves 96 characters of the mask; the
    // zero fill ends the text.
    EXPECT_EQ(partial.scan_mask, std::string(96, 'x'));
    EXPECT_EQ(partial.log_mask, 0);

    // A field filled to the brim without a terminator still reads as 254.
    std::string full(2057, 'y');
    // All 255 bytes of the field are 'y', yet the last one is not taken as text.
    EXPECT_EQ(decode_config_record(full).log_file.size(), 254u);
}

// A vorelin.cfg of another setup tool ends with the record, or has other
// bytes after it: the settings of the tail keep their defaults.
TEST(ConfigFiles, WithoutItsTailTheRecordKeepsTheDefaultsOfTheTail) {
    ConfigRecord c;
    c.busy_wait_minutes = 3;
    const std::string r = encode_config_file(c).substr(8);
    EXPECT_EQ(decode_config_record(r).busy_wait_minutes, 3);
    // Three ways to have no tail: the bytes stop with the record; 14 other bytes follow, enough
    // for the size test but without the tag; or the tag itself is cut after six of its eight
    // bytes.
    for (const std::string& bytes :
         {r.substr(0, 2057), r.substr(0, 2057) + "trailing bytes", r.substr(0, 2063)})
        EXPECT_EQ(decode_config_record(bytes).busy_wait_minutes, 10) << bytes.size();
}

TEST(ConfigFiles, ListRecordsRoundTrip) {
    const AkaEntry aka{"2", "5020", "2:5020/100.1"};
    ASSERT_EQ(encode_aka(aka).size(), 765u);
    // The second text starts at 255, right after the full width of the first, however short that
    // one is.
    EXPECT_EQ(encode_aka(aka).substr(255, 5), std::string("5020\0", 5));
    EXPECT_EQ(decode_aka(encode_aka(aka)).address_text, "2:5020/100.1");

    DomainEntry d{"@fidonet", "/var/spool/outbound", 1, 1, 0x0102, "1,2,3"};
    const std::string bytes = encode_domain(d);
    ASSERT_EQ(bytes.size(), 769u);
    // The two flag bytes, then zone 0x0102 as 02 01.
    EXPECT_EQ(bytes.substr(510, 4), std::string("\1\1\2\1", 4));
    EXPECT_EQ(encode_domain(decode_domain(bytes)), bytes);

    EXPECT_EQ(encode_mask({"scripts/route.scr"}).size(), 255u);
    EXPECT_EQ(decode_mask(encode_mask({"scripts/route.scr"})).script_file, "scripts/route.scr");
}

TEST(ConfigFiles, SignatureIsTheTextVorelinAndItsNul) {
    // Eight bytes with the NUL, so that sig + "record" has the NUL in its place in front of the
    // record.
    const std::string sig("VORELIN\0", 8);
    const std::pair<std::string, bool> cases[] = {
        {sig, true},
        {sig + "record", true},
        {"VORELIN", false},                     // its NUL missing
        {std::string("VORELINX", 8), false},    // no NUL within the signature
        {std::string("VORELI\0\0", 8), false},  // a shorter text
        {std::string("vorelin\0", 8), false},
        {"", false},
    };
    for (const auto& [bytes, is_signed] : cases)
        EXPECT_EQ(has_config_signature(bytes), is_signed) << bytes;
}

TEST(ConfigFiles, WholeFileDecodesTheRecordAfterTheSignature) {
    ConfigRecord c;
    c.scan_mask = "netmail/*.msg";
    c.busy_wait_minutes = 3;
    const ConfigRecord read = decode_config_file(encode_config_file(c));
    EXPECT_EQ(read.scan_mask, "netmail/*.msg");
    EXPECT_EQ(read.busy_wait_minutes, 3);
    // Four bytes do not reach past the signature, so an empty record is decoded. Version 0 shows
    // that the zero fill wins over the struct's default of 1.
    EXPECT_EQ(decode_config_file("VORE").version, 0u);  // short reads as zero-filled
}

TEST(ConfigFiles, CompactAttributeMaskSkipsBitTen) {
    EXPECT_EQ(attributes_from_compact_mask(0x0001), 0x0001);
    EXPECT_EQ(attributes_from_compact_mask(0x0200), 0x0200);
    // The first bit that moves: from here up each one lands one place higher.
    EXPECT_EQ(attributes_from_compact_mask(0x0400), 0x0800);
    EXPECT_EQ(attributes_from_compact_mask(0x4000), 0x8000);
    EXPECT_EQ(attributes_from_compact_mask(0x8000), 0x0000);
    // 0x03FF + 2 * 0xFC00 = 0x1FBFF, cut to 16 bits: every bit but 0x0400.
    EXPECT_EQ(attributes_from_compact_mask(0xFFFF), 0xFBFF);
}

}  // namespace
