#pragma once
// Inside the platform layer only: a read of a demuxer's (FFmpeg's av_read_frame) run on a
// thread of its own, so that where the bytes it may read run out it waits there, in the
// middle of whatever the demuxer was reading, until more are allowed. FFmpeg's demuxers
// take an end met inside a read for the file's end (Matroska's reads no more) or drop
// what it cut (the program stream reader, the rest of the packet), and nothing short of
// the read itself, held where it stood, goes on from there exactly.
//
// The caller waits while the read runs, and the read waits while the caller runs: the two
// never run at once, and each finds what the other left as it was left.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kwz::platform {

class HeldRead {
 public:
  // `read` is the read, run on the thread; its result is handed back.
  explicit HeldRead(std::function<int()> read);
  // Ends a read held (End) and joins the thread: on any thread, not only the caller's.
  ~HeldRead();
  HeldRead(const HeldRead&) = delete;
  HeldRead& operator=(const HeldRead&) = delete;

  enum class Ran {
    Done,      // the read returned: its result is given
    Held,      // it waits at its bound: Run resumes it
    NoThread,  // the thread could not be made: nothing ran
  };
  // Starts the read on the thread, made at the first call, or resumes the one held, and
  // returns once it returns or waits at its bound.
  Ran Run(int& result);
  // True while a read waits at its bound.
  bool Holding() const { return holding_; }
  // Ends a read held: from then on it waits no more, and meets the end where it stands;
  // returns once it has returned. What it leaves (the demuxer at an end it took for the
  // file's) is for the caller to reset: a seek does.
  void End();

  // Called inside the read, at its bound: waits until Run resumes it (true) or End ends
  // it (false). False at once on any thread but this one's: a read the caller makes on
  // its own thread meets the end there.
  bool WaitForMore();

 private:
  // The thread's loop: a read each time the turn is its.
  void Serve();

  std::function<int()> read_;
  std::mutex mutex_;
  std::condition_variable readerWakes_, callerWakes_;
  // Under the mutex: whose turn it is (the other waits), whether the read waits at its
  // bound, whether it is being ended, whether the thread is to end, the last result.
  bool readersTurn_ = false;
  bool parked_ = false;
  bool ending_ = false;
  bool quit_ = false;
  int result_ = 0;
  // The caller's own.
  bool holding_ = false;
  std::thread thread_;
};

}  // namespace kwz::platform
