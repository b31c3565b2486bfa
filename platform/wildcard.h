// The file-name patterns of directory searches: '*' and '?', with ASCII
// letters matched without regard to case, as sysops' masks such as *.msg
// and NODELIST.* expect.
#ifndef VORELIN_PLATFORM_WILDCARD_H
#define VORELIN_PLATFORM_WILDCARD_H

#include <string>
#include <string_view>

namespace platform {

bool has_wildcards(std::string_view pattern);

// True when `name` (one path component) matches `pattern`. A pattern that
// ends in ".*" also matches the name without any extension ("NODELIST.*"
// finds "NODELIST"), as on the systems these masks come from.
bool wildcard_match(std::string_view pattern, std::string_view name);

// `text` with ASCII letters folded to upper case: folded_less(a, b) is
// folded_upper(a) < folded_upper(b).
std::string folded_upper(std::string_view text);

// Byte order after folding ASCII letters to upper case: the order of every
// directory listing the suite takes.
bool folded_less(std::string_view a, std::string_view b);

}  // namespace platform

#endif
