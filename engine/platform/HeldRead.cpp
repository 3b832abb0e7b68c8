#include "platform/HeldRead.h"

#include <system_error>
#include <utility>

namespace kwz::platform {

HeldRead::HeldRead(std::function<int()> read) : read_(std::move(read)) {}

HeldRead::~HeldRead() {
  End();
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    readersTurn_ = true;
  }
  readerWakes_.notify_one();
  thread_.join();
}

HeldRead::Ran HeldRead::Run(int& result) {
  if (!thread_.joinable()) {
    // Made only once a read needs it: an input read without a bound never has one. Run
    // through a lambda: a thread's state named by a pointer to this class's member would
    // be a std template the library exports (std's keep their visibility).
    try {
      thread_ = std::thread([this] { Serve(); });
    } catch (const std::system_error&) {
      return Ran::NoThread;
    }
  }
  std::unique_lock lock(mutex_);
  readersTurn_ = true;
  // Woken after the lock is let go, the thread does not wait for it again at once.
  lock.unlock();
  readerWakes_.notify_one();
  lock.lock();
  callerWakes_.wait(lock, [this] { return !readersTurn_; });
  holding_ = parked_;
  if (holding_) return Ran::Held;
  result = result_;
  return Ran::Done;
}

void HeldRead::End() {
  if (!holding_) return;
  std::unique_lock lock(mutex_);
  ending_ = true;
  readersTurn_ = true;
  readerWakes_.notify_one();
  // Every wait of the read returns at once now: it runs to its end within what it holds.
  callerWakes_.wait(lock, [this] { return !readersTurn_; });
  ending_ = false;
  holding_ = false;
}

bool HeldRead::WaitForMore() {
  if (std::this_thread::get_id() != thread_.get_id()) return false;
  std::unique_lock lock(mutex_);
  if (ending_) return false;
  parked_ = true;
  readersTurn_ = false;
  lock.unlock();
  callerWakes_.notify_one();
  lock.lock();
  readerWakes_.wait(lock, [this] { return readersTurn_; });
  parked_ = false;
  return !ending_;
}

void HeldRead::Serve() {
  std::unique_lock lock(mutex_);
  while (true) {
    readerWakes_.wait(lock, [this] { return readersTurn_; });
    if (quit_) return;
    lock.unlock();
    const int result = read_();
    lock.lock();
    result_ = result;
    readersTurn_ = false;
    lock.unlock();
    callerWakes_.notify_one();
    lock.lock();
  }
}

}  // namespace kwz::platform
