/*
 * Lowers the soft limit to 100, expects that number back, then restores the old limit.
 */
#include "platform/open_file_limit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

TEST(OpenFileLimit, IsTheSoftLimitOfThisProcess) {
    struct rlimit limit;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The hard limit stays, as an unprivileged process could not raise it again.
    const struct rlimit lowered { 100, limit.rlim_max };
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    EXPECT_EQ(platform::open_file_limit(), 100u);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
}

}  // namespace
