// Numbers written with a least number of digits, zeros in front: the log's
// time stamp, the Via line's date and the outbound's hexadecimal names.
// What printf's "%.Nd" and "%0Nx" write, without the format parsing that
// costs more than the line itself on the routing path.
#ifndef VORELIN_COMMON_PADDED_NUMBER_H
#define VORELIN_COMMON_PADDED_NUMBER_H

#include <string>

// Appends `value` in decimal with at least `digits` (1 or more) digits; a minus sign
// goes before them.
void append_padded_decimal(std::string& out, long value, int digits);

// Appends `value` in lowercase hexadecimal with at least `digits` digits.
void append_padded_hex(std::string& out, unsigned long value, int digits);

#endif
