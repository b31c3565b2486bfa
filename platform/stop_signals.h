// Ctrl-C, kill and a closed terminal (SIGINT, SIGTERM, SIGHUP) ask a
// program to stop. The request is only noted; the program ends where its
// work is whole, removing its busy flag, instead of dying in mid-step.
#ifndef VORELIN_PLATFORM_STOP_SIGNALS_H
#define VORELIN_PLATFORM_STOP_SIGNALS_H

namespace platform {

void catch_stop_signals();

// The signal that asked to stop; 0 while none did.
int stop_signal();

// Forgets a request (tests).
void clear_stop_request();

}  // namespace platform

#endif
