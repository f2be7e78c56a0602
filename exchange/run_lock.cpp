#include "run_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "file_error.h"
#include "language.h"

namespace orvane {
namespace {

// Open-file-description locks: held per open file, released when it is closed or the process ends,
// and testable with F_OFD_GETLK without taking them (so asking never makes a starting engine fail).
struct flock WholeFileWriteLock() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return lock;
}

std::string LockPath(const std::string& folder) {
  return (std::filesystem::path(folder) / kRunLockFile).string();
}

}  // namespace

RunLock RunLock::Acquire(const std::string& folder) {
  const int fd = open(LockPath(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    throw FileError(Text({"{1}: 計算中の目印（ロック）を開けません（{2}）", "{1}: cannot open the run lock ({2})"},
                         {kRunLockFile, std::strerror(errno)}));
  struct flock lock = WholeFileWriteLock();
  if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    const int error = errno;
    close(fd);
    if (error == EAGAIN || error == EACCES)
      throw FileError(Text({"{1}: このフォルダでは別の計算が実行中です。終わるまで待ってください",
                            "{1}: another calculation is running in this folder; wait until it has finished"},
                           {kRunLockFile}));
    throw FileError(Text({"{1}: 計算中の目印（ロック）を取れません（{2}）", "{1}: cannot take the run lock ({2})"},
                         {kRunLockFile, std::strerror(error)}));
  }
  return RunLock(fd);
}

RunLock::~RunLock() {
  if (fd_ >= 0) close(fd_);
}

bool IsRunInProgress(const std::string& folder) {
  const int fd = open(LockPath(folder).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;  // no engine has run here yet
  struct flock lock = WholeFileWriteLock();
  const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  close(fd);
  return held;
}

}  // namespace orvane
