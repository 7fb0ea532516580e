// Where a popover goes beside its anchor, and the view holding it over the window.
#include "platform/ui/Popover.h"

#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {

// This is the order in which placePopover tries directions, so when several fit, the earlier one
// in this list wins.
constexpr PopoverArrowDirection kDirections[] = {kPopoverArrowDirectionUp, kPopoverArrowDirectionDown,
                                                 kPopoverArrowDirectionLeft, kPopoverArrowDirectionRight};

// The room beside the anchor on the side the arrow direction puts the panel.
Size roomFor(PopoverArrowDirection direction, const Rect& area, const Rect& anchor) {
  // The room may be negative when the anchor sits within the margin and arrow of an edge. Example:
  // an area 800 high with the anchor's bottom at 100 gives Up a height of 800 - 10 - (100 + 13) =
  // 677.
  const double m = kPopoverScreenMargin, arrow = kPopoverArrowHeight;
  const double fullWidth = area.size.width - 2 * m, fullHeight = area.size.height - 2 * m;
  switch (direction) {
    case kPopoverArrowDirectionUp: return {fullWidth, area.maxY() - m - (anchor.maxY() + arrow)};
    case kPopoverArrowDirectionDown: return {fullWidth, anchor.minY() - arrow - (area.minY() + m)};
    case kPopoverArrowDirectionLeft: return {area.maxX() - m - (anchor.maxX() + arrow), fullHeight};
    // Reached for Right, which puts the panel to the anchor's left, so the room runs from the
    // area's left margin to the arrow's base.
    default: return {anchor.minX() - arrow - (area.minX() + m), fullHeight};
  }
}

// value kept within low..high; the middle of the two when they cross.
double clampInto(double value, double low, double high) {
  // std::clamp needs low <= high, so a panel wider than the space between the margins is handled
  // separately. Example: low 10 and high -50 give -20.
  return low <= high ? std::clamp(value, low, high) : (low + high) / 2;
}

}  // namespace

// If a permitted direction fits the content whole, the loop stops there. Otherwise it keeps the
// permitted side with the largest room and shrinks the content to fit it. The panel and arrow tip
// are then positioned on the chosen axis.
PopoverPlacement placePopover(const Rect& area, const Rect& anchor, const Size& content, unsigned permitted) {
  // Bits outside the four directions are ignored; a mask with none of the four counts as any
  // direction.
  if ((permitted & kPopoverArrowDirectionAny) == 0) permitted = kPopoverArrowDirectionAny;
  PopoverArrowDirection chosen = kPopoverArrowDirectionUp;
  Size size = content;
  // Starting at -1 lets the first permitted direction win even when its room area is 0, so chosen
  // and size always come from a permitted direction.
  double largestRoom = -1;
  for (PopoverArrowDirection direction : kDirections) {
    if (!(permitted & direction)) continue;
    const Size room = roomFor(direction, area, anchor);
    if (content.width <= room.width && content.height <= room.height) {
      chosen = direction, size = content;
      break;
    }
    // Negative sides count as 0, so a side with no room never outranks one with some.
    const double roomArea = std::max(0.0, room.width) * std::max(0.0, room.height);
    if (roomArea > largestRoom) {
      largestRoom = roomArea, chosen = direction;
      // Each side is shrunk to its room (never below 0) but never grown past the content.
      size = {std::clamp(content.width, 0.0, std::max(0.0, room.width)), std::clamp(content.height, 0.0, std::max(0.0, room.height))};
    }
  }

  const double m = kPopoverScreenMargin, arrow = kPopoverArrowHeight;
  // The tip keeps 13 + 13 = 26 points from each end of the panel's edge. This keeps the arrow's
  // base off the rounded corners.
  const double clearance = kPopoverCornerRadius + kPopoverArrowHalfWidth;
  PopoverPlacement placement;
  placement.arrowDirection = chosen;
  if (chosen == kPopoverArrowDirectionUp || chosen == kPopoverArrowDirectionDown) {
    // Centred on the anchor and then pushed inside the margins. Example: area width 400, panel
    // 200, anchor midX 380 gives 280, clamped into 10..190, so x = 190.
    const double x = clampInto(anchor.midX() - size.width / 2, area.minX() + m, area.maxX() - m - size.width);
    // Up hangs the panel an arrow's height below the anchor's bottom; Down ends it an arrow's
    // height above the anchor's top.
    const double y = chosen == kPopoverArrowDirectionUp ? anchor.maxY() + arrow : anchor.minY() - arrow - size.height;
    placement.frame = {x, y, size.width, size.height};
    // Continuing the example: x 190 and width 200 allow the tip in 216..364, so anchor midX 380
    // puts the tip at 364, short of the anchor's centre.
    placement.arrowTip = {clampInto(anchor.midX(), x + clearance, x + size.width - clearance),
                          chosen == kPopoverArrowDirectionUp ? anchor.maxY() : anchor.minY()};
  } else {
    const double y = clampInto(anchor.midY() - size.height / 2, area.minY() + m, area.maxY() - m - size.height);
    const double x = chosen == kPopoverArrowDirectionLeft ? anchor.maxX() + arrow : anchor.minX() - arrow - size.width;
    placement.frame = {x, y, size.width, size.height};
    placement.arrowTip = {chosen == kPopoverArrowDirectionLeft ? anchor.maxX() : anchor.minX(),
                          clampInto(anchor.midY(), y + clearance, y + size.height - clearance)};
  }
  return placement;
}

// The host autoresizes with the window, while the content keeps a fixed frame that place() sets.
// The arrow is added after the content so it draws above the panel, and it ignores touches so they
// fall through to the host.
PopoverHostView::PopoverHostView(const Rect& area, std::unique_ptr<View> content, const Size& contentSize,
                                 const PopoverAnchor& anchor, std::function<void()> dismissByTouch)
    : View(area), m_contentSize(contentSize), m_anchor(anchor), m_dismissByTouch(std::move(dismissByTouch)) {
  setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
  content->setAutoresizingMask(kAutoresizingNone);
  content->layer().setCornerRadius(kPopoverCornerRadius);
  content->layer().setShadowOpacity(0.3);
  content->layer().setShadowRadius(10);
  m_content = addSubview(std::move(content));
  auto arrow = std::make_unique<View>();
  arrow->setUserInteractionEnabled(false);
  arrow->layer().setDrawFunction([this](cairo_t* cr, const Rect&) { drawArrow(cr); });
  m_arrow = addSubview(std::move(arrow));
  // The source view's lifetime token lets later placements tell whether the raw sourceView pointer
  // may still be used.
  if (m_anchor.sourceView) m_sourceAlive = m_anchor.sourceView->lifetime();
  place();
}

// The anchor rectangle is recomputed only while the source view lives. Otherwise the last
// m_anchorRect is reused, so the panel stays where the source last stood.
void PopoverHostView::place() {
  if (m_anchor.sourceView && !m_sourceAlive.expired()) {
    // A sourceRect with zero width and height means the source's bounds as they are now, so the
    // popover follows a source that resizes.
    const Rect r = m_anchor.sourceRect.size.width > 0 || m_anchor.sourceRect.size.height > 0
                       ? m_anchor.sourceRect
                       : m_anchor.sourceView->bounds();
    const Point a = m_anchor.sourceView->convertPoint(r.origin, this);
    const Point b = m_anchor.sourceView->convertPoint({r.maxX(), r.maxY()}, this);
    // Converting two opposite corners and taking min and abs keeps the rectangle's size positive
    // even when the conversion flips an axis.
    m_anchorRect = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  m_placement = placePopover(bounds(), m_anchorRect, m_contentSize, m_anchor.permittedArrowDirections);
  m_content->setFrame(m_placement.frame);
  // The arrow's box: the tip and the base on the panel's edge (which it overlaps by a point, so
  // that no seam shows).
  const Point tip = m_placement.arrowTip;
  // The extra point of height makes the arrow's box overlap the panel's edge.
  const double h = kPopoverArrowHeight + 1, w = kPopoverArrowHalfWidth;
  const bool vertical = m_placement.arrowDirection == kPopoverArrowDirectionUp || m_placement.arrowDirection == kPopoverArrowDirectionDown;
  // Example: Up with the tip at (100, 50) gives the box {87, 50, 26, 14}, running from the tip
  // down into the panel.
  const Rect box = vertical ? Rect{tip.x - w, m_placement.arrowDirection == kPopoverArrowDirectionUp ? tip.y : tip.y - h, 2 * w, h}
                            : Rect{m_placement.arrowDirection == kPopoverArrowDirectionLeft ? tip.x : tip.x - h, tip.y - w, h, 2 * w};
  m_arrow->setFrame(box);
  m_arrow->setNeedsDisplay();
  // Recording the size placed for lets layoutSubviews skip layouts that did not change the size.
  m_placedFor = bounds().size;
}

// Acts only on a size change. The delegate receives sourceRect and the source view by reference
// and may replace either; an expired source is passed as null.
void PopoverHostView::layoutSubviews() {
  if (bounds().size == m_placedFor) return;
  if (m_anchor.delegate) {
    View* source = m_sourceAlive.expired() ? nullptr : m_anchor.sourceView;
    m_anchor.delegate->popoverWillRepositionToRect(m_anchor.sourceRect, source);
    // A new source view needs its own lifetime token, and a null one clears it. With no source
    // view, place() keeps the last anchor rectangle.
    if (source != m_anchor.sourceView) {
      m_anchor.sourceView = source;
      m_sourceAlive = source ? source->lifetime() : std::weak_ptr<const void>();
    }
  }
  place();
}

// Only the first touch of the set is examined.
void PopoverHostView::touchesBegan(const TouchSet& touches) {
  // Touches the content leaves unhandled come here too: only those outside it close the popover,
  // and only the first (the dismissal may still be running when more come).
  if (touches.front()->view == this) dismissAsByTouchOutside();
}

void PopoverHostView::dismissAsByTouchOutside() {
  // The member is emptied before the call, so any later or re-entrant call finds nothing, and the
  // callback runs from the local copy.
  if (std::function<void()> dismiss = std::exchange(m_dismissByTouch, nullptr)) dismiss();
}

void PopoverHostView::drawArrow(cairo_t* cr) const {
  // A clear content background would leave the arrow invisible, so white is used instead.
  const Color fill = m_content->backgroundColor().isClear() ? Color::white() : m_content->backgroundColor();
  const Rect box = m_arrow->bounds();
  switch (m_placement.arrowDirection) {
    case kPopoverArrowDirectionUp:
      // Each triangle puts its apex at the tip side of the box and its base along the side that
      // overlaps the panel.
      cairo_move_to(cr, box.midX(), 0), cairo_line_to(cr, box.maxX(), box.maxY()), cairo_line_to(cr, 0, box.maxY());
      break;
    case kPopoverArrowDirectionDown:
      cairo_move_to(cr, box.midX(), box.maxY()), cairo_line_to(cr, box.maxX(), 0), cairo_line_to(cr, 0, 0);
      break;
    case kPopoverArrowDirectionLeft:
      cairo_move_to(cr, 0, box.midY()), cairo_line_to(cr, box.maxX(), 0), cairo_line_to(cr, box.maxX(), box.maxY());
      break;
    default:
      cairo_move_to(cr, box.maxX(), box.midY()), cairo_line_to(cr, 0, 0), cairo_line_to(cr, 0, box.maxY());
      break;
  }
  cairo_close_path(cr);
  setSourceColor(cr, fill);
  cairo_fill(cr);
}

}  // namespace ui
