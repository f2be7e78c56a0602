#include "parallel_columns.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;

// After a job, helpers keep looking for the next one this long before they sleep: the emitted spectra
// are followed at once by the points, and a drag in the live window by its next field.
constexpr std::chrono::milliseconds kSpinAfterJob{5};
// Helpers started ahead of a calculation wait this long for it without sleeping.
constexpr std::chrono::milliseconds kSpinAfterStart{50};
constexpr int kMostHelpers = 63;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

// The items of one call, taken one after another in rising order by every thread that works on it.
struct Items {
  const int count;
  const std::atomic<bool>* const cancel;
  const std::function<void(int)>* const work;
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> failed{false};
  std::mutex faultMutex;
  int faultIndex;
  std::exception_ptr fault;

  Items(int n, const std::atomic<bool>* c, const std::function<void(int)>& w)
      : count(n), cancel(c), work(&w), faultIndex(n) {}

  void Work() {
    for (;;) {
      if (failed.load(std::memory_order_relaxed)) return;
      if (cancel && cancel->load(std::memory_order_relaxed)) return;
      const int index = next.fetch_add(1, std::memory_order_relaxed);
      if (index >= count) return;
      try {
        (*work)(index);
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
  }

  bool Finish() {
    if (fault) std::rethrow_exception(fault);
    return done.load() == count;
  }
};

// Helper threads kept for the life of the process, so that a calculation does not wait for threads to
// be created and for idle cores to wake. One call at a time uses them; the caller works too.
// Publishing a job bumps `word_`, which holds the job's generation and its number of threads in one
// value, so a helper decides from one load whether the job is new and whether it takes part.
class HelperPool {
 public:
  // The process's pool, made on first use and never destroyed: helpers may still be spinning at exit.
  // A forked child has none of the parent's helpers, so it forgets the parent's pool and makes its own.
  static HelperPool& Get() {
    HelperPool* pool = current_.load(std::memory_order_acquire);
    if (pool) return *pool;
    auto* made = new HelperPool;
    if (current_.compare_exchange_strong(pool, made, std::memory_order_acq_rel)) return *made;
    delete made;  // another thread made it first
    return *pool;
  }

  static void ForgetInForkedChild() { current_.store(nullptr, std::memory_order_relaxed); }

  void Start(int helpers, Clock::duration spin) {
    const std::lock_guard<std::mutex> lock(runMutex_);
    Grow(helpers);
    KeepSpinning(spin);
  }

  // Runs `items` on `threads` threads; false (nothing run) when another call is using the helpers.
  bool TryRun(Items& items, int threads) {
    std::unique_lock<std::mutex> lock(runMutex_, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    Grow(threads - 1);
    threads = std::min(threads, started_ + 1);  // fewer when the system would start no more
    items_ = &items;
    helpersOut_.store(threads - 1, std::memory_order_relaxed);
    generation_ = (generation_ + 1) & 0xFFFFFFFFu;
    word_.store(generation_ << 32 | static_cast<uint64_t>(threads), std::memory_order_release);
    word_.notify_all();
    items.Work();
    for (int out; (out = helpersOut_.load(std::memory_order_acquire)) != 0;) helpersOut_.wait(out);
    KeepSpinning(kSpinAfterJob);
    return true;
  }

 private:
  void Grow(int helpers) {
    helpers = std::min(helpers, kMostHelpers);
    while (started_ < helpers && StartHelper(started_)) ++started_;
  }

  // A helper starts on a core other than its creator's and may then move anywhere: left to itself the
  // scheduler puts a new thread beside its creator, where it waits for the creator's time slice or for
  // the next balancing of the cores (some milliseconds on a virtual machine).
  // Where the system has no choice of cores (a browser's workers), the helper simply starts.
  bool StartHelper(int index) {
    struct Start {
      HelperPool* pool;
      int index;
      uint64_t seen;
#if defined(__linux__)
      cpu_set_t cores;
#endif
    };
    auto* start = new Start{};
    start->pool = this;
    start->index = index;
    start->seen = word_.load();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
#if defined(__linux__)
    cpu_set_t others;
    if (sched_getaffinity(0, sizeof start->cores, &start->cores) == 0) {
      others = start->cores;
      const int core = sched_getcpu();
      if (core >= 0) CPU_CLR(core, &others);
      if (CPU_COUNT(&others) > 0) pthread_attr_setaffinity_np(&attributes, sizeof others, &others);
    } else {
      CPU_ZERO(&start->cores);
    }
#endif
    pthread_t thread;
    const int error = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
          std::unique_ptr<Start> start(static_cast<Start*>(argument));
#if defined(__linux__)
          if (CPU_COUNT(&start->cores) > 0)
            pthread_setaffinity_np(pthread_self(), sizeof start->cores, &start->cores);
#endif
          start->pool->Loop(start->index, start->seen);
          return nullptr;
        },
        start);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
      delete start;  // the calculations go on with the helpers there are
      return false;
    }
    pthread_detach(thread);
    return true;
  }

  void KeepSpinning(Clock::duration spin) {
    spinUntil_.store((Clock::now() + spin).time_since_epoch().count(), std::memory_order_relaxed);
  }

  void Loop(int index, uint64_t seen) {
    for (;;) {
      uint64_t word = word_.load(std::memory_order_acquire);
      while (word >> 32 == seen >> 32) {
        if (Clock::now().time_since_epoch().count() < spinUntil_.load(std::memory_order_relaxed))
          Pause();
        else
          word_.wait(word, std::memory_order_acquire);
        word = word_.load(std::memory_order_acquire);
      }
      seen = word;
      if (index >= static_cast<int>(word & 0xFFFFFFFFu) - 1) continue;  // not one of this job's threads
      items_->Work();
      if (helpersOut_.fetch_sub(1, std::memory_order_acq_rel) == 1) helpersOut_.notify_one();
    }
  }

  std::mutex runMutex_;
  int started_ = 0;  // helpers running (detached)
  uint64_t generation_ = 0;
  Items* items_ = nullptr;
  std::atomic<uint64_t> word_{0};
  std::atomic<int> helpersOut_{0};
  std::atomic<Clock::rep> spinUntil_{0};

  static std::atomic<HelperPool*> current_;
};

std::atomic<HelperPool*> HelperPool::current_{nullptr};
// Registered when the library is loaded, before any thread can be inside fork().
[[maybe_unused]] const int kForkHandler = pthread_atfork(nullptr, nullptr, &HelperPool::ForgetInForkedChild);

bool RunOnNewThreads(Items& items, int threads) {
  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(threads - 1));
  for (int n = 0; n < threads - 1; ++n) pool.emplace_back([&items] { items.Work(); });
  items.Work();
  for (std::thread& t : pool) t.join();
  return true;
}

}  // namespace

void StartHelperThreads(int threads) { HelperPool::Get().Start(threads - 1, kSpinAfterStart); }

bool ForEachItem(int count, int threads, const std::atomic<bool>* cancel,
                 const std::function<void(int)>& work) {
  Items items(count, cancel, work);
  threads = std::clamp(threads, 1, std::max(count, 1));
  if (threads == 1)
    items.Work();
  else if (threads - 1 > kMostHelpers || !HelperPool::Get().TryRun(items, threads))
    RunOnNewThreads(items, threads);  // the helpers are busy with another call (or too few)
  return items.Finish();
}

}  // namespace orvane
