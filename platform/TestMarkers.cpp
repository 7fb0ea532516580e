// Marker lines for tests that run the real program in a child process.
#include "platform/TestMarkers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

bool markersWanted() {
  static const bool wanted = [] {
    const char* value = std::getenv("MENDORA_PRINT_MARKERS");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return wanted;
}

}  // namespace

void printTestMarker(const char* marker) {
  if (!markersWanted()) return;
  // One whole line per marker even when two threads print at once.
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  std::fputs(marker, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace platform
