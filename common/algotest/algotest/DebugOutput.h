// Labelled marker shapes that algorithms record in image coordinates, drawn over the image later.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "algotest/mathutils/vect.h"

namespace algotest {

// An overlay of markers (points, circles, rectangles, lines, arrows) with labels. Algorithms add
// them from worker threads while the main thread draws, so every operation on every overlay is
// serialised by one process-wide mutex. Markers found on a reduced image are brought back to full
// size by appending their overlay scaled and shifted.
class DebugOutput {
 public:
  enum EShapeKind : int32_t {
    KPoint = 0,
    KCircle = 1,
    KRect = 2,
    KLine = 3,
    KArrow = 4,
    KEllipse = 5,  // drawn when present; nothing here adds one
  };

  struct Shape {
    std::string label;
    int32_t kind = KPoint;
    uint32_t color = 0;  // 0xRRGGBB, drawn opaque
    vect2<float> p1{0, 0};
    vect2<float> p2{0, 0};
    float size = 0;   // half-size of a point's cross, radius of a circle
    float extra = 0;  // length of an ellipse's second semi-axis
  };

  DebugOutput() = default;
  DebugOutput(const DebugOutput& other);
  DebugOutput& operator=(const DebugOutput& other);

  // The shift is added to the points of every shape added by these five.
  void addPoint(const vect2<float>& p, unsigned int color, const std::string& label, float size);
  void addCircle(const vect2<float>& centre, unsigned int color, const std::string& label, float radius);
  void addRect(const vect2<float>& a, const vect2<float>& b, unsigned int color, const std::string& label);
  void addLine(const vect2<float>& a, const vect2<float>& b, unsigned int color, const std::string& label);
  void addArrow(const vect2<float>& from, const vect2<float>& to, unsigned int color, const std::string& label);

  void clear();
  // Appends the other overlay's shapes unchanged (neither shift applies); appending an overlay to
  // itself does nothing.
  void addFrom(const DebugOutput& other);
  // Appends the other overlay's shapes with points p · scale + offset and sizes times scale; the
  // other overlay must be a different object.
  void addScaledAndShiftedFrom(const DebugOutput& other, float scale, vect2<float> offset);
  void addScaledFrom(const DebugOutput& other, float scale);

  // Set by the overlay's parameter descriptor (setOffset).
  void setShift(const vect2<float>& shift);

  // Draws every shape with its label in the current view matrix; labels keep their size on screen
  // whatever the zoom (GL thread).
  void draw() const;

 private:
  friend class DebugOutputTestApi;

  void addShape(Shape shape);
  // The arrow's shaft, then both sides of its head: from, to, side 1, to, side 2.
  static std::vector<vect2<float>> arrowPolyline(vect2<float> from, vect2<float> to);
  // Draws one shape and its label in the shape's colour.
  static void drawShape(const Shape& shape, float labelScale);

  std::vector<Shape> m_shapes;
  vect2<float> m_shift{0, 0};
};

}  // namespace algotest
