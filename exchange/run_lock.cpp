#include "run_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "language.h"
#include "text_file.h"

namespace orvane {
namespace {

constexpr off_t kRunByte = 0, kInputsByte = 1;

// Open-file-description locks: held per open file, released when it is closed or the process ends,
// and testable with F_OFD_GETLK without taking them (so asking never makes a starting engine fail).
struct flock ByteLock(off_t byte) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  return lock;
}

std::string LockPath(const std::string& folder) {
  return (std::filesystem::path(folder) / kRunLockFile).string();
}

int OpenLockFile(const std::string& folder) {
  const int fd = OpenRegularFile(LockPath(folder), O_RDWR | O_CREAT, kRunLockFile);
  if (fd < 0)
    throw FileError(
        Text({"{1}: 計算中の目印（ロック）を開けません（{2}）", "{1}: cannot open the run lock ({2})"},
             {kRunLockFile, std::strerror(errno)}));
  return fd;
}

// Takes `byte` without waiting: true when taken, false when another holds it.
bool TryLock(int fd, off_t byte) {
  struct flock lock = ByteLock(byte);
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  const int error = errno;
  if (error == EAGAIN || error == EACCES) return false;
  throw FileError(
      Text({"{1}: 計算中の目印（ロック）を取れません（{2}）", "{1}: cannot take the run lock ({2})"},
           {kRunLockFile, std::strerror(error)}));
}

// True when another open file holds `byte` (our own locks are not seen).
bool HeldElsewhere(int fd, off_t byte) {
  struct flock lock = ByteLock(byte);
  return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

FileError InputsStayHeld() {
  return FileError(Text({"{1}: 別のプログラムがこのフォルダの {2} と {3} を書いている途中で、終わりません。"
                         "もう一度試してください",
                         "{1}: another program is writing {2} and {3} in this folder and has not finished; "
                         "try again"},
                        {kRunLockFile, "B_SPCTL.dat", "B2F.dat"}));
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);
}

RunLock RunLock::Acquire(const std::string& folder, std::chrono::milliseconds wait) {
  const int fd = OpenLockFile(folder);
  RunLock lock(fd);  // closes the file, and so drops what it took, when a refusal leaves here
  if (!TryLock(fd, kRunByte))
    throw FileError(Text({"{1}: このフォルダでは別の計算が実行中です。終わるまで待ってください",
                          "{1}: another calculation is running in this folder; wait until it has finished"},
                         {kRunLockFile}));
  // A writer holds the inputs only while it renames the pair into place.
  const auto giveUp = std::chrono::steady_clock::now() + wait;
  while (!TryLock(fd, kInputsByte)) {
    if (std::chrono::steady_clock::now() >= giveUp) throw InputsStayHeld();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return lock;
}

InputsLock InputsLock::Acquire(const std::string& folder, std::chrono::milliseconds wait) {
  const int fd = OpenLockFile(folder);
  InputsLock lock(fd);
  const auto giveUp = std::chrono::steady_clock::now() + wait;
  while (!TryLock(fd, kInputsByte)) {
    if (HeldElsewhere(fd, kRunByte)) throw RunInProgressError();
    if (std::chrono::steady_clock::now() >= giveUp) throw InputsStayHeld();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // An engine that has taken the run lock waits for the inputs: it reads the pair as it was before.
  if (HeldElsewhere(fd, kRunByte)) throw RunInProgressError();
  return lock;
}

bool IsRunInProgress(const std::string& folder) {
  const int fd = OpenRegularFile(LockPath(folder), O_RDONLY, kRunLockFile);
  if (fd < 0) return false;  // no engine has run here yet
  const bool held = HeldElsewhere(fd, kRunByte);
  close(fd);
  return held;
}

}  // namespace orvane
