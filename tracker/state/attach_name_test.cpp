/*
 * Puts confined_attach_path through a table of words against real files and symbolic links in a
 * temporary directory, with the working directory moved there so that the relative folder "files"
 * resolves. Each row expects either a path or a refusal text, and both are compared. A full path
 * and an empty folder are tried after the table, and a second test checks is_local_message on its
 * own.
 */
#include "tracker/state/attach_name.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scoped_chdir.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ConfinedAttachPath, TakesOnlyWhatLiesWithinAttachDir) {
    testsupport::TempDir dir;
    testsupport::ScopedChdir here{dir.path()};
    dir.write("vorelin.ndx", "index");
    dir.write("files/a.zip", "a");
    dir.write("files/sub/b.zip", "b");
    // A link's target is resolved from the folder the link stands in, so this one leaves files/
    // for the index beside it, while a.lnk stays inside.
    std::filesystem::create_symlink("../vorelin.ndx", dir.path() / "files/index.lnk");
    std::filesystem::create_symlink("a.zip", dir.path() / "files/a.lnk");
    // Leads to the parent of files/, so "up/vorelin.ndx" ends outside although the word itself has
    // no ".." in it.
    std::filesystem::create_symlink("..", dir.path() / "files/up");

    const struct {
        const char* word;
        const char* path;  // empty when refused
        const char* refusal;
    } cases[] = {
        {"a.zip", "files/a.zip", ""},
        {"sub/b.zip", "files/sub/b.zip", ""},
        {"sub/../a.zip", "files/sub/../a.zip", ""},
        {"a.lnk", "files/a.lnk", ""},
        {"../vorelin.ndx", "", "outside AttachDir"},
        {"sub/../../vorelin.ndx", "", "outside AttachDir"},
        {"index.lnk", "", "outside AttachDir"},
        {"up/vorelin.ndx", "", "outside AttachDir"},
        {".", "", "outside AttachDir"},
        {"..", "", "outside AttachDir"},
        {"/etc/passwd", "", "outside AttachDir"},
        {"\\etc\\passwd", "", "outside AttachDir"},
        {"C:\\OUT\\A.ZIP", "", "outside AttachDir"},
        {"vorelin.ndx", "", "not found in AttachDir"},
        {"missing.zip", "", "not found in AttachDir"},
    };
    platform::FileSystem& fs = platform::posix_file_system();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::string refusal;
        const std::optional<std::string> path = confined_attach_path(fs, "files", c.word, refusal);
        // A refusal comes back as no value, which value_or turns into the empty path of the table.
        EXPECT_EQ(path.value_or(""), c.path);
        EXPECT_EQ(refusal, c.refusal);
    }
    std::string refusal;
    const std::string full = dir.file("files/sub/b.zip");
    // The word was already a full path, so it comes back unchanged, not joined to "files".
    EXPECT_EQ(confined_attach_path(fs, "files", full, refusal), full) << "a full path inside";
    EXPECT_EQ(confined_attach_path(fs, "", "a.zip", refusal), std::nullopt);
    EXPECT_EQ(refusal, "no AttachDir to look in");
}

TEST(ConfinedAttachPath, OnlyTheLocalAttributeMakesAMessageLocal) {
    StoredMessageHeader h;
    // Other bits are set first, so the answer cannot come from the attributes being merely
    // non-zero.
    h.attributes = stored_message::kFileAttached | stored_message::kPrivate;
    EXPECT_FALSE(is_local_message(h));
    h.attributes |= stored_message::kLocal;
    EXPECT_TRUE(is_local_message(h));
}

}  // namespace
