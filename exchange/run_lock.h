#pragma once
// The engine's run lock: an exclusive kernel lock on "Orvane-Calc.lock" in the working folder, held
// while a calculation runs. The kernel drops it when the process ends, however it ends, so a killed run
// never leaves the folder locked. The front end only asks whether it is held; asking never takes it.
#include <string>

namespace orvane {

inline constexpr const char* kRunLockFile = "Orvane-Calc.lock";

class RunLock {
 public:
  // Takes the lock in `folder`. Throws FileError when another run holds it or the lock file cannot
  // be opened.
  static RunLock Acquire(const std::string& folder = ".");

  RunLock(RunLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  RunLock& operator=(RunLock&&) = delete;
  RunLock(const RunLock&) = delete;
  ~RunLock();

 private:
  explicit RunLock(int fd) : fd_(fd) {}
  int fd_;
};

// True while a calculation holds the run lock in `folder`.
bool IsRunInProgress(const std::string& folder = ".");

}  // namespace orvane
