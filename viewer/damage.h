// What a reader found wrong with a file: one plain sentence each. The
// viewer shows everything it could read and lists these beside it; any of
// them makes the exit code say "damaged".
#ifndef VORELIN_VIEWER_DAMAGE_H
#define VORELIN_VIEWER_DAMAGE_H

#include <string>
#include <vector>

using Damage = std::vector<std::string>;

#endif
