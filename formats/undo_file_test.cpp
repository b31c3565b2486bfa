/*
 * Checks the undo records from both ends: what the encoders write must decode to the same values,
 * and reading must stop cleanly where the bytes are cut off or damaged. The helper fixes run 7 and
 * batch 3, so the tests vary only the kind, path, length and kept bytes.
 */
#include "formats/undo_file.h"

#include <gtest/gtest.h>

namespace {

UndoNote note(UndoKind kind, std::string path, uint64_t length, std::string kept) {
    UndoNote n;
    n.run = 7;
    n.batch = 3;
    n.kind = kind;
    n.path = std::move(path);
    n.length = length;
    n.kept = std::move(kept);
    return n;
}

TEST(UndoFile, RecordsComeBackAsWrittenAndACutOffOneIsLeftOut) {
    // The length 2 is given because a string made from the bare literal would end at its first
    // null byte and be empty.
    const UndoNote packet =
        note(UndoKind::appended, "out/00ea0038.out", 1234, std::string("\0\0", 2));
    // Path and kept bytes are data: a line end or a space in them changes nothing.
    const UndoNote odd = note(UndoKind::head_rewritten, "jam/a b\nc.jhr", 1024, "N 1 2\n");
    const std::string whole = encode_undo_note(packet) + encode_undo_durable(7, 2) +
                              encode_undo_note(odd) +
                              encode_undo_note(note(UndoKind::created, "1.msg", 90, ""));
    // Runs up to and including the full size, so the last pass decodes the uncut bytes and is the
    // one that compares every note.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        const UndoRecords r = decode_undo_records(whole.substr(0, cut));
        ASSERT_LE(r.notes.size(), 3u);
        if (cut == whole.size()) {
            ASSERT_EQ(r.notes.size(), 3u);
            EXPECT_EQ(r.notes[0].path, packet.path);
            EXPECT_EQ(r.notes[0].kept, packet.kept);
            EXPECT_EQ(r.notes[0].length, 1234u);
            EXPECT_EQ(r.notes[1].path, odd.path);
            EXPECT_EQ(r.notes[1].kept, odd.kept);
            EXPECT_EQ(r.notes[1].kind, UndoKind::head_rewritten);
            EXPECT_EQ(r.notes[2].kind, UndoKind::created);
            EXPECT_EQ(r.notes[2].run, 7);
            EXPECT_EQ(r.notes[2].batch, 3u);
            ASSERT_EQ(r.durable.size(), 1u);
            EXPECT_EQ(r.durable[0], (std::pair<int64_t, uint64_t>{7, 2}));
        }
        // A path shortened by the cut would equal none of the three.
        for (const UndoNote& n : r.notes)  // nothing half read
            EXPECT_TRUE(n.path == packet.path || n.path == odd.path || n.path == "1.msg") << cut;
    }
}

TEST(UndoFile, ADamagedRecordEndsTheReading) {
    // Only the kind, 9, is wrong here: the sizes 1 and 0 match the single data byte. The whole
    // durable mark after it must still go unread.
    const std::string bytes = encode_undo_note(note(UndoKind::created, "1.msg", 90, "")) +
                              "N 7 3 9 1 1 0\nx" + encode_undo_durable(7, 3);
    const UndoRecords r = decode_undo_records(bytes);
    EXPECT_EQ(r.notes.size(), 1u);
    EXPECT_TRUE(r.durable.empty());
}

}  // namespace
