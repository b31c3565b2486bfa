// A clock that stands still: local time is UTC plus a fixed offset, and
// every sleep moves it on by one millisecond's worth of nothing, so that a
// test sees the same dates on every machine and never waits. A test that
// must see whether the clock is read makes it tick: then every reading is
// one second later.
#ifndef VORELIN_TESTING_FIXED_CLOCK_H
#define VORELIN_TESTING_FIXED_CLOCK_H

#include <ctime>

#include "platform/clock.h"

namespace testkit {

class FixedClock final : public platform::Clock {
public:
    explicit FixedClock(std::time_t t, long utc_offset = 0) : now_(t), offset_(utc_offset) {}
    std::time_t now() override { return ticking_ ? now_++ : now_; }
    platform::LocalTime local(std::time_t t) override;
    void sleep_one_millisecond() override { ++sleeps_; }
    void set(std::time_t t) { now_ = t; }
    void start_ticking() { ticking_ = true; }
    long sleeps() const { return sleeps_; }

private:
    std::time_t now_;
    long offset_;
    long sleeps_ = 0;
    bool ticking_ = false;
};

}  // namespace testkit

#endif
