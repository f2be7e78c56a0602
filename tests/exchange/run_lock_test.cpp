#include "run_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "file_error.h"

namespace orvane {
namespace {

class RunLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-run-lock-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string folder_;
};

TEST_F(RunLockTest, HeldFromAcquireUntilReleasedAndASecondRunIsRefused) {
  EXPECT_FALSE(IsRunInProgress(folder_)) << "no engine has run here yet";
  {
    std::optional<RunLock> lock(RunLock::Acquire(folder_));
    EXPECT_TRUE(IsRunInProgress(folder_));
    EXPECT_TRUE(IsRunInProgress(folder_)) << "asking must not take the lock";
    try {
      RunLock::Acquire(folder_);
      FAIL() << "a second run took the lock";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("another calculation is running"), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(IsRunInProgress(folder_));
  EXPECT_NO_THROW(RunLock::Acquire(folder_)) << "a released lock is free for the next run";
}

TEST_F(RunLockTest, AFolderThatCannotHoldTheLockIsReported) {
  EXPECT_THROW(RunLock::Acquire(folder_ + "/missing"), FileError);
  EXPECT_FALSE(IsRunInProgress(folder_ + "/missing"));
}

}  // namespace
}  // namespace orvane
