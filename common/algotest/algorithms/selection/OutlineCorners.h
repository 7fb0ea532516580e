// The staircase corners of a traced outline, shared by the corner smoothing of the selection code.
#pragma once

#include <functional>
#include <vector>

#include "algotest/algorithms/selection/EdgePoint.h"

namespace image_algorithm {

// Walks an outline keeping its first point and then every turning point: a point whose successor
// differs in both x and y from the reference point (the first point at the start, afterwards the
// point that followed the latest turning point). Whenever a turning point arrives while three
// points are held, visit(first, corner, last) is called with them and the oldest is dropped, so
// the last three kept points are never visited. The held points are copies: a visitor may move
// them (later visits see the moved points) without changing the outline.
void forEachOutlineCorner(const std::vector<EdgePoint>& outline,
                          const std::function<void(EdgePoint& first, EdgePoint& corner, EdgePoint& last)>& visit);

// Makes corner an axis-aligned corner between its neighbours: the first rule that applies of
// "shares x with first: take last's y", "shares y with first: take last's x", "shares x with
// last: take first's y", "shares y with last: take first's x".
void snapToAxisCorner(const EdgePoint& first, EdgePoint& corner, const EdgePoint& last);

}  // namespace image_algorithm
