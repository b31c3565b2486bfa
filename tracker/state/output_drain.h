// Text composed for a file may grow without bound when it carries the body
// of a large message. A drain takes what has been composed so far out of
// the buffer (writing it to the file it is for) so that the buffer stays
// small; without one, everything stays in the buffer.
#ifndef VORELIN_TRACKER_STATE_OUTPUT_DRAIN_H
#define VORELIN_TRACKER_STATE_OUTPUT_DRAIN_H

#include <cstddef>
#include <functional>
#include <string>

// Empties `output` into its file; false when that write failed.
using OutputDrain = std::function<bool(std::string& output)>;

// A buffer is drained once it holds this much.
inline constexpr size_t kDrainSize = 256 * 1024;

// Drains `output` when it has grown to kDrainSize and there is a drain;
// false only when a drain failed.
inline bool drain_when_full(const OutputDrain& drain, std::string& output) {
    return !drain || output.size() < kDrainSize || drain(output);
}

#endif
