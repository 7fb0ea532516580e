// Brush circles traced with kept angle offsets match a trace that computes every angle on the way.
#include "OpenGL/ToolsUtil/SelectionCircleTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// The boundary trace with its trigonometry done at each step.
SelectionCircleTrace::Extents directTrace(vect2<int> centre, int radius) {
  SelectionCircleTrace::Extents extents;
  extents.top = centre.y - radius;
  extents.rowMin.assign(2 * static_cast<size_t>(radius) + 1, INT_MAX);
  extents.rowMax.assign(extents.rowMin.size(), INT_MIN);
  const float cx = static_cast<float>(centre.x);
  const float cy = static_cast<float>(centre.y);
  const float r = static_cast<float>(radius);
  const float step = atan2f(1.0f, r) / 3.0f;
  const vect2<int> start{centre.x - radius, centre.y};
  vect2<int> current = start;
  float angle = 3.1415927f;
  do {
    const size_t index = static_cast<size_t>(current.y - extents.top);
    extents.rowMin[index] = std::min(extents.rowMin[index], current.x);
    extents.rowMax[index] = std::max(extents.rowMax[index], current.x);
    vect2<int> next = current;
    while (next.x == current.x && next.y == current.y) {
      angle += step;
      next = {static_cast<int>(std::floor(cx + r * cosf(angle) + 0.5f)),
              static_cast<int>(std::floor(cy + r * sinf(angle) + 0.5f))};
    }
    current = next;
  } while (current.x != start.x || current.y != start.y);
  return extents;
}

// One tracer for every circle, in an order that switches radius and repeats centres, as strokes do.
TEST(SelectionCircleTrace, EveryCircleMatchesTheDirectTraceToThePixel) {
  struct Circle {
    vect2<int> centre;
    int radius;
  };
  const Circle circles[] = {{{0, 0}, 1},         {{10, 10}, 2},         {{10, 10}, 2},       {{-5, 7}, 5},
                            {{1000, 2000}, 37},  {{1003, 1995}, 37},    {{1000, 2000}, 37},  {{31999, 23999}, 1200},
                            {{16000, 12}, 1200}, {{31999, 23999}, 1200}, {{123457, 98765}, 150}, {{7, 3}, 4}};
  SelectionCircleTrace tracer;
  for (const Circle& c : circles) {
    const SelectionCircleTrace::Extents expected = directTrace(c.centre, c.radius);
    const SelectionCircleTrace::Extents& traced = tracer.trace(c.centre, c.radius);
    EXPECT_EQ(traced.top, expected.top);
    EXPECT_EQ(traced.rowMin, expected.rowMin) << c.centre.x << "," << c.centre.y << " radius " << c.radius;
    EXPECT_EQ(traced.rowMax, expected.rowMax) << c.centre.x << "," << c.centre.y << " radius " << c.radius;
  }
}

// Float rounding of the centre plus offset moves pixels whose offset lies near a pixel boundary, and
// more of them the larger the centre: centres of every magnitude, negative ones and ones past the
// range where relative shapes are used, each radius several times so that shapes are reused.
TEST(SelectionCircleTrace, CentresOfEveryMagnitudeMatchTheDirectTrace) {
  const int radii[] = {3, 8, 37, 150, 1200};
  const vect2<int> centres[] = {{0, 0},          {-1, -1},        {513, 257},        {4097, -4095},     {16383, 16385},
                                {32767, 24001},  {-65535, 65537}, {131071, 1},       {1048575, -1048575},
                                {2097153, 4000}, {-3000001, 5}};
  SelectionCircleTrace tracer;
  for (int radius : radii) {
    for (const vect2<int>& centre : centres) {
      const SelectionCircleTrace::Extents expected = directTrace(centre, radius);
      const SelectionCircleTrace::Extents& traced = tracer.trace(centre, radius);
      EXPECT_EQ(traced.top, expected.top);
      EXPECT_EQ(traced.rowMin, expected.rowMin) << centre.x << "," << centre.y << " radius " << radius;
      EXPECT_EQ(traced.rowMax, expected.rowMax) << centre.x << "," << centre.y << " radius " << radius;
    }
  }
}

TEST(SelectionCircleTrace, TheLastTwoCirclesStayValidTogether) {
  SelectionCircleTrace tracer;
  const SelectionCircleTrace::Extents& first = tracer.trace({100, 100}, 20);
  const SelectionCircleTrace::Extents& second = tracer.trace({130, 90}, 20);
  EXPECT_EQ(first.rowMin, directTrace({100, 100}, 20).rowMin);
  EXPECT_EQ(second.rowMin, directTrace({130, 90}, 20).rowMin);
  // The segment after: its start is the previous end, its end a new circle.
  const SelectionCircleTrace::Extents& again = tracer.trace({130, 90}, 20);
  const SelectionCircleTrace::Extents& next = tracer.trace({150, 95}, 20);
  EXPECT_EQ(&again, &second);
  EXPECT_EQ(again.rowMax, directTrace({130, 90}, 20).rowMax);
  EXPECT_EQ(next.rowMax, directTrace({150, 95}, 20).rowMax);
}

}  // namespace
