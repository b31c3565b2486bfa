#include "common/busy_flag.h"

#include "common/file_exists.h"

BusyFlagResult take_busy_flag(platform::FileSystem& fs) {
    if (file_exists(fs, kBusyFlagFile))
        return BusyFlagResult::busy;
    auto flag = fs.open(kBusyFlagFile, platform::OpenMode::create_exclusive);
    if (flag) {
        flag->close();
        return BusyFlagResult::taken;
    }
    // Created by another run since the test above?
    return fs.stat(kBusyFlagFile) ? BusyFlagResult::busy : BusyFlagResult::not_created;
}

void release_busy_flag(platform::FileSystem& fs) {
    fs.remove(kBusyFlagFile);
}
