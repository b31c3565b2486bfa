// Waiting for a busy system and holding its flag while we write its files
// (the busy-flag mode of PACK, PACKPKT, ATTACH and FREQ). The flag is taken
// in one step that fails when it exists, as the mailer takes it, so the
// tracker and the mailer never both believe they hold it. A flag that never
// goes away is given up after kBusyWaitLimitMinutes, so that a stale flag
// cannot hang a cron run; for the rest of the run, actions for that system
// give up at once while the flag is still there.
#ifndef VORELIN_TRACKER_DELIVERY_BUSY_WAIT_H
#define VORELIN_TRACKER_DELIVERY_BUSY_WAIT_H

#include <string>

#include "formats/net_address.h"
#include "tracker/state/tracker.h"

// Longer than a mailer session for one system usually lasts.
inline constexpr int kBusyWaitLimitMinutes = 10;

// The .bsy flag of one system while this run holds it; removed again by
// release() or at the end of the object's life.
class BusySystemHold {
public:
    BusySystemHold() = default;
    explicit BusySystemHold(Tracker* tracker, std::string flag_path)
        : tracker_(tracker), flag_path_(std::move(flag_path)) {}
    BusySystemHold(BusySystemHold&& other) noexcept;
    BusySystemHold& operator=(BusySystemHold&& other) noexcept;
    ~BusySystemHold() { release(); }

    bool held() const { return tracker_ != nullptr; }
    // Removes the flag this run created; never the mailer's.
    void release();

private:
    Tracker* tracker_ = nullptr;
    std::string flag_path_;
};

// Polls every millisecond until neither flag of the system exists, then
// takes its .bsy flag into `hold`. False, after logging why, when there is
// no outbound name, the flag cannot be created, or the wait was given up.
bool wait_and_hold_busy_system(Tracker& tracker, const NetAddress& address,
                               const std::string& domain_text, BusySystemHold& hold);

#endif
