// The progress bar's track, its filled part and the clamping of the fraction.
#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

namespace ui {

// The view's background is the track: clear for Bar, grey otherwise. The fill subview starts at
// zero width and takes the progress tint.
ProgressView::ProgressView(ProgressViewStyle style, const Rect& frame)
    : View(frame), m_style(style),
      m_trackTint(style == ProgressViewStyle::Bar ? Color::clear() : Color::rgb(182, 182, 182)) {
  setBackgroundColor(m_trackTint);
  auto fill = std::make_unique<View>(progressFrame(0));
  fill->setBackgroundColor(m_progressTint);
  fill->setUserInteractionEnabled(false);
  m_fill = addSubview(std::move(fill));
}

// Fills from the leading edge. Example: bounds width 200 at progress 0.25 gives a fill 50 wide at
// full height.
Rect ProgressView::progressFrame(float progress) const {
  const Rect area = bounds();
  return {area.minX(), area.minY(), area.size.width * progress, area.size.height};
}

void ProgressView::setProgress(float progress, bool animated) {
  // std::clamp passes NaN through unchanged, so NaN is mapped to 0 first.
  m_progress = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
  if (animated) {
    View::animate(kAnimationDuration, [this] { m_fill->setFrame(progressFrame(m_progress)); });
  } else {
    // The frame change runs outside animation, so the fill jumps straight to its width.
    View::performWithoutAnimation([this] { m_fill->setFrame(progressFrame(m_progress)); });
  }
}

void ProgressView::setProgressTintColor(const Color& color) {
  m_progressTint = color;
  m_fill->setBackgroundColor(color);
}

void ProgressView::setTrackTintColor(const Color& color) {
  m_trackTint = color;
  setBackgroundColor(color);
}

// Refits the fill to new bounds at the stored fraction.
void ProgressView::layoutSubviews() { m_fill->setFrame(progressFrame(m_progress)); }

// Keeps the offered width and asks for the fixed 2-point height.
Size ProgressView::sizeThatFits(const Size& size) const { return {size.width, kDefaultHeight}; }

}  // namespace ui
