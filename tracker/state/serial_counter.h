// The one source of the run's serial numbers (MSGIDs, JAM message ids and
// packet names): seconds since 1970 plus a counter that goes up by one with
// every serial, so no two serials of a run are equal, even within one
// second.
#ifndef VORELIN_TRACKER_STATE_SERIAL_COUNTER_H
#define VORELIN_TRACKER_STATE_SERIAL_COUNTER_H

#include <cstdint>

#include "platform/clock.h"

class SerialCounter {
public:
    uint32_t next(platform::Clock& clock) {
        const auto serial = static_cast<uint32_t>(static_cast<uint64_t>(clock.now()) + issued_);
        ++issued_;
        return serial;
    }

private:
    uint32_t issued_ = 0;
};

#endif
