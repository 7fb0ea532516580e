// The slider's geometry, tracking and drawing.
#include "platform/ui/Slider.h"

#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace ui {

Slider::Slider(const Rect& frame) : Control(frame) {
  layer().setDrawFunction([this](cairo_t* cr, const Rect& bounds) { draw(cr, bounds); });
}

void Slider::setValue(double value, bool animated) {
  (void)animated;  // the thumb is drawn at the new value on the next frame either way
  // The upper bound is never below the minimum, which keeps std::clamp's precondition. With a
  // range of 0 to 1, a value of 1.7 becomes 1.
  const double clamped = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
  // An unchanged value asks for no redraw.
  if (clamped == m_value) return;
  m_value = clamped;
  setNeedsDisplay();
}

void Slider::setMinimumValue(double minimum) {
  m_minimum = minimum;
  // The maximum is raised to keep the range ordered. Setting a minimum of 5 while the maximum is 1
  // makes both 5, and the value is then clamped to 5.
  m_maximum = std::max(m_maximum, minimum);
  setValue(m_value);
  setNeedsDisplay();
}

void Slider::setMaximumValue(double maximum) {
  m_maximum = maximum;
  // The minimum is lowered to keep the range ordered, then the value is clamped again.
  m_minimum = std::min(m_minimum, maximum);
  setValue(m_value);
  setNeedsDisplay();
}

ImagePtr Slider::lookUp(const std::map<unsigned, ImagePtr>& images, unsigned state) {
  auto found = images.find(state);
  // A state without an image of its own falls back to the normal state's; the result is null if
  // neither is set.
  if (found == images.end()) found = images.find(kControlStateNormal);
  return found == images.end() ? nullptr : found->second;
}

void Slider::setThumbImage(ImagePtr image, unsigned state) { m_thumbImages[state] = std::move(image), setNeedsDisplay(); }
void Slider::setMinimumTrackImage(ImagePtr image, unsigned state) { m_minimumTrackImages[state] = std::move(image), setNeedsDisplay(); }
void Slider::setMaximumTrackImage(ImagePtr image, unsigned state) { m_maximumTrackImages[state] = std::move(image), setNeedsDisplay(); }
ImagePtr Slider::thumbImageForState(unsigned state) const { return lookUp(m_thumbImages, state); }
void Slider::setMinimumTrackTintColor(const Color& color) { m_minimumTrackColor = color, setNeedsDisplay(); }
void Slider::setMaximumTrackTintColor(const Color& color) { m_maximumTrackColor = color, setNeedsDisplay(); }
void Slider::setThumbTintColor(const Color& color) { m_thumbColor = color, setNeedsDisplay(); }

Size Slider::thumbSize() const {
  const ImagePtr thumb = thumbImageForState(state());
  // With no thumb image, the thumb is a 28 by 28 square.
  return thumb ? thumb->size() : Size{kDefaultThumbSide, kDefaultThumbSide};
}

Rect Slider::trackRectForBounds(const Rect& bounds) const {
  const ImagePtr track = lookUp(m_minimumTrackImages, state());
  // Only the minimum-track image sets the track height; a maximum-track image's height is not
  // used.
  const double height = track ? track->size().height : kDefaultTrackHeight;
  return {bounds.minX(), bounds.midY() - height / 2, bounds.size.width, height};
}

Rect Slider::thumbRectForBounds(const Rect& bounds, const Rect& track, double value) const {
  (void)bounds;
  const Size thumb = thumbSize();
  const double range = m_maximum - m_minimum;
  // A zero range puts the thumb at the start of the track.
  const double fraction = range > 0 ? (value - m_minimum) / range : 0;
  // For a track at x 0 and 200 wide with a 28 thumb, the centre runs from 14 to 186; a value of
  // 0.5 in 0 to 1 gives 14 + 0.5 × 172 = 100.
  const double centreX = track.minX() + thumb.width / 2 + fraction * (track.size.width - thumb.width);
  return {centreX - thumb.width / 2, track.midY() - thumb.height / 2, thumb.width, thumb.height};
}

// The height is at least 34, or the thumb's height if that is taller.
Size Slider::sizeThatFits(const Size& size) const { return {size.width, std::max(thumbSize().height, 34.0)}; }

bool Slider::beginTracking(const Touch& touch) {
  const Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), m_value);
  // The thumb's rect is grown by the margin on every side. A press outside it returns false, so no
  // tracking starts and the thumb never jumps to the finger.
  if (!thumb.insetBy(-kThumbTouchMargin, -kThumbTouchMargin).contains(touch.locationInView(this))) return false;
  m_dragStartX = touch.locationInView(this).x;
  m_dragStartValue = m_value;
  m_valueChangedWhileTracking = false;
  return true;
}

bool Slider::continueTracking(const Touch& touch) {
  const double travel = trackRectForBounds(bounds()).size.width - thumbSize().width;
  // When the track is no wider than the thumb, the thumb cannot travel, so a drag changes nothing
  // but tracking goes on.
  if (travel <= 0) return true;
  const double before = m_value;
  // The value is computed from the drag's start, not the last move. With 172 of travel, a range of
  // 1 and a finger moved 43 to the right, it rises by 0.25; setValue clamps the result.
  setValue(m_dragStartValue + (touch.locationInView(this).x - m_dragStartX) / travel * (m_maximum - m_minimum));
  if (m_value != before) {
    m_valueChangedWhileTracking = true;
    // A continuous slider sends an event on each change during the drag.
    if (m_continuous) sendActionsForControlEvents(kControlEventValueChanged);
  }
  return true;
}

void Slider::endTracking(const Touch*) {
  // A slider that is not continuous sends one event at the end if the value moved. This happens
  // even when the touch is null.
  if (!m_continuous && m_valueChangedWhileTracking) sendActionsForControlEvents(kControlEventValueChanged);
  m_valueChangedWhileTracking = false;
}

void Slider::draw(cairo_t* cr, const Rect& bounds) const {
  const Rect track = trackRectForBounds(bounds);
  const Rect thumb = thumbRectForBounds(bounds, track, m_value);
  // The track is split at the thumb's centre: the minimum part is drawn to its left and the
  // maximum part to its right.
  const Rect minimumPart{track.minX(), track.minY(), thumb.midX() - track.minX(), track.size.height};
  const Rect maximumPart{thumb.midX(), track.minY(), track.maxX() - thumb.midX(), track.size.height};
  const unsigned current = state();
  // A disabled slider draws images and colours at half alpha.
  const double alpha = isEnabled() ? 1.0 : 0.5;
  auto drawPart = [&](const ImagePtr& image, const Rect& part, const Color& colour) {
    if (image) {
      image->drawInRect(cr, part, alpha);
      return;
    }
    // A corner radius of half the track's height rounds each part's ends fully.
    addRoundedRect(cr, part, track.size.height / 2);
    setSourceColor(cr, colour.withAlpha(colour.alpha * alpha));
    cairo_fill(cr);
  };
  drawPart(lookUp(m_minimumTrackImages, current), minimumPart, m_minimumTrackColor);
  drawPart(lookUp(m_maximumTrackImages, current), maximumPart, m_maximumTrackColor);
  // A thumb image replaces the default thumb entirely.
  if (const ImagePtr image = thumbImageForState(current)) {
    image->drawInRect(cr, thumb, alpha);
    return;
  }
  // The default thumb: a white disc with a soft edge.
  cairo_arc(cr, thumb.midX(), thumb.midY() + 1, thumb.size.width / 2, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.15 * alpha);
  cairo_fill(cr);
  // The thumb disc is half a unit smaller so the shadow shows around its rim.
  cairo_arc(cr, thumb.midX(), thumb.midY(), thumb.size.width / 2 - 0.5, 0, 2 * M_PI);
  setSourceColor(cr, m_thumbColor.withAlpha(m_thumbColor.alpha * alpha));
  cairo_fill(cr);
}

}  // namespace ui
