// What became of a prepared photo at its destination, for the logs and the tests that drive the program.
#pragma once

#include <string>

namespace share_outcome {

// The destination of the sharing option took the photo: the marker "shared <option>".
void taken(int option);
// It did not: the marker "share refused <option>".
void refused(int option);
// The photo was gone before its destination ran (a memory warning dropped it): logged with the
// destination's name, then refused.
void nothingToShare(int option, const std::string& destination);

}  // namespace share_outcome
