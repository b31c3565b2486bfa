#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Every share runs once, whatever the number of shares against threads,
// and jobs from two threads at once keep to their own shares.
TEST(WorkerPool, EveryShareRunsOnceInEachJob) {
    WorkerPool pool(3);
    for (const size_t shares : {1u, 2u, 4u, 50u}) {
        SCOPED_TRACE(shares);
        std::vector<int> runs(shares, 0);
        pool.run(shares, [&](size_t share) { ++runs[share]; });
        EXPECT_EQ(runs, std::vector<int>(shares, 1));
    }
    std::vector<int> first(40, 0), second(40, 0);
    std::thread other([&] { pool.run(first.size(), [&](size_t share) { ++first[share]; }); });
    pool.run(second.size(), [&](size_t share) { ++second[share]; });
    other.join();
    EXPECT_EQ(first, std::vector<int>(40, 1));
    EXPECT_EQ(second, std::vector<int>(40, 1));
}

// The shares of a job run side by side (each waits for all the others to
// have started), and the next job finds the same threads again: each has
// served every job so far.
TEST(WorkerPool, SharesRunSideBySideOnThreadsKeptFromJobToJob) {
    WorkerPool pool(3);
    std::mutex mutex;
    std::vector<std::multiset<int>> jobs_served(2);
    for (auto& served : jobs_served) {
        std::latch all_started(4);
        pool.run(4, [&](size_t) {
            thread_local int jobs = 0;
            ++jobs;
            all_started.arrive_and_wait();
            std::lock_guard<std::mutex> lock(mutex);
            served.insert(jobs);
        });
    }
    EXPECT_EQ(jobs_served[0], std::multiset<int>({1, 1, 1, 1}));
    EXPECT_EQ(jobs_served[1], std::multiset<int>({2, 2, 2, 2}));
}

}  // namespace
}  // namespace platform
