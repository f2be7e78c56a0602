#pragma once
// Work spread over threads by whole items (grid columns), taken one after another in rising order.
#include <atomic>
#include <functional>

namespace orvane {

// Runs work(index) once for every index 0..count-1 on `threads` threads (the caller's among them).
// Each item is computed whole by one thread, so the results do not depend on the number of threads.
// No new item is started once `cancel` is true or an item has thrown; the items under way finish.
// Rethrows the exception of the lowest index that threw: the same one a single thread meets first.
// Returns false when cancelled before every item was done.
// Threads beyond the caller's are kept between calls and used by one call at a time (a call that
// finds them busy starts threads of its own).
bool ForEachItem(int count, int threads, const std::atomic<bool>* cancel,
                 const std::function<void(int)>& work);

// Starts the helper threads for calculations on `threads` threads now, so that they are running when
// the first calculation comes; they wait for it a little while without sleeping.
void StartHelperThreads(int threads);

}  // namespace orvane
