#pragma once
// One complete run of the calculation engine in the current folder.
#include <istream>
#include <ostream>

namespace orvane {

// Takes the folder's run lock, prints the start lines, reads and checks the inputs, computes the field,
// then replaces "Beam_Axis.dat" and "Result.dat" together and releases the lock; prints the end lines,
// waits for one line of `in` and says goodbye. Throws FileError or std::runtime_error when another run
// holds the lock, or an input is missing, unreadable or outside the model; both outputs then keep
// their old content.
void RunEngine(std::istream& in, std::ostream& out);

}  // namespace orvane
