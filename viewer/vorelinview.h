// vorelinview: shows a file of the suite, read-only. The whole program
// behind main, so that tests run it in-process.
#ifndef VORELIN_VIEWER_VORELINVIEW_H
#define VORELIN_VIEWER_VORELINVIEW_H

#include <string>
#include <vector>

#include "platform/env.h"

enum ViewerExit : int {
    kViewShown = 0,
    kViewDamaged = 1,  // shown; the damage is listed
    kViewBadCommandLine = 2,
    kViewUnreadable = 3,  // cannot be read, or its kind cannot be told
    kViewUnwritten = 4,   // the status page cannot be written
};

// Every code, held against the EXIT STATUS of doc/man/vorelinview.1 by a test.
inline constexpr ViewerExit kViewerExits[] = {kViewShown, kViewDamaged, kViewBadCommandLine,
                                              kViewUnreadable, kViewUnwritten};

// The report goes to `env.console`, errors to `errors`. `args` leaves out
// the program name.
int run_vorelinview(platform::Env env, platform::Console& errors,
                    const std::vector<std::string>& args);

#endif
