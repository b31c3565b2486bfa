/*
 * Checks that a failure keeps a reason on its way through Status and both forms of Result, the
 * general one and the one for an open file. Each test builds a success and a failure, then reads
 * them through the conversions and comparisons that callers use.
 */
#include "platform/status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "platform/result.h"

namespace platform {
namespace {

TEST(Status, AFailureAlwaysCarriesAReason) {
    EXPECT_TRUE(Status().ok());
    EXPECT_EQ(Status().text(), "");
    const Status full = Status::failure(ENOSPC);
    EXPECT_FALSE(full);
    EXPECT_EQ(full.error(), ENOSPC);
    EXPECT_EQ(full.text(), "No space left on device");
    // A system that could not say why still failed.
    EXPECT_EQ(Status::failure(0).error(), EIO);
    // Set by hand because from_errno() reads whatever errno holds at the moment of the call.
    errno = EACCES;
    EXPECT_EQ(Status::from_errno().error(), EACCES);
    errno = 0;
    EXPECT_EQ(Status::from_errno().error(), EIO);
}

TEST(Result, HoldsTheValueOrTheReasonThereIsNone) {
    const Result<std::string> read = std::string("bytes");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, "bytes");
    EXPECT_EQ(read->size(), 5u);
    EXPECT_TRUE(read.status().ok());
    EXPECT_EQ(read, "bytes");
    EXPECT_EQ(std::optional<std::string>(read), "bytes");

    const Result<std::string> missing = Status::failure(ENOENT);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.status().error(), ENOENT);
    EXPECT_EQ(missing, std::nullopt);
    // Comparing with a plain value asks ok() first, so a failure differs from every value and its
    // empty optional is not read.
    EXPECT_NE(missing, "bytes");
    EXPECT_EQ(missing.value_or("none"), "none");
    EXPECT_EQ(std::optional<std::string>(missing), std::nullopt);

    // Made of a status that went well, it still fails, and says so.
    const Result<size_t> unexplained = Status();
    EXPECT_FALSE(unexplained);
    EXPECT_EQ(unexplained.status().error(), EIO);
}

struct Opened {
    int number = 7;
};

TEST(Result, AnOpenFileReadsLikeItsPointer) {
    Result<std::unique_ptr<Opened>> file = std::make_unique<Opened>();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->number, 7);
    EXPECT_EQ((*file).number, 7);
    EXPECT_NE(file, nullptr);
    // Dropping the file also replaces the status, so a result without a file does not go on
    // reading as ok.
    file.reset();
    EXPECT_FALSE(file);
    EXPECT_EQ(file.status().error(), EBADF);

    Result<std::unique_ptr<Opened>> refused = Status::failure(ELOOP);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(refused.status().error(), ELOOP);
    // The conversion to the pointer works only on an rvalue, hence the move; a failure hands on
    // null.
    const std::unique_ptr<Opened> handed_on = std::move(refused);
    EXPECT_EQ(handed_on, nullptr);

    // A file system that answers a null file has failed all the same.
    const Result<std::unique_ptr<Opened>> null = std::unique_ptr<Opened>();
    EXPECT_FALSE(null);
    EXPECT_EQ(null.status().error(), EIO);

    Result<std::unique_ptr<Opened>> kept = std::make_unique<Opened>();
    // Ownership passes to the new pointer, and the object lives on outside the result.
    const std::unique_ptr<Opened> taken = std::move(kept);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->number, 7);
}

}  // namespace
}  // namespace platform
