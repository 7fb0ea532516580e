// Dragging, gliding, bouncing back and paging of a scroll view.
#include "platform/ui/ScrollView.h"

#include "platform/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr double kIndicatorThickness = 3;
const Color kDefaultIndicatorColor{0, 0, 0, 0.35};
const Color kWhiteIndicatorColor{1, 1, 1, 0.5};
constexpr double kStopSpeed = 5;            // points per second below which a glide ends
constexpr double kPageFlickSpeed = 300;     // a release faster than this turns the page
constexpr double kStaleVelocityTime = 0.1;  // a finger resting this long before release throws nothing

// Uses the run loop's clock, so animation times are measured on the same clock as the timers that
// step them.
double now() { return platform::RunLoop::main().now(); }

}  // namespace

// Two indicator views start hidden and ignore touches. Their corner radius of half the thickness
// rounds the ends of each bar.
ScrollView::ScrollView(const Rect& frame) : View(frame) {
  setClipsToBounds(true);
  for (View** indicator : {&m_horizontalIndicator, &m_verticalIndicator}) {
    *indicator = addSubview(std::make_unique<View>());
    (*indicator)->setBackgroundColor(kDefaultIndicatorColor);
    (*indicator)->layer().setCornerRadius(kIndicatorThickness / 2);
    (*indicator)->setUserInteractionEnabled(false);
    (*indicator)->setHidden(true);
  }
}

// Both timers' callbacks capture this, so they are invalidated before the view goes.
ScrollView::~ScrollView() {
  if (m_timer) m_timer->invalidate();
  if (m_flashTimer) m_flashTimer->invalidate();
}

// Requesting layout gets the indicators recomputed for the new content size.
void ScrollView::setContentSize(const Size& size) {
  m_contentSize = size;
  setNeedsLayout();
}

void ScrollView::setContentInset(const Insets& inset) {
  m_inset = inset;
  setNeedsLayout();
}

// Insets let the offset go negative. Example: a top inset of 20 allows y down to -20.
Point ScrollView::minimumOffset() const { return {-m_inset.left, -m_inset.top}; }

// Example: content 1000 high with no insets in a view 400 high gives 600. Content shorter than the
// view makes the maximum equal the minimum, so that axis has no range.
Point ScrollView::maximumOffset() const {
  const Size size = bounds().size;
  return {std::max(-m_inset.left, m_contentSize.width + m_inset.right - size.width),
          std::max(-m_inset.top, m_contentSize.height + m_inset.bottom - size.height)};
}

Point ScrollView::clamped(const Point& offset) const {
  const Point low = minimumOffset(), high = maximumOffset();
  return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

// The content offset is the bounds origin. An unchanged offset returns early, with no indicator
// update or delegate call.
void ScrollView::setContentOffset(const Point& offset) {
  if (offset == contentOffset()) return;
  setBounds({offset, bounds().size});
  updateIndicators();
  contentOffsetDidChange();
  if (m_delegate) m_delegate->scrollViewDidScroll(*this);
}

// Any glide or running animation is stopped first. An animated move reports
// scrollViewDidEndScrollingAnimation when done, because it passes fromRelease false.
void ScrollView::setContentOffset(const Point& offset, bool animated) {
  stopMotion();
  if (!animated) {
    setContentOffset(offset);
    return;
  }
  startAnimation(offset, false);
}

// Returns whether the view takes the wheel event. When both axes can scroll, the vertical axis is
// used.
bool ScrollView::scrollByWheel(int steps) {
  const Point low = minimumOffset(), high = maximumOffset();
  const bool vertical = high.y > low.y;
  if (!m_scrollEnabled || (!vertical && high.x <= low.x)) return false;
  // Consumed but ignored while a finger drags or for zero steps.
  if (m_dragging || steps == 0) return true;
  double Point::*axis = vertical ? &Point::y : &Point::x;
  Point target = contentOffset();
  if (m_paging) {
    const double page = vertical ? bounds().size.height : bounds().size.width;
    if (page <= 0) return true;
    // Snaps to the nearest page, then moves by whole pages. Example: page 400, offset 790 and
    // steps 1 give (round(1.975) - 1) * 400 = 400.
    target.*axis = (std::round(target.*axis / page) - steps) * page;
    stopMotion();
    startAnimation(clamped(target), true);
    return true;
  }
  // Positive steps move toward smaller offsets, kWheelStep points each.
  target.*axis -= steps * kWheelStep;
  // Captured before stopMotion clears it, so a glide that the wheel interrupts is still reported
  // as ended.
  const bool gliding = m_decelerating;
  stopMotion();
  setContentOffset(clamped(target));
  if (gliding && m_delegate) m_delegate->scrollViewDidEndDecelerating(*this);
  return true;
}

// Example: a view 400 high at offset 0 and a rect spanning 500..600 give an offset of 200. For a
// rect taller than the view, the minY check runs last, so its top edge wins.
void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  const Size size = bounds().size;
  Point offset = contentOffset();
  // The least move: only when the rectangle sticks out, and the start edge wins for one larger
  // than the view.
  if (rect.maxX() > offset.x + size.width) offset.x = rect.maxX() - size.width;
  if (rect.minX() < offset.x) offset.x = rect.minX();
  if (rect.maxY() > offset.y + size.height) offset.y = rect.maxY() - size.height;
  if (rect.minY() < offset.y) offset.y = rect.minY();
  setContentOffset(clamped(offset), animated);
}

// Shows or hides the horizontal bar at once.
void ScrollView::setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows, updateIndicators(); }
void ScrollView::setShowsVerticalScrollIndicator(bool shows) { m_showsVertical = shows, updateIndicators(); }

// Both indicators are recoloured, shown or not.
void ScrollView::setIndicatorStyle(ScrollViewIndicatorStyle style) {
  m_indicatorStyle = style;
  const Color& color = style == ScrollViewIndicatorStyle::White ? kWhiteIndicatorColor : kDefaultIndicatorColor;
  for (View* indicator : {m_horizontalIndicator, m_verticalIndicator}) indicator->setBackgroundColor(color);
}

// While m_flashTimer is set, updateIndicators treats the view as moving, so the bars stay visible.
// When the timer fires, it clears itself and updates again, which hides them.
void ScrollView::flashScrollIndicators() {
  if (m_flashTimer) m_flashTimer->invalidate();
  m_flashTimer = platform::RunLoop::main().scheduleTimer(kIndicatorFlashDuration, false, [this](platform::Timer&) {
    m_flashTimer.reset();
    updateIndicators();
  });
  updateIndicators();
}

// Always true, so any content touch that passes the travel test in takesOverTouch is taken over.
bool ScrollView::touchesShouldCancelInContentView(View&) { return true; }

Point ScrollView::travelInOwnAxes(const Point& windowFrom, const Point& windowTo) const {
  // Only the turn and scale matter for a distance: the translation of the inverse drops out.
  AffineTransform toOwn = transformToWindow().inverted();
  toOwn.tx = toOwn.ty = 0;
  // The window delta is mapped through the inverse transform without translation, giving the
  // finger's travel in this view's own axes.
  return applyTransform(toOwn, Point{windowTo.x - windowFrom.x, windowTo.y - windowFrom.y});
}

// A touch is taken over only once it travels far enough along an axis that can scroll, and only
// when content touches may be cancelled.
bool ScrollView::takesOverTouch(const Touch& touch) {
  if (!m_scrollEnabled || !m_canCancelContentTouches) return false;
  const Point travel = travelInOwnAxes(touch.beganWindowLocation, touch.windowLocation);
  const bool scrollsX = maximumOffset().x > minimumOffset().x, scrollsY = maximumOffset().y > minimumOffset().y;
  // Along the axes the content can scroll only: a sideways slip on a list stays the row's.
  if (std::hypot(scrollsX ? travel.x : 0, scrollsY ? travel.y : 0) < kDragThreshold) return false;
  // A touch that has no view is always taken.
  return !touch.view || touchesShouldCancelInContentView(*touch.view);
}

// Clears both motion flags and drops the step timer; m_animationFromRelease is left as it was.
void ScrollView::stopMotion() {
  m_decelerating = m_animating = false;
  if (m_timer) m_timer->invalidate();
  m_timer.reset();
}

// A finger landing stops any glide so it catches the content. The drag itself begins only in
// touchesMoved.
void ScrollView::touchesBegan(const TouchSet& touches) {
  if (!m_scrollEnabled) return View::touchesBegan(touches);
  const Touch& touch = *touches.front();
  stopMotion();
  m_dragging = false;
  m_dragStartLocation = touch.windowLocation;
  m_dragStartOffset = contentOffset();
  m_velocity = {};
  m_lastMoveTime = touch.timestamp;
}

void ScrollView::touchesMoved(const TouchSet& touches) {
  if (!m_scrollEnabled) return View::touchesMoved(touches);
  const Touch& touch = *touches.front();
  if (!m_dragging) {
    // A small slip is still a tap: the drag starts once the finger has travelled the threshold,
    // from where it is then, so that the content does not jump.
    const Point travel = travelInOwnAxes(touch.beganWindowLocation, touch.windowLocation);
    if (std::hypot(travel.x, travel.y) < kDragThreshold) return;
    m_dragging = true;
    m_dragStartLocation = touch.windowLocation;
    m_dragStartOffset = contentOffset();
    m_lastMoveTime = touch.timestamp;
    if (m_delegate) m_delegate->scrollViewWillBeginDragging(*this);
  }
  const Point moved = travelInOwnAxes(m_dragStartLocation, touch.windowLocation);
  const double dx = moved.x, dy = moved.y;
  const Point low = minimumOffset(), high = maximumOffset();
  // Example: with bounces on, start 0 and the finger moving 40 toward larger coordinates, the
  // offset becomes -40, past the lowest edge of 0, and is halved to -20.
  auto follow = [&](double start, double delta, double lowest, double highest) {
    // An axis with no range and no bounce stays put.
    if (highest <= lowest && !m_bounces) return start;
    double offset = start - delta;
    // Beyond an edge the content follows at half speed when it bounces, not at all otherwise.
    if (offset < lowest) offset = m_bounces ? lowest - (lowest - offset) / 2 : lowest;
    if (offset > highest) offset = m_bounces ? highest + (offset - highest) / 2 : highest;
    return offset;
  };
  const Point before = contentOffset();
  const Point offset{follow(m_dragStartOffset.x, dx, low.x, high.x), follow(m_dragStartOffset.y, dy, low.y, high.y)};
  // The velocity is smoothed: 80% the newest sample, 20% the previous value. Example: before 100,
  // now 90, dt 0.01 gives a sample of 1000, stored with the finger's sign and flipped at release.
  const double dt = touch.timestamp - m_lastMoveTime;
  if (dt > 0) {
    const Point instant{(before.x - offset.x) / dt, (before.y - offset.y) / dt};
    m_velocity = {0.8 * instant.x + 0.2 * m_velocity.x, 0.8 * instant.y + 0.2 * m_velocity.y};
  }
  m_lastMoveTime = touch.timestamp;
  setContentOffset(offset);
}

void ScrollView::touchesEnded(const TouchSet& touches) {
  if (!m_scrollEnabled) return View::touchesEnded(touches);
  const Touch& touch = *touches.front();
  if (!m_dragging) return View::touchesEnded(touches);  // a tap, for the views behind
  m_dragging = false;
  // A finger that rested longer than kStaleVelocityTime before lifting throws nothing.
  if (touch.timestamp - m_lastMoveTime > kStaleVelocityTime) m_velocity = {};
  // The velocity is in content motion (offset change per second), opposite to the finger.
  m_velocity = {-m_velocity.x, -m_velocity.y};
  const Point offset = contentOffset();
  if (m_paging) {
    const Size page = bounds().size;
    // Example: page 400 and offset 500 give index 1.25. A speed above 300 goes to page 2 (800),
    // below -300 to page 1 (400), and anything else rounds to page 1. The result is clamped to the
    // offset range.
    auto pageTarget = [&](double position, double speed, double length, double lowest, double highest) {
      if (length <= 0) return position;
      double index = position / length;
      index = speed > kPageFlickSpeed ? std::ceil(index) : speed < -kPageFlickSpeed ? std::floor(index) : std::round(index);
      return std::clamp(index * length, lowest, highest);
    };
    const Point target{pageTarget(offset.x, m_velocity.x, page.width, minimumOffset().x, maximumOffset().x),
                       pageTarget(offset.y, m_velocity.y, page.height, minimumOffset().y, maximumOffset().y)};
    // The delegate learns whether a settling motion follows.
    if (m_delegate) m_delegate->scrollViewDidEndDragging(*this, target != offset);
    if (target != offset) startAnimation(target, true);
    return;
  }
  // True when the drag left the content past an edge with bounce overshoot.
  const bool outside = clamped(offset) != offset;
  const bool glides = outside || std::hypot(m_velocity.x, m_velocity.y) > kStopSpeed;
  if (m_delegate) m_delegate->scrollViewDidEndDragging(*this, glides);
  if (outside) {
    startAnimation(clamped(offset), true);
  } else if (glides) {
    startDeceleration();
  } else {
    // With no motion left, the indicators hide now that dragging has ended.
    updateIndicators();
  }
}

// A cancelled drag ends without a throw, and the content animates back inside its edges if it was
// left past them.
void ScrollView::touchesCancelled(const TouchSet& touches) {
  if (!m_dragging) return View::touchesCancelled(touches);
  m_dragging = false;
  if (m_delegate) m_delegate->scrollViewDidEndDragging(*this, false);
  startAnimation(clamped(contentOffset()), true);
}

// A running timer is kept, so a glide that turns into a bounce goes on with the same timer and
// step clock.
void ScrollView::startTimer() {
  if (m_timer && m_timer->isValid()) return;
  m_lastStepTime = now();
  m_timer = platform::RunLoop::main().scheduleTimer(Animator::kFrameInterval, true, [this](platform::Timer&) { step(); });
}

void ScrollView::startDeceleration() {
  m_decelerating = true;
  m_animating = false;
  startTimer();
}

// Sets m_decelerating to fromRelease, so a bounce or page settle after release counts as
// decelerating, while an offset set in code does not.
void ScrollView::startAnimation(const Point& target, bool fromRelease) {
  m_animating = true;
  m_decelerating = fromRelease;
  m_animationFromRelease = fromRelease;
  m_animationStart = contentOffset();
  m_animationTarget = target;
  m_animationBegin = now();
  startTimer();
}

// Runs once per frame on the timer. An animation takes precedence over a glide, and each frame's
// dt is measured from the previous step.
void ScrollView::step() {
  const double time = now();
  const double dt = time - m_lastStepTime;
  m_lastStepTime = time;
  if (m_animating) {
    // The eased fraction reaches 1 at kScrollAnimationDuration, which ends the animation.
    const double f = TimingCurve::easeOut().progress((time - m_animationBegin) / kScrollAnimationDuration);
    setContentOffset({m_animationStart.x + (m_animationTarget.x - m_animationStart.x) * f,
                      m_animationStart.y + (m_animationTarget.y - m_animationStart.y) * f});
    if (f < 1) return;
    const bool fromRelease = m_animationFromRelease;
    stopMotion();
    updateIndicators();
    // Animations that began at a release report the end of deceleration; those set in code report
    // the end of a scrolling animation.
    if (m_delegate) fromRelease ? m_delegate->scrollViewDidEndDecelerating(*this) : m_delegate->scrollViewDidEndScrollingAnimation(*this);
    return;
  }
  if (!m_decelerating) return;
  // Decay is per millisecond, so it does not depend on the frame rate. A 16 ms step multiplies the
  // velocity by the rate to the power 16, the same as two 8 ms steps.
  const double keep = std::pow(kDecelerationRate, dt * 1000);
  const Point next{contentOffset().x + m_velocity.x * dt, contentOffset().y + m_velocity.y * dt};
  m_velocity = {m_velocity.x * keep, m_velocity.y * keep};
  const Point inside = clamped(next);
  // The glide would cross an edge.
  if (inside != next) {
    // Reached an edge: bounce back to it, or stop there.
    if (m_bounces) {
      // The content first moves past the edge, then the animation brings it back, still counted as
      // deceleration.
      setContentOffset(next);
      startAnimation(inside, true);
    } else {
      setContentOffset(inside);
      finishDeceleration();
    }
    return;
  }
  setContentOffset(next);
  // The glide ends once its speed drops below kStopSpeed (5 points per second).
  if (std::hypot(m_velocity.x, m_velocity.y) < kStopSpeed) finishDeceleration();
}

void ScrollView::finishDeceleration() {
  stopMotion();
  updateIndicators();
  if (m_delegate) m_delegate->scrollViewDidEndDecelerating(*this);
}

// Keeps the indicators above content subviews added after them.
void ScrollView::layoutSubviews() {
  bringSubviewToFront(m_horizontalIndicator);
  bringSubviewToFront(m_verticalIndicator);
  updateIndicators();
}

void ScrollView::updateIndicators() {
  const Rect visible = bounds();
  const bool moving = m_dragging || m_decelerating || m_animating || m_flashTimer;
  auto place = [&](View* indicator, bool shows, bool vertical) {
    const double content = vertical ? m_contentSize.height : m_contentSize.width;
    const double length = vertical ? visible.size.height : visible.size.width;
    // Hidden while nothing moves, when hidden by setting, or when the content fits.
    if (!shows || !moving || content <= length || length <= 0) {
      indicator->setHidden(true);
      return;
    }
    // The bar length follows the visible share of the content, with a minimum of 36. Example: 400
    // visible of 1600 gives 100.
    const double barLength = std::max(36.0, length * length / content);
    const double offset = vertical ? visible.minY() : visible.minX();
    // The offset's fraction of the range places the bar with 3 points kept at each end. Example:
    // offset 600 of a range of 1200 gives 0.5 * (400 - 100 - 6) + 3 = 150.
    const double position = std::clamp(offset / (content - length), 0.0, 1.0) * (length - barLength - 6) + 3;
    indicator->setHidden(false);
    // Set in bounds coordinates, 2 points in from the far edge, so the bar moves with the offset
    // and stays in view.
    indicator->setFrame(vertical ? Rect{visible.maxX() - kIndicatorThickness - 2, visible.minY() + position, kIndicatorThickness, barLength}
                                 : Rect{visible.minX() + position, visible.maxY() - kIndicatorThickness - 2, barLength, kIndicatorThickness});
  };
  place(m_horizontalIndicator, m_showsHorizontal, false);
  place(m_verticalIndicator, m_showsVertical, true);
}

}  // namespace ui
