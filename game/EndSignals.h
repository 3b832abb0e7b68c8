#pragma once
// SIGTERM, SIGINT and SIGHUP end the game in order: their handler only notes the signal,
// and start-up between its steps, the frame loop, the minimised wait and the exit picture
// stop when they see it. The handlers are installed before the engine starts (which sets
// no signal handlers of its own). A second signal of any of them ends the program at
// once, for a shutdown that does not finish.
namespace vantorel {

class EndSignals {
 public:
  // Installs the handlers and forgets any signal of an earlier run.
  EndSignals();
  // Puts back the handlers found and forgets the signal.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;
};

// True once an ending signal arrived while EndSignals is installed.
bool EndSignalReceived();

}  // namespace vantorel
