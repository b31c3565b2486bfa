// Whether a text line of a message looks like a line of UUE-encoded data,
// and whether a message holds more such lines than the node tolerates.
#ifndef VORELIN_TRACKER_ANALYSIS_UUE_LINE_H
#define VORELIN_TRACKER_ANALYSIS_UUE_LINE_H

#include <cstdint>
#include <string_view>

// A full UUE line starts with "M" (45 encoded bytes), is long, carries no
// inner blank and no lower-case range character (0x61 to 0x7F). Bytes from
// 0x80 up do not count against a line.
bool looks_uue_encoded(std::string_view line);

// The UUE count of a message exceeds `uue_threshold`.
bool exceeds_uue_threshold(uint16_t uue_count, uint16_t uue_threshold);

#endif
