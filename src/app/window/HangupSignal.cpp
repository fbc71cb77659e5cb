#include "app/window/HangupSignal.hpp"

#include <csignal>

namespace rr::window {
namespace {

// raise is async-signal-safe; SDL's own handler takes it from there.
void PassOnAsTerminate(int) {
    std::raise(SIGTERM);
}

}  // namespace

void TreatHangupAsTerminate() {
#ifndef __EMSCRIPTEN__
    struct sigaction current {};
    if (::sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction hangup {};
    hangup.sa_handler = PassOnAsTerminate;
    sigemptyset(&hangup.sa_mask);
    hangup.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &hangup, nullptr);
#endif
}

}  // namespace rr::window
