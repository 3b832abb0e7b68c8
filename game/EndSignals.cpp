#include "EndSignals.h"

#include <csignal>

#include <signal.h>

namespace vantorel {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int SignalCount = sizeof Signals / sizeof Signals[0];

// The one thing a handler may touch.
volatile std::sig_atomic_t received = 0;
struct sigaction previous[SignalCount];

extern "C" void NoteEndSignal(int signal) {
  if (received == 0) {
    received = 1;
    return;
  }
  // A second signal: the end in order did not come quickly enough for the sender. The
  // default action ends the program at once, as the signal's own.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

EndSignals::EndSignals() {
  received = 0;
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  // Restarted system calls keep file writes whole. The handler stays installed for the
  // second signal, which it hands to the default action itself.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < SignalCount; ++i) sigaction(Signals[i], &action, &previous[i]);
}

EndSignals::~EndSignals() {
  for (int i = 0; i < SignalCount; ++i) sigaction(Signals[i], &previous[i], nullptr);
  // The signal ended this run only: an exit picture or a frame loop after it runs on.
  received = 0;
}

bool EndSignalReceived() { return received != 0; }

}  // namespace vantorel
