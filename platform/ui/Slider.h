// A slider: a thumb dragged along a track to set a value between a minimum and a maximum.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

#include <map>

namespace ui {

// Tracking starts only on the thumb (with a margin) and moves the value by the finger's travel,
// so that a press beside the thumb does not make it jump. Value changes are sent while dragging
// when continuous, else once at the end. Without images, the track and a round thumb are drawn
// in the tint colours. States without images of their own use the normal state's.
class Slider : public Control {
 public:
  static constexpr double kDefaultThumbSide = 28;
  static constexpr double kDefaultTrackHeight = 2;
  static constexpr double kThumbTouchMargin = 10;

  explicit Slider(const Rect& frame = {});

  double value() const { return m_value; }
  // Clamped into the range; sends no event. Animated or not, the thumb is drawn at the new value
  // on the next frame: it does not glide there.
  void setValue(double value, bool animated = false);
  double minimumValue() const { return m_minimum; }
  double maximumValue() const { return m_maximum; }
  void setMinimumValue(double minimum);
  void setMaximumValue(double maximum);
  bool isContinuous() const { return m_continuous; }
  void setContinuous(bool continuous) { m_continuous = continuous; }

  void setThumbImage(ImagePtr image, unsigned state);
  void setMinimumTrackImage(ImagePtr image, unsigned state);
  void setMaximumTrackImage(ImagePtr image, unsigned state);
  ImagePtr thumbImageForState(unsigned state) const;
  void setMinimumTrackTintColor(const Color& color);
  void setMaximumTrackTintColor(const Color& color);
  void setThumbTintColor(const Color& color);

  // The track across the bounds, centred vertically, as tall as its image (or the default).
  virtual Rect trackRectForBounds(const Rect& bounds) const;
  // The thumb at the value: its centre travels the track less half the thumb at each end.
  virtual Rect thumbRectForBounds(const Rect& bounds, const Rect& track, double value) const;

  Size sizeThatFits(const Size& size) const override;

 protected:
  bool beginTracking(const Touch& touch) override;
  bool continueTracking(const Touch& touch) override;
  void endTracking(const Touch* touch) override;
  void stateDidChange() override { setNeedsDisplay(); }

 private:
  Size thumbSize() const;
  void draw(cairo_t* cr, const Rect& bounds) const;
  static ImagePtr lookUp(const std::map<unsigned, ImagePtr>& images, unsigned state);

  double m_value = 0, m_minimum = 0, m_maximum = 1;
  bool m_continuous = true;
  std::map<unsigned, ImagePtr> m_thumbImages, m_minimumTrackImages, m_maximumTrackImages;
  Color m_minimumTrackColor = Color::rgb(75, 193, 210);
  Color m_maximumTrackColor = Color::rgb(182, 182, 182);
  Color m_thumbColor = Color::white();
  // Tracking: the finger's x and the value when the drag started.
  double m_dragStartX = 0, m_dragStartValue = 0;
  bool m_valueChangedWhileTracking = false;
};

}  // namespace ui
