/*
 * Checks the two folder locks. RunLock is held by a calculation from Acquire until it is
 * destroyed, and InputsLock by a program writing the inputs. A run refuses a second run, a writer
 * refuses a second writer, and each refuses the other, with waits given as timeouts.
 * IsRunInProgress reports a run without taking a lock, and each test works in its own new
 * temporary folder.
 */
#include "run_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "file_error.h"

namespace orvane {
namespace {

class RunLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-run-lock-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates a new, unique folder; TearDown removes it with
    // all its contents.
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
      // The refusal happens within the same process, so a second Acquire is excluded even without
      // another program.
      RunLock::Acquire(folder_);
      FAIL() << "a second run took the lock";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("another calculation is running"), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(IsRunInProgress(folder_));
  EXPECT_NO_THROW(RunLock::Acquire(folder_)) << "a released lock is free for the next run";
}

// The inputs lock: a writer of the inputs is refused with the calculation button's message while a run
// holds its lock, a run waits for a writer that is putting its pair in place, and two writers take turns.
TEST_F(RunLockTest, WritersOfTheInputsAndTheRunExcludeEachOther) {
  using std::chrono::milliseconds;
  {
    std::optional<RunLock> run(RunLock::Acquire(folder_));
    try {
      // With a 50 ms wait the writer gives up and throws the exact text the calculation button
      // shows.
      InputsLock::Acquire(folder_, milliseconds(50));
      FAIL() << "a writer took the inputs of a running calculation";
    } catch (const RunInProgressError& e) {
      EXPECT_EQ(e.what(), Text(kRunningMessage));
    }
  }
  {
    std::optional<InputsLock> writer(InputsLock::Acquire(folder_));
    EXPECT_FALSE(IsRunInProgress(folder_)) << "a writer is not a calculation";
    try {
      RunLock::Acquire(folder_, milliseconds(50));
      FAIL() << "a run started while a writer held the inputs";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("another program is writing B_SPCTL.dat and B2F.dat"),
                std::string::npos)
          << e.what();
    }
    EXPECT_FALSE(IsRunInProgress(folder_)) << "a refused run leaves no lock behind";
    try {
      InputsLock::Acquire(folder_, milliseconds(50));
      FAIL() << "two writers held the inputs at once";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("another program is writing"), std::string::npos) << e.what();
    }
    // Released soon: a run and a second writer wait for it.
    std::thread release([&] {
      std::this_thread::sleep_for(milliseconds(100));
      writer.reset();
    });
    const auto start = std::chrono::steady_clock::now();
    // Acquire with no wait given must block until the writer is released about 100 ms later; the
    // 90 ms check allows for timer slack.
    std::optional<RunLock> run(RunLock::Acquire(folder_));
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(90));
    // The thread is joined before the scope ends, since it refers to writer, a local of this
    // scope.
    release.join();
    EXPECT_TRUE(IsRunInProgress(folder_));
  }
  {
    std::optional<InputsLock> first(InputsLock::Acquire(folder_));
    std::thread release([&] {
      std::this_thread::sleep_for(milliseconds(100));
      first.reset();
    });
    EXPECT_NO_THROW(InputsLock::Acquire(folder_));
    release.join();
  }
}

TEST_F(RunLockTest, AFolderThatCannotHoldTheLockIsReported) {
  // A folder that does not exist gives a FileError from either lock, while asking about it just
  // answers no.
  EXPECT_THROW(RunLock::Acquire(folder_ + "/missing"), FileError);
  EXPECT_THROW(InputsLock::Acquire(folder_ + "/missing"), FileError);
  EXPECT_FALSE(IsRunInProgress(folder_ + "/missing"));
}

}  // namespace
}  // namespace orvane
