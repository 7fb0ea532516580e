// Numbered handles through which a tiled image can travel in a numeric action.
#include "OpenGL/Tools/ImageSplitHandles.h"

#include <cmath>
#include <map>
#include <mutex>

namespace image_split_handles {
namespace {

// The mutex guards both the map and the counter, so each handle is issued and looked up under the
// lock.
std::mutex g_mutex;
std::map<int, ImageSplit*> g_splits;
int g_last_handle = 0;

}  // namespace

int registerSplit(ImageSplit* split) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  // The pre-increment makes the first handle 1, so 0 never names an image. A handle is not reused
  // after it is unregistered.
  g_splits[++g_last_handle] = split;
  return g_last_handle;
}

void unregisterSplit(int handle) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  g_splits.erase(handle);
}

ImageSplit* findSplit(double handle) {
  // Rejects NaN, non-integers such as 3.5 and values outside the int range, so the cast below is
  // defined.
  if (!(handle >= 1 && handle <= 2147483647.0) || std::floor(handle) != handle) return nullptr;
  const std::lock_guard<std::mutex> lock(g_mutex);
  const auto found = g_splits.find(static_cast<int>(handle));
  return found != g_splits.end() ? found->second : nullptr;
}

}  // namespace image_split_handles
