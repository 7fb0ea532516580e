// The small green bubble that shows a slider's value as a whole number above its thumb.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <string>

// A rounded box with a point at the bottom centre; the box is 5 points shorter than the view.
class SliderValuePopupView : public ui::View {
 public:
  static constexpr double kPointerHeight = 5;
  static constexpr double kFontSize = 11;

  explicit SliderValuePopupView(const ui::Rect& frame);
  // sliderFrame: the frame of the slider the bubble belongs to, recorded.
  SliderValuePopupView(const ui::Rect& frame, const ui::Rect& sliderFrame);

  float value() const { return m_value; }
  // Shows the value's integer part.
  void setValue(float value);
  const std::string& text() const { return m_text; }
  void setText(const std::string& text);
  const ui::Font& font() const { return m_font; }
  void setFont(const ui::Font& font);
  const ui::Rect& sliderSize() const { return m_sliderSize; }

 private:
  void draw(cairo_t* cr, const ui::Rect& bounds) const;

  ui::Rect m_sliderSize;
  std::string m_text;
  float m_value = 0;
  ui::Font m_font;
};
