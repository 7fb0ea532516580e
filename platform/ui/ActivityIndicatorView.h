// An activity indicator: a ring of spokes whose bright spoke turns while work goes on.
#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace platform {
class Timer;
}

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// The spokes turn one step every kStepInterval seconds on the main run loop's timer while
// animating. Stopped, the view hides when hidesWhenStopped (the default); otherwise it shows the
// spokes still. The spokes fill the bounds, centred; the style gives the colour and the size
// sizeToFit takes.
class ActivityIndicatorView : public View {
 public:
  static constexpr int kSpokes = 12;
  static constexpr double kStepInterval = 1.0 / kSpokes;

  explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White, const Rect& frame = {});
  ~ActivityIndicatorView() override;

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return m_timer != nullptr; }
  bool hidesWhenStopped() const { return m_hidesWhenStopped; }
  void setHidesWhenStopped(bool hides);

  ActivityIndicatorStyle style() const { return m_style; }
  const Color& color() const { return m_color; }
  void setColor(const Color& color);
  // The spoke drawn brightest, 0..kSpokes-1, advancing with each step.
  int brightSpoke() const { return m_step; }

  Size sizeThatFits(const Size& size) const override;

 private:
  void draw(cairo_t* cr, const Rect& bounds) const;

  ActivityIndicatorStyle m_style;
  Color m_color;
  bool m_hidesWhenStopped = true;
  int m_step = 0;
  std::shared_ptr<platform::Timer> m_timer;
};

}  // namespace ui
