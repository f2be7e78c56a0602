#pragma once
// One complete run of the calculation engine in the current folder.
#include <functional>
#include <istream>
#include <ostream>

namespace orvane {

// Test seams of a run.
struct RunHooks {
  std::function<void()> beforeCommit;  // called once both results are staged, before they are committed
};

// Takes the folder's run lock, prints the start lines, reads and checks the inputs, computes the field,
// checks that the three inputs still hold what it read, then replaces "Beam_Axis.dat" and "Result.dat"
// together and releases the lock; prints the end lines, waits for one line of `in` and says goodbye.
// Throws FileError or std::runtime_error when another run holds the lock, an input is missing,
// unreadable or outside the model, or an input was changed during the run; both outputs then keep
// their old content.
void RunEngine(std::istream& in, std::ostream& out, const RunHooks& hooks = {});

}  // namespace orvane
