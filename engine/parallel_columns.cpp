#include "parallel_columns.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {

bool ForEachItem(int count, int threads, const std::atomic<bool>* cancel,
                 const std::function<void(int)>& work) {
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> failed{false};
  std::mutex faultMutex;
  int faultIndex = count;
  std::exception_ptr fault;

  auto worker = [&] {
    for (;;) {
      if (failed.load(std::memory_order_relaxed)) return;
      if (cancel && cancel->load(std::memory_order_relaxed)) return;
      const int index = next.fetch_add(1, std::memory_order_relaxed);
      if (index >= count) return;
      try {
        work(index);
        done.fetch_add(1, std::memory_order_relaxed);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(faultMutex);
        if (index < faultIndex) {
          faultIndex = index;
          fault = std::current_exception();
        }
        failed.store(true, std::memory_order_relaxed);
        return;
      }
    }
  };

  const int helpers = std::clamp(threads, 1, std::max(count, 1)) - 1;
  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(helpers));
  for (int n = 0; n < helpers; ++n) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();

  if (fault) std::rethrow_exception(fault);
  return done.load() == count;
}

}  // namespace orvane
