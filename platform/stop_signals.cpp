#include "platform/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace platform {

namespace {

volatile sig_atomic_t requested = 0;

extern "C" void note_stop(int signal_number) {
    requested = signal_number;
}

}  // namespace

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = note_stop;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a read or a wait for EXEC's program goes on, and the
    // request is looked at between steps.
    action.sa_flags = SA_RESTART;
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal_number, &action, nullptr);
}

int stop_signal() {
    return requested;
}

void clear_stop_request() {
    requested = 0;
}

}  // namespace platform
