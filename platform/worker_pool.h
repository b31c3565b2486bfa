// Threads kept for the whole run and lent to work that waits on the disk
// (removals on a disk that discards freed blocks), so that each batch of
// such work starts no threads of its own.
#ifndef VORELIN_PLATFORM_WORKER_POOL_H
#define VORELIN_PLATFORM_WORKER_POOL_H

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
public:
    // At most `most` threads, started when first needed.
    explicit WorkerPool(size_t most) : most_(most) {}
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Calls `work(share)` once for every share below `shares`, on the
    // pool's threads and the calling one; returns when every call has
    // returned. Threads that cannot be started leave their shares to the
    // others. Calls from several threads take their turns; `work` must not
    // throw.
    void run(size_t shares, const std::function<void(size_t share)>& work);

private:
    void start_threads(size_t wanted);
    // A thread's life: every job posted after the one of `seen`.
    void serve(unsigned long seen);
    // Takes shares of the job of `generation` until none is left.
    void take_shares(std::unique_lock<std::mutex>& lock, unsigned long generation);

    const size_t most_;
    std::mutex turn_;  // one run at a time
    std::mutex mutex_;
    std::condition_variable job_posted_;
    std::condition_variable job_done_;
    std::vector<std::thread> threads_;
    // The job under way: shares handed out and finished so far.
    const std::function<void(size_t)>* work_ = nullptr;
    unsigned long generation_ = 0;
    size_t shares_ = 0;
    size_t next_share_ = 0;
    size_t finished_ = 0;
    bool stopping_ = false;
};

}  // namespace platform

#endif
