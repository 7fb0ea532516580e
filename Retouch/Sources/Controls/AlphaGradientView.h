// A colour fading to transparent across the view, in one of four directions.
#pragma once

#include "platform/ui/View.h"

// Solid at one edge and clear at the opposite one: direction 0 solid at the bottom, 1 at the top,
// 2 at the right, 3 at the left; any other direction keeps the axis drawn last. Takes no touches.
class AlphaGradientView : public ui::View {
 public:
  explicit AlphaGradientView(const ui::Rect& frame = {});

  // The gradient colour's opacity (the colour's own alpha is replaced); the view's opacity stays.
  void setGradientAlpha(double alpha);
  const ui::Color& color() const { return m_color; }
  void setColor(const ui::Color& color);
  int direction() const { return m_direction; }
  void setDirection(int direction);

 private:
  void calculateStartAndEndPoints();
  void drawGradient(cairo_t* cr, const ui::Rect& rect);

  float m_alpha = 1.0f;
  ui::Color m_color = ui::Color::rgb(47, 47, 47);
  int m_direction = 0;
  ui::Point m_startPoint;
  ui::Point m_endPoint;
};
