// The field calculation spread over threads: the same bits whatever the number of threads, the same
// refusal as on one thread, and a stop between columns when cancelled.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "field_calculation.h"
#include "field_fixture.h"
#include "field_kernels.h"
#include "field_result.h"
#include "parallel_columns.h"

namespace orvane {
namespace {

bool SameResults(const FieldResult& a, const FieldResult& b) {
  return std::memcmp(a.reference, b.reference, sizeof a.reference) == 0 &&
         std::memcmp(a.grid, b.grid, sizeof a.grid) == 0;
}

std::string RefusalWith(int threads, const AttenuationTable& table, const RunParameters& p,
                        const test::Axis& axis, float axisHvlCm) {
  auto result = std::make_unique<FieldResult>();
  try {
    FieldRunControl control;
    control.threads = threads;
    ComputeFieldWith(kernels::BestKernels(), table, p, axis.spectrum, axisHvlCm, *result, control);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "not refused";
}

TEST(FieldThreads, EveryThreadCountGivesTheSameBits) {
  const AttenuationTable table = test::CommittedTable();
  const RunParameters conditions[] = {test::Conditions(148, 10, 0.25f, 0.1f, 0.02f),
                                      test::Conditions(100, 16, 0.25f, 0.1f, 0)};
  for (const RunParameters& p : conditions) {
    SCOPED_TRACE(p.tubeVoltage);
    const test::Axis axis = test::AxisFromEngineModel(table, p);
    auto single = std::make_unique<FieldResult>();
    FieldRunControl one;
    one.threads = 1;
    ASSERT_TRUE(ComputeFieldWith(kernels::BestKernels(), table, p, axis.spectrum, axis.hvlCm, *single, one));
    for (int threads : {2, 3, 8, 0}) {
      SCOPED_TRACE(threads);
      auto several = std::make_unique<FieldResult>();
      FieldRunControl control;
      control.threads = threads;
      ASSERT_TRUE(
          ComputeFieldWith(kernels::BestKernels(), table, p, axis.spectrum, axis.hvlCm, *several, control));
      EXPECT_TRUE(SameResults(*single, *several));
      EXPECT_EQ(FormatFieldResult(*single), FormatFieldResult(*several));
    }
  }
}

// Aluminium that does not attenuate above 10 keV: no point has a half-value layer; several threads
// name the same first cell as one thread.
TEST(FieldThreads, RefusalNamesTheCellOneThreadMeetsFirst) {
  AttenuationTable table = test::CommittedTable();
  for (int i = 21; i <= kBins; ++i) table.muAl[i] = 0.0f;
  const RunParameters p = test::Conditions(60, 16, 0.25f, 0.1f, 0);
  const test::Axis axis = test::AxisFromEngineModel(table, p);
  const std::string single = RefusalWith(1, table, p, axis, 0.3f);
  EXPECT_NE(single.find("grid cell"), std::string::npos) << single;
  for (int threads : {2, 4, 7}) EXPECT_EQ(RefusalWith(threads, table, p, axis, 0.3f), single) << threads;
}

TEST(FieldThreads, CancelledCalculationStopsAndSaysSo) {
  const AttenuationTable table = test::CommittedTable();
  const RunParameters p = test::Conditions(100, 16, 0.25f, 0.1f, 0);
  const test::Axis axis = test::AxisFromEngineModel(table, p);
  auto result = std::make_unique<FieldResult>();
  std::atomic<bool> cancel{true};
  FieldRunControl control;
  control.cancel = &cancel;
  EXPECT_FALSE(
      ComputeFieldWith(kernels::BestKernels(), table, p, axis.spectrum, axis.hvlCm, *result, control));
  cancel = false;
  EXPECT_TRUE(
      ComputeFieldWith(kernels::BestKernels(), table, p, axis.spectrum, axis.hvlCm, *result, control));
}

TEST(ForEachItem, RunsEveryItemOnceAndRethrowsTheLowestFault) {
  for (int threads : {1, 2, 5}) {
    SCOPED_TRACE(threads);
    std::vector<std::atomic<int>> runs(40);
    EXPECT_TRUE(ForEachItem(40, threads, nullptr, [&](int i) { ++runs[i]; }));
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
    try {
      ForEachItem(40, threads, nullptr, [](int i) {
        if (i == 9 || i == 13 || i == 30) throw std::runtime_error(std::to_string(i));
      });
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "9");
    }
  }
  std::atomic<bool> cancel{false};
  std::atomic<int> done{0};
  EXPECT_FALSE(ForEachItem(40, 2, &cancel, [&](int i) {
    if (i == 5) cancel = true;
    ++done;
  }));
  EXPECT_LT(done.load(), 40);
}

// The helper threads serve one call at a time: callers on other threads, and a call made from inside
// an item, run on threads of their own meanwhile. Every call still runs each of its items once.
TEST(ForEachItem, CallsFromSeveralThreadsAtOnceEachRunEveryItem) {
  auto calls = [](int threads, int& wrong) {
    for (int call = 0; call < 200; ++call) {
      std::vector<std::atomic<int>> runs(24);
      ForEachItem(24, threads, nullptr, [&](int i) {
        ++runs[i];
        if (i == 3 && call % 50 == 0) ForEachItem(4, 2, nullptr, [](int) {});
      });
      for (const auto& r : runs) wrong += r.load() != 1;
    }
  };
  int wrong[3] = {0, 0, 0};
  std::thread first(calls, 2, std::ref(wrong[0])), second(calls, 3, std::ref(wrong[1]));
  calls(4, wrong[2]);
  first.join();
  second.join();
  EXPECT_EQ(wrong[0] + wrong[1] + wrong[2], 0);
}

// A child forked after the helpers have started has none of them: its calls start helpers of its own.
TEST(ForEachItem, ForkedChildRunsEveryItem) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer does not support threads started after a fork";
#else
  ASSERT_TRUE(ForEachItem(40, 3, nullptr, [](int) {}));
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(30);  // a child left waiting for helpers it does not have ends here
    std::vector<std::atomic<int>> runs(40);
    const bool done = ForEachItem(40, 3, nullptr, [&](int i) { ++runs[i]; });
    int once = 0;
    for (const auto& r : runs) once += r.load() == 1;
    _exit(done && once == 40 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

}  // namespace
}  // namespace orvane
