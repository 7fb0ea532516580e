// One cell of the patch grid: its target position and the source patch assigned to it.
#pragma once

#include <climits>
#include <cstdint>

#include "algotest/algorithms/retouch/TPatch.h"

namespace retouch {

// Energy of a cell without an assignment.
constexpr int32_t KNoEnergy = INT32_MAX;
// Energy and priority of known cells, which are never processed.
constexpr int32_t KKnownEnergy = 255;
constexpr unsigned char KKnownPriority = 255;

template <class T>
struct TPatchRecord {
  // The assigned source (with its colour offset for coloured patches); position -1 when none.
  T patch{};
  // The fractional source of a split-line assignment; (0, 0) otherwise.
  float source_x = 0;
  float source_y = 0;
  // Where the patch is drawn: the cell's own position.
  float target_x = 0;
  float target_y = 0;
  int32_t energy = KNoEnergy;
  // The cell's 7x7 target patch contains a pixel to fill.
  bool needs_fill = false;
  // Set for cells to fill and whenever a side neighbour's assignment improves; never cleared.
  bool recheck = false;
  // The next pass must process the cell and, when nothing improves it, clear it and its neighbours.
  bool reset = false;
  // The neighbour cell whose assignment was last propagated into this one.
  image::TPatch from_cell;
  int32_t x = 0;
  int32_t y = 0;
  // 255 for known cells; the onion-peel level (0 to 254) for cells to fill.
  unsigned char priority = 0;
};

}  // namespace retouch
