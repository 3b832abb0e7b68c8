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

extern "C" void NoteEndSignal(int) { received = 1; }

}  // namespace

EndSignals::EndSignals() {
  received = 0;
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  // Restarted system calls keep file writes whole; the handler falls back to the default
  // after the first signal, so a second one ends the program.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int i = 0; i < SignalCount; ++i) sigaction(Signals[i], &action, &previous[i]);
}

EndSignals::~EndSignals() {
  for (int i = 0; i < SignalCount; ++i) sigaction(Signals[i], &previous[i], nullptr);
  // The signal ended this run only: an exit picture or a frame loop after it runs on.
  received = 0;
}

bool EndSignalReceived() { return received != 0; }

}  // namespace vantorel
