#pragma once
// The working folder's locks, kernel locks on two bytes of "Orvane-Calc.lock". The kernel drops them when
// the process ends, however it ends, so a killed program never leaves the folder locked.
// - Byte 0, the run: held by the engine from its start until both results are written. The front end
//   only asks whether it is held; asking never takes it.
// - Byte 1, the inputs: held by the engine for as long as its run, and by a writer of "B_SPCTL.dat" and
//   "B2F.dat" while it puts the pair in place, so the engine always reads a pair from one writer and no
//   writer changes the inputs of a running calculation.
#include <chrono>
#include <string>

#include "file_error.h"
#include "language.h"

namespace orvane {

inline constexpr const char* kRunLockFile = "Orvane-Calc.lock";

// What the calculation button and the writers of the inputs say while a calculation runs.
inline constexpr Bilingual kRunningMessage{
    "このフォルダでは Orvane-Calc がまだ計算中です。コンソールに「計算が終了しました」と出るまで待ってから、"
    "次の計算を始めてください。",
    "Orvane-Calc is still calculating in this folder. Wait until its console says \"The calculation has "
    "finished\" "
    "before you start another calculation."};

// Refused because a calculation holds the run lock; what() is kRunningMessage.
class RunInProgressError : public FileError {
 public:
  RunInProgressError() : FileError(std::string(Text(kRunningMessage))) {}
};

// How long a program waits for another's short hold of the inputs before it gives up.
inline constexpr std::chrono::milliseconds kInputsLockWait{5000};

class FolderLock {
 public:
  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  ~FolderLock();

 protected:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

class RunLock : public FolderLock {
 public:
  // Takes the run lock in `folder`, then the inputs lock (waiting up to `wait` for a writer that is
  // putting the inputs in place). Throws FileError when another run holds the run lock, when the
  // inputs stay held, or when the lock file cannot be opened.
  static RunLock Acquire(const std::string& folder = ".", std::chrono::milliseconds wait = kInputsLockWait);

 private:
  using FolderLock::FolderLock;
};

class InputsLock : public FolderLock {
 public:
  // Takes the inputs lock in `folder` for a writer of the inputs, waiting up to `wait` while another
  // writer holds it. Throws RunInProgressError while a calculation holds the run lock (or starts while
  // waiting), FileError when another writer does not let go in time or the lock file cannot be opened.
  static InputsLock Acquire(const std::string& folder = ".",
                            std::chrono::milliseconds wait = kInputsLockWait);

 private:
  using FolderLock::FolderLock;
};

// True while a calculation holds the run lock in `folder`. Throws FileError when the lock file is there
// but is not a regular file (a FIFO, a folder, a device).
bool IsRunInProgress(const std::string& folder = ".");

}  // namespace orvane
