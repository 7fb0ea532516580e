// Printing test markers on stdout and handing them to the observer.
#include "platform/TestMarkers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

std::mutex& markerMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<void(const std::string&)>& observer() {
  static std::function<void(const std::string&)> installed;
  return installed;
}

bool markersPrinted() {
  static const bool printed = [] {
    const char* value = std::getenv("MENDORA_PRINT_MARKERS");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return printed;
}

}  // namespace

void printTestMarker(const char* marker) {
  std::function<void(const std::string&)> tell;
  {
    std::lock_guard<std::mutex> lock(markerMutex());
    if (markersPrinted()) {
      std::fputs(marker, stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    }
    tell = observer();
  }
  // Outside the lock: the observer may print markers of its own.
  if (tell) tell(marker);
}

void setTestMarkerObserver(std::function<void(const std::string&)> installed) {
  std::lock_guard<std::mutex> lock(markerMutex());
  observer() = std::move(installed);
}

}  // namespace platform
