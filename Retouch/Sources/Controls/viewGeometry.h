// The liquid bridge drawn between round bubble views while they move apart.
#pragma once

#include "platform/ui/BezierPath.h"
#include "platform/ui/View.h"

#include <optional>
#include <vector>

// Fills, in the bubbles' green, the metaball connector between bubble 0 and bubble 1 and, with
// three bubbles, between bubble 2 and bubble 1. A bubble is the circle inscribed in its view; the
// centres and widths are read from the views at every drawing, in the coordinates of the
// superview this view shares with them (this view sits at its origin). The bridge thins as the
// counter goes from 0 to 40 and is drawn only while two centres are at most one width of bubble 0
// apart. The bubble views are not owned and must outlive this view.
class viewGeometry : public ui::View {
 public:
  static constexpr float kHandleLengthRate = 0.5f;
  static constexpr float kLastStep = 40.0f;
  static constexpr float kFullSpread = 0.6f;

  // Only the frame's size is used: the view sits at (0, 0).
  viewGeometry(const ui::Rect& frame, std::vector<const ui::View*> views);

  // Stored for the next drawing; the caller asks for the redraw.
  void setCounter(float counter) { m_counter = counter; }

  // The bridges of the last drawing (none when the bubbles were too far apart).
  const std::optional<ui::BezierPath>& path() const { return m_path; }
  const std::optional<ui::BezierPath>& path2() const { return m_path2; }

  // The closed outline joining the two circles: an empty path when their centres coincide, none
  // when they are more than maxDistance apart or one lies wholly inside the other. radius is not
  // consulted (each circle's own radius is); lenRate scales the curve handles; hyperHight is the
  // spread v, from 0 (a straight-sided neck) upwards.
  static std::optional<ui::BezierPath> PathMetaballFromCircle(const ui::View& circle1, const ui::View& circle2,
                                                              float radius, float lenRate, float maxDistance,
                                                              float hyperHight);
  // Distance between two points, in 32-bit floats.
  static float getDistance(const ui::Point& center1, const ui::Point& center2);
  // Length of the point taken as a vector.
  static float getLength(const ui::Point& point);
  // (length cos angle, length sin angle).
  static ui::Point getVector(float angle, float length);

 private:
  void drawRect(cairo_t* cr);

  std::optional<ui::BezierPath> m_path;
  std::optional<ui::BezierPath> m_path2;
  std::vector<const ui::View*> m_viewArray;
  float m_counter = 0;
  float m_mv = 0.8f;
  float m_bubleRadius = 0;
};
