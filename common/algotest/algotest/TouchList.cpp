// The touch list and its three C functions.
#include "algotest/algotest/TouchList.h"

#include <algorithm>

std::vector<TouchRecord> touches;

const TouchRecord* AddTouch(const TouchRecord* record) {
  // The list keeps its own copy; the caller still owns the record it passed and gets that same
  // pointer back.
  touches.push_back(*record);
  return record;
}

void RemoveTouch(int id) {
  const auto found = std::find_if(touches.begin(), touches.end(), [id](const TouchRecord& r) { return r.id == id; });
  // Erasing shifts the later records down, so pointers FindTouch gave out for them stop pointing
  // at the same touch.
  if (found != touches.end()) touches.erase(found);
}

TouchRecord* FindTouch(const void* touch) {
  const auto found =
      std::find_if(touches.begin(), touches.end(), [touch](const TouchRecord& r) { return r.touch == touch; });
  // The result points into the vector's storage, which a later push_back may reallocate.
  return found == touches.end() ? nullptr : &*found;
}
