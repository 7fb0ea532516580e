// Markers the program prints for the tests that drive it from another process: one line each on stdout.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Writes the marker as one line on stdout and flushes it, only when the environment variable
// MENDORA_PRINT_MARKERS is "1" (read once). Every marker also goes to the observer, printed or
// not. Any thread; lines from different threads never interleave.
void printTestMarker(const char* marker);

// Receives every marker, on the thread that printed it; null removes it. The program's scripted
// driver waits on markers through it.
void setTestMarkerObserver(std::function<void(const std::string&)> observer);

}  // namespace platform
