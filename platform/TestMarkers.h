// Marker lines on standard output that a test driving the real program waits for.
#pragma once

namespace platform {

// Prints the marker as one line on standard output and flushes it, only when the environment
// variable MENDORA_PRINT_MARKERS is "1" (read once); otherwise does nothing. Any thread.
void printTestMarker(const char* marker);

}  // namespace platform
