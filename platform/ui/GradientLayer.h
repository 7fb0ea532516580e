// A layer filled with a linear gradient between colour stops.
#pragma once

#include "platform/ui/Layer.h"

#include <vector>

namespace ui {

// The gradient runs from the start point to the end point, both in unit coordinates of the bounds
// ((0, 0) the top left corner, (1, 1) the bottom right; by default from the top middle to the
// bottom middle), and its end colours continue beyond both points. Locations (0 to 1 along that
// axis, ascending) place the colours; without them, or with a count other than the colours', the
// colours are spread evenly. No colours: the layer draws nothing of its own; one colour: a fill.
class GradientLayer : public Layer {
 public:
  GradientLayer();

  const std::vector<Color>& colors() const { return m_colors; }
  void setColors(std::vector<Color> colors);
  const std::vector<double>& locations() const { return m_locations; }
  void setLocations(std::vector<double> locations);
  const Point& startPoint() const { return m_startPoint; }
  void setStartPoint(const Point& point);
  const Point& endPoint() const { return m_endPoint; }
  void setEndPoint(const Point& point);

 private:
  void drawGradient(cairo_t* cr, const Rect& bounds) const;
  double locationOf(size_t index) const;

  std::vector<Color> m_colors;
  std::vector<double> m_locations;
  Point m_startPoint{0.5, 0};
  Point m_endPoint{0.5, 1};
};

}  // namespace ui
