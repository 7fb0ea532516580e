// The switch's state, its sliding thumb and the track drawing.
#include "platform/ui/Switch.h"

#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

namespace ui {

// Only the frame's origin is used; the size is always kSize.
Switch::Switch(const Rect& frame) : Control({frame.origin, kSize}) {
  layer().setDrawFunction([this](cairo_t* cr, const Rect& bounds) { draw(cr, bounds); });
  // The thumb is a subview placed at the off position.
  auto thumb = std::make_unique<View>(thumbFrame(false));
  thumb->setBackgroundColor(Color::white());
  // With interaction off, touches on the thumb are handled by the switch itself.
  thumb->setUserInteractionEnabled(false);
  Layer& thumbLayer = thumb->layer();
  // A corner radius of half the side makes the square thumb a circle.
  thumbLayer.setCornerRadius(thumbFrame(false).size.height / 2);
  thumbLayer.setShadowColor(Color::black());
  thumbLayer.setShadowOpacity(0.25);
  thumbLayer.setShadowOffset({0, 2});
  thumbLayer.setShadowRadius(2);
  // The subview is owned by the view tree; m_thumb keeps only the pointer returned for it.
  m_thumb = addSubview(std::move(thumb));
}

Rect Switch::thumbFrame(bool on) const {
  // Each side is 31 - 2 × 2 = 27. The thumb sits at x 2 when off and at 51 - 2 - 27 = 22 when on.
  const double side = kSize.height - 2 * kThumbInset;
  return {on ? kSize.width - kThumbInset - side : kThumbInset, kThumbInset, side, side};
}

void Switch::setOn(bool on, bool animated) {
  // Setting the current state does nothing: no redraw and no animation.
  if (on == m_on) return;
  m_on = on;
  // The track is redrawn in its new colour at once; only the thumb's frame may animate.
  setNeedsDisplay();
  if (animated) {
    View::animate(kSlideDuration, [this] { m_thumb->setFrame(thumbFrame(m_on)); });
  } else {
    // The thumb moves without animation even inside an enclosing animation block.
    View::performWithoutAnimation([this] { m_thumb->setFrame(thumbFrame(m_on)); });
  }
}

void Switch::setOnTintColor(const Color& color) { m_onTint = color, setNeedsDisplay(); }
// The tint is applied directly to the thumb view's background, so the track needs no redraw.
void Switch::setThumbTintColor(const Color& color) { m_thumb->setBackgroundColor(color); }

Size Switch::sizeThatFits(const Size&) const { return kSize; }

void Switch::endTracking(const Touch* touch) {
  // A cancelled touch, which arrives as null, or a finger lifted outside the bounds leaves the
  // state as it is.
  if (!touch || !bounds().contains(touch->locationInView(this))) return;
  setOn(!m_on, true);
  sendActionsForControlEvents(kControlEventValueChanged);
}

void Switch::stateDidChange() {
  // Disabled, track and thumb are drawn faded; the switch's own alpha stays its owner's.
  m_thumb->setAlpha(isEnabled() ? 1.0 : 0.5);
  setNeedsDisplay();
}

void Switch::draw(cairo_t* cr, const Rect& bounds) const {
  addRoundedRect(cr, bounds, bounds.size.height / 2);
  const Color& track = m_on ? m_onTint : m_offTrack;
  // The track's colour keeps its own alpha, halved when disabled.
  setSourceColor(cr, track.withAlpha(track.alpha * (isEnabled() ? 1.0 : 0.5)));
  cairo_fill(cr);
}

}  // namespace ui
