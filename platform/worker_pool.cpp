/*
 * Spreads the numbered shares of a job over kept threads and the calling thread. run fills the
 * shared fields under mutex_ and raises generation_; threads waiting in serve notice the new
 * number and draw shares in take_shares alongside the caller. The job is over when finished_
 * reaches shares_, which comes later than the last share being handed out.
 */
#include "platform/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace platform {

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    job_posted_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

// Called with the mutex held, before the job that wants them is posted:
// a new thread takes part in it.
void WorkerPool::start_threads(size_t wanted) {
    wanted = std::min(wanted, most_);
    try {
        while (threads_.size() < wanted)
            threads_.emplace_back([this, seen = generation_] { serve(seen); });
    } catch (const std::system_error&) {
        // Fewer threads: the shares are taken by those there are.
    }
}

void WorkerPool::run(size_t shares, const std::function<void(size_t share)>& work) {
    if (shares == 0)
        return;
    std::lock_guard<std::mutex> turn(turn_);
    std::unique_lock<std::mutex> lock(mutex_);
    start_threads(shares - 1);
    work_ = &work;
    shares_ = shares;
    next_share_ = 0;
    finished_ = 0;
    const unsigned long generation = ++generation_;
    job_posted_.notify_all();
    take_shares(lock, generation);
    job_done_.wait(lock, [this] { return finished_ == shares_; });
    work_ = nullptr;
}

void WorkerPool::take_shares(std::unique_lock<std::mutex>& lock, unsigned long generation) {
    // A thread that wakes only after the job has ended finds work_ null and goes back to waiting.
    while (generation_ == generation && work_ != nullptr && next_share_ < shares_) {
        const size_t share = next_share_++;
        const std::function<void(size_t)>& work = *work_;
        // Unlocked so that others can draw shares meanwhile. The function outlives the call
        // because run cannot return before this share is counted.
        lock.unlock();
        work(share);
        lock.lock();
        if (++finished_ == shares_)
            job_done_.notify_all();
    }
}

void WorkerPool::serve(unsigned long seen) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        job_posted_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        take_shares(lock, seen);
    }
}

}  // namespace platform
