// A switch: an on/off control whose thumb slides across a rounded track.
#pragma once

#include "platform/ui/Control.h"

namespace ui {

// The switch is made at its own size (only the origin of the frame given counts). A finger
// lifted inside it flips the state and runs the value-changed actions, before the touch-up
// actions; setOn in code sends no event. Animated changes slide the thumb; the track takes the
// on tint (on) or a light grey (off) at once.
class Switch : public Control {
 public:
  static constexpr Size kSize{51, 31};
  static constexpr double kThumbInset = 2;
  static constexpr double kSlideDuration = 0.25;

  explicit Switch(const Rect& frame = {});

  bool isOn() const { return m_on; }
  void setOn(bool on, bool animated = false);

  void setOnTintColor(const Color& color);
  void setThumbTintColor(const Color& color);
  const Color& onTintColor() const { return m_onTint; }

  // The thumb's frame in the switch's bounds for a state.
  Rect thumbFrame(bool on) const;
  View& thumbView() { return *m_thumb; }

  Size sizeThatFits(const Size& size) const override;

 protected:
  void endTracking(const Touch* touch) override;
  void stateDidChange() override;

 private:
  void draw(cairo_t* cr, const Rect& bounds) const;

  bool m_on = false;
  Color m_onTint = Color::rgb(76, 217, 100);
  Color m_offTrack = Color::rgb(229, 229, 234);
  View* m_thumb;
};

}  // namespace ui
