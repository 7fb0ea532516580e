// The segmented control's geometry, selection by touch and drawing.
#include "platform/ui/SegmentedControl.h"

#include "platform/ui/CairoDrawing.h"
#include "platform/ui/TextLayout.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace ui {

SegmentedControl::SegmentedControl(std::vector<std::string> items, const Rect& frame)
    : Control(frame), m_titles(std::move(items)) {
  // The layer draws by calling back into this control's draw.
  layer().setDrawFunction([this](cairo_t* cr, const Rect& bounds) { draw(cr, bounds); });
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const {
  // An index out of range gives an empty title.
  return index >= 0 && index < numberOfSegments() ? m_titles[static_cast<size_t>(index)] : std::string();
}

void SegmentedControl::setTitle(const std::string& title, int index) {
  if (index < 0 || index >= numberOfSegments()) return;
  m_titles[static_cast<size_t>(index)] = title;
  setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
  // An index out of range clears the selection; an unchanged selection skips the redraw.
  const int selected = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
  if (selected == m_selected) return;
  m_selected = selected;
  setNeedsDisplay();
}

void SegmentedControl::setTintColor(const Color& color) { m_tint = color, setNeedsDisplay(); }

void SegmentedControl::setTitleTextAttributes(const SegmentTitleAttributes& attributes, unsigned state) {
  // Attributes for a state replace any given earlier for that state.
  m_titleAttributes[state] = attributes;
  setNeedsDisplay();
}

Rect SegmentedControl::rectForSegment(int index) const {
  const Rect area = bounds();
  // Segments share the width equally, and with none the width is 0, so nothing divides by zero;
  // 300 points and 3 segments put segment 1 at minX + 100, 100 wide.
  const double width = numberOfSegments() > 0 ? area.size.width / numberOfSegments() : 0;
  return {area.minX() + index * width, area.minY(), width, area.size.height};
}

int SegmentedControl::segmentAtPoint(const Point& point) const {
  if (numberOfSegments() == 0 || !bounds().contains(point)) return kNoSegment;
  const double width = bounds().size.width / numberOfSegments();
  // floor then clamp keeps a point on the right edge in the last segment: width 100 and x = 300
  // floor to 3, clamped to 2.
  const int index = static_cast<int>(std::floor((point.x - bounds().minX()) / width));
  return std::clamp(index, 0, numberOfSegments() - 1);
}

void SegmentedControl::endTracking(const Touch* touch) {
  if (!touch) return;
  const int index = segmentAtPoint(touch->locationInView(this));
  // A lift off the control or on the selected segment changes nothing and sends no value-changed
  // action.
  if (index == kNoSegment || index == m_selected) return;
  m_selected = index;
  setNeedsDisplay();
  sendActionsForControlEvents(kControlEventValueChanged);
}

SegmentTitleAttributes SegmentedControl::attributesForSegment(int index) const {
  // Defaults come first, normal attributes over them, then for the selected segment white text and
  // the selected attributes on top, so the selected state wins.
  SegmentTitleAttributes result{m_tint, std::nullopt, Font::systemFont(kDefaultFontSize)};
  auto apply = [&result](const SegmentTitleAttributes& given) {
    if (given.foregroundColor) result.foregroundColor = given.foregroundColor;
    if (given.backgroundColor) result.backgroundColor = given.backgroundColor;
    if (given.font) result.font = given.font;
  };
  if (auto normal = m_titleAttributes.find(kControlStateNormal); normal != m_titleAttributes.end()) apply(normal->second);
  if (index == m_selected) {
    result.foregroundColor = Color::white();
    if (auto selected = m_titleAttributes.find(kControlStateSelected); selected != m_titleAttributes.end()) {
      apply(selected->second);
    }
  }
  return result;
}

Size SegmentedControl::sizeThatFits(const Size&) const {
  double widest = 0;
  for (int index = 0; index < numberOfSegments(); ++index) {
    const SegmentTitleAttributes attributes = attributesForSegment(index);
    TextStyle style;
    style.font = *attributes.font;
    widest = std::max(widest, TextLayout({titleForSegmentAtIndex(index), {}, 0}, style, 0).size().width);
  }
  // Each segment is as wide as the widest title plus one font size of room on either side, the
  // total rounded up.
  return {std::ceil((widest + 2 * kDefaultFontSize) * numberOfSegments()), kDefaultHeight};
}

void SegmentedControl::draw(cairo_t* cr, const Rect& bounds) const {
  // A disabled control draws everything at 40% of its alpha.
  const double alpha = isEnabled() ? 1.0 : 0.4;
  const Color tint = m_tint.withAlpha(m_tint.alpha * alpha);
  // Inset by half a point, so the 1-point stroke falls on whole pixels.
  const Rect outline = bounds.insetBy(0.5, 0.5);
  cairo_save(cr);
  addRoundedRect(cr, outline, kCornerRadius);
  // Clipping to the rounded outline makes the end segments' fills follow the corners; the restore
  // below lifts the clip before the stroke.
  cairo_clip(cr);
  for (int index = 0; index < numberOfSegments(); ++index) {
    const Rect segment = rectForSegment(index);
    const SegmentTitleAttributes attributes = attributesForSegment(index);
    // The selected segment is filled with the tint, others only with a background colour given for
    // them.
    const std::optional<Color> fill = index == m_selected ? std::optional<Color>(tint) : attributes.backgroundColor;
    if (fill && !fill->isClear()) {
      cairo_rectangle(cr, segment.minX(), segment.minY(), segment.size.width, segment.size.height);
      setSourceColor(cr, *fill);
      cairo_fill(cr);
    }
    TextStyle style;
    style.font = *attributes.font;
    const TextLayout title({titleForSegmentAtIndex(index), {}, 0}, style, segment.size.width - 2 * kTitleInset);
    const Size size = title.size();
    // The foreground colour always holds a value here, from the defaults in attributesForSegment.
    const Color colour = attributes.foregroundColor->withAlpha(attributes.foregroundColor->alpha * alpha);
    title.draw(cr, {segment.midX() - size.width / 2, segment.midY() - size.height / 2}, colour);
  }
  cairo_restore(cr);
  // The outline and the dividers between segments.
  cairo_new_path(cr);
  addRoundedRect(cr, outline, kCornerRadius);
  for (int index = 1; index < numberOfSegments(); ++index) {
    // Rounding and adding half a point centres each 1-point divider on a pixel column.
    const double x = std::round(rectForSegment(index).minX()) + 0.5;
    cairo_move_to(cr, x, bounds.minY());
    cairo_line_to(cr, x, bounds.maxY());
  }
  setSourceColor(cr, tint);
  cairo_set_line_width(cr, 1);
  // One stroke draws the outline and all dividers in the tint.
  cairo_stroke(cr);
}

}  // namespace ui
