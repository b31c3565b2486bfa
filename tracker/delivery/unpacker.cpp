#include "tracker/delivery/unpacker.h"

// The packet reader is not part of this build yet; say so rather than
// pretend the packets were unpacked.
void unpack_packets(Tracker& tracker, const std::string& from_directory,
                    const std::string& to_directory) {
    tracker.log.write('!', "Unpacking is not available in this build: packets in " +
                               from_directory + " were not unpacked to " + to_directory);
}
