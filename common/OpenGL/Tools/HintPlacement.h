// The geometry the magnifier placement uses to move along the circle of its offset.
#pragma once

namespace hint_placement {

// How far from the finger, across, a point of the circle of squared radius radiusSquared lies at
// the (truncated) distance along: the integral part of sqrt(radius² − distance²). A distance beyond
// the radius has no point on the circle and gives 0, so no NaN reaches an integer.
int circleOffset(double radiusSquared, double distance);

}  // namespace hint_placement
