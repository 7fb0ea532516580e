// The process-wide list that ties each platform touch object to the id the editing view gave it.
#pragma once

#include <vector>

// One tracked finger: the view's id for it and its last position in view points (truncated).
struct TouchRecord {
  int id;
  int x;
  int y;
  // Identifies the finger; compared only, never owned.
  const void* touch;
};

// The tracked touches in the order of adding. Used on the main thread only, where touch events
// arrive; the application walks it to cancel every open touch when it stops being active.
extern std::vector<TouchRecord> touches;

extern "C" {
// Appends a copy of record; returns record.
const TouchRecord* AddTouch(const TouchRecord* record);
// Removes the first record with id; nothing happens when there is none.
void RemoveTouch(int id);
// The first record of touch, or null. The pointer stays valid until the next AddTouch or
// RemoveTouch; callers update the position through it.
TouchRecord* FindTouch(const void* touch);
}
