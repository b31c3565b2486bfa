/*
 * Checks that a staging name carries the id of this process and gives it back, that a temporary
 * keeps to the folder of its file, and that near misses of the form have no owner. The expected
 * names are spelled out in full, so a changed prefix or suffix fails here.
 */
#include "platform/staging_name.h"

#include <gtest/gtest.h>

#include "platform/process_identity.h"

namespace platform {
namespace {

TEST(StagingName, NamesTheProcessThatStagesAndIsReadBack) {
    const std::string name = staging_name("7");
    EXPECT_EQ(name, "vorelin-" + std::to_string(current_process_id()) + "-7.tmp");
    EXPECT_EQ(staging_owner(name), current_process_id());
    // A file name with a dot serves as a tag too, as staging_path_beside() needs.
    EXPECT_EQ(staging_owner(staging_name("00ea0038.out")), current_process_id());
}

TEST(StagingName, ATemporaryBesideAFileStaysInItsFolder) {
    const std::string id = std::to_string(current_process_id());
    EXPECT_EQ(staging_path_beside("out/a.pkt"), "out/vorelin-" + id + "-a.pkt.tmp");
    EXPECT_EQ(staging_path_beside("/srv/x/y.txt"), "/srv/x/vorelin-" + id + "-y.txt.tmp");
    // Without a slash the folder is empty and the result stays a bare name in the current folder.
    EXPECT_EQ(staging_path_beside("y.txt"), "vorelin-" + id + "-y.txt.tmp");
    EXPECT_EQ(system_folder_of("/srv/x/y.txt"), "/srv/x/");
    EXPECT_EQ(system_folder_of("y.txt"), "");
}

// Only names of exactly that form are ours: anything else in a folder
// belongs to someone else and is never taken for a temporary.
TEST(StagingName, OnlyThatExactFormHasAnOwner) {
    // The refused names each break one rule or more: an empty tag, an empty id, a leading zero, a
    // letter in the id, the wrong case, text after the suffix or before the prefix, no second
    // dash, or an id of eleven digits where ten are allowed.
    const struct {
        const char* name;
        std::optional<long> owner;
    } cases[] = {
        {"vorelin-123-0.tmp", 123},           {"vorelin-123-a-b.tmp", 123},
        {"vorelin-123-.tmp", std::nullopt},   {"vorelin--0.tmp", std::nullopt},
        {"vorelin-0123-0.tmp", std::nullopt}, {"vorelin-12x-0.tmp", std::nullopt},
        {"vorelin-123-0.TMP", std::nullopt},  {"vorelin-123-0.tmp~", std::nullopt},
        {"vorelin-123.tmp", std::nullopt},    {"Vorelin-123-0.tmp", std::nullopt},
        {"xvorelin-123-0.tmp", std::nullopt}, {"vorelin-12345678901-0.tmp", std::nullopt},
        {"1.msg.vorelin-tmp", std::nullopt},  {"vorelin.tmp", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(staging_owner(c.name), c.owner) << c.name;
}

}  // namespace
}  // namespace platform
