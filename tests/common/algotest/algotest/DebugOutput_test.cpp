// Recording, shifting and copying of debug overlays.
#include "algotest/algotest/DebugOutput.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "DebugOutputTestApi.h"

namespace algotest {
namespace {

using Shape = DebugOutput::Shape;

// Compares kind, label and every coordinate and size of a recorded shape, but not its colour. The
// label is streamed with each failure so a mismatch names its shape.
void expectShape(const Shape& shape, int kind, vect2<float> p1, vect2<float> p2, float size, const char* label) {
  EXPECT_EQ(shape.kind, kind) << label;
  EXPECT_EQ(shape.label, label);
  EXPECT_EQ(shape.p1.x, p1.x) << label;
  EXPECT_EQ(shape.p1.y, p1.y) << label;
  EXPECT_EQ(shape.p2.x, p2.x) << label;
  EXPECT_EQ(shape.p2.y, p2.y) << label;
  EXPECT_EQ(shape.size, size) << label;
}

// The shift {10,20} is added to every stored coordinate, so point (1,2) becomes (11,22). Points
// and circles keep their centre in both p1 and p2 and their size in size. Rects, lines and arrows
// store size 0.
TEST(DebugOutput, AddsShiftedShapesOfEveryKind) {
  DebugOutput output;
  output.setShift({10, 20});
  output.addPoint({1, 2}, 0xFF0000, "point", 3);
  output.addCircle({4, 5}, 0x00FF00, "circle", 6);
  output.addRect({0, 0}, {7, 8}, 0x0000FF, "rect");
  output.addLine({1, 1}, {2, 2}, 1, "line");
  output.addArrow({3, 3}, {4, 4}, 2, "arrow");
  const std::vector<Shape> shapes = DebugOutputTestApi::shapes(output);
  ASSERT_EQ(shapes.size(), 5u);
  expectShape(shapes[0], DebugOutput::KPoint, {11, 22}, {11, 22}, 3, "point");
  expectShape(shapes[1], DebugOutput::KCircle, {14, 25}, {14, 25}, 6, "circle");
  expectShape(shapes[2], DebugOutput::KRect, {10, 20}, {17, 28}, 0, "rect");
  expectShape(shapes[3], DebugOutput::KLine, {11, 21}, {12, 22}, 0, "line");
  expectShape(shapes[4], DebugOutput::KArrow, {13, 23}, {14, 24}, 0, "arrow");
  EXPECT_EQ(shapes[1].color, 0x00FF00u);

  // clear drops all recorded shapes.
  output.clear();
  EXPECT_TRUE(DebugOutputTestApi::shapes(output).empty());
}

// addFrom copies shapes exactly as they were stored. The source's shift was set after its point
// was added, so the point stays at (1,2), and the target's own shift {50,50} is not added either.
// Adding the target to itself leaves its single shape alone.
TEST(DebugOutput, AddFromCopiesWithoutEitherShiftAndIgnoresItself) {
  DebugOutput source;
  source.addPoint({1, 2}, 5, "a", 1);
  source.setShift({100, 100});
  DebugOutput target;
  target.setShift({50, 50});
  target.addFrom(source);
  target.addFrom(target);
  const std::vector<Shape> shapes = DebugOutputTestApi::shapes(target);
  ASSERT_EQ(shapes.size(), 1u);
  expectShape(shapes[0], DebugOutput::KPoint, {1, 2}, {1, 2}, 1, "a");
}

// Scaling multiplies coordinates and sizes by the factor: (1,2) becomes (2,4) and size 1.5 becomes
// 3. The ellipse's extra value is scaled too, 4 becomes 8, while its colour 7 is kept.
TEST(DebugOutput, ScaledCopiesScalePointsSizesAndEllipseAxes) {
  DebugOutput source;
  source.addPoint({1, 2}, 5, "p", 1.5f);
  source.addCircle({3, 4}, 5, "c", 2);
  // Aggregate order: label, kind, colour, p1, p2, size, extra.
  DebugOutputTestApi::addShape(source, {"e", DebugOutput::KEllipse, 7, {1, 1}, {3, 1}, 0, 4});
  DebugOutput doubled;
  doubled.addScaledFrom(source, 2);
  std::vector<Shape> shapes = DebugOutputTestApi::shapes(doubled);
  ASSERT_EQ(shapes.size(), 3u);
  expectShape(shapes[0], DebugOutput::KPoint, {2, 4}, {2, 4}, 3, "p");
  expectShape(shapes[1], DebugOutput::KCircle, {6, 8}, {6, 8}, 4, "c");
  expectShape(shapes[2], DebugOutput::KEllipse, {2, 2}, {6, 2}, 0, "e");
  EXPECT_EQ(shapes[2].extra, 8);
  EXPECT_EQ(shapes[2].color, 7u);

  DebugOutput moved;
  moved.setShift({1000, 1000});  // not applied to copies
  // The source is scaled first and then offset. Circle (3,4) becomes (1.5,2) and then (11.5,-8),
  // and its size 2 becomes 1.
  moved.addScaledAndShiftedFrom(source, 0.5f, {10, -10});
  shapes = DebugOutputTestApi::shapes(moved);
  expectShape(shapes[1], DebugOutput::KCircle, {11.5f, -8}, {11.5f, -8}, 1, "c");
}

// Unlike addFrom, which skips itself, a scaled copy from itself fails an assertion whose message
// contains "&other != this".
TEST(DebugOutputDeathTest, ScaledCopyOfItselfIsAProgrammingError) {
  DebugOutput output;
  EXPECT_DEATH(output.addScaledFrom(output, 2), "&other != this");
}

// Four threads add 500 points each while the main thread copies the overlay 50 times. The final
// count checks that no point is lost while copies run alongside the additions.
TEST(DebugOutput, WorkersAddWhileOverlaysAreCopied) {
  DebugOutput output;
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&output, t] {
      for (int i = 0; i < 500; ++i) output.addPoint({static_cast<float>(t), static_cast<float>(i)}, 0, "", 1);
    });
  }
  DebugOutput collected;
  for (int i = 0; i < 50; ++i) {
    DebugOutput snapshot(output);
    collected.addFrom(snapshot);
  }
  // All workers are joined before counting, so every one of the 4 × 500 additions has finished.
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(DebugOutputTestApi::shapes(output).size(), 2000u);
}

}  // namespace
}  // namespace algotest
