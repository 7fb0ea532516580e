// A scroll view: shows part of a larger content, moved by dragging, with deceleration and paging.
#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace platform {
class Timer;
}

namespace ui {

class ScrollView;

// Optional callbacks of a scroll view's delegate.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// Dark indicators for light content, white ones for dark content.
enum class ScrollViewIndicatorStyle { Default, White };

// The content offset is the bounds' origin, so subviews placed in content coordinates move with
// it. A drag moves the content with the finger (at half speed beyond the edges when it bounces);
// on release it glides on, slowing by the platform's deceleration rate, and settles inside the
// edges, on a page boundary when paging. A drag that starts on a subview takes the touch from it
// once the finger has moved kDragThreshold points, when content touches can be cancelled and
// touchesShouldCancelInContentView agrees for that subview. Drags are measured along the view's own
// axes, so that a view turned by a quarter turn scrolls with a drag across its turned length.
class ScrollView : public View {
 public:
  static constexpr double kDragThreshold = 10;
  static constexpr double kDecelerationRate = 0.998;  // velocity kept per millisecond
  static constexpr double kScrollAnimationDuration = 0.3;
  // How long a touch on the content waits to see whether it starts a drag, when content touches
  // are delayed.
  static constexpr double kContentTouchDelay = 0.15;
  // How long flashScrollIndicators shows the indicators.
  static constexpr double kIndicatorFlashDuration = 0.75;

  explicit ScrollView(const Rect& frame = {});
  ~ScrollView() override;

  const Size& contentSize() const { return m_contentSize; }
  void setContentSize(const Size& size);
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(const Point& offset);
  void setContentOffset(const Point& offset, bool animated);
  struct Insets {
    double top = 0, left = 0, bottom = 0, right = 0;
  };
  const Insets& contentInset() const { return m_inset; }
  void setContentInset(const Insets& inset);
  // The offsets the content may rest at.
  Point minimumOffset() const;
  Point maximumOffset() const;

  bool isPagingEnabled() const { return m_paging; }
  void setPagingEnabled(bool paging) { m_paging = paging; }
  bool bounces() const { return m_bounces; }
  void setBounces(bool bounces) { m_bounces = bounces; }
  bool isScrollEnabled() const { return m_scrollEnabled; }
  void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
  bool canCancelContentTouches() const { return m_canCancelContentTouches; }
  void setCanCancelContentTouches(bool can) { m_canCancelContentTouches = can; }
  // Whether the content hears a touch only once it is clear that no drag starts (see
  // TouchDispatcher). Off by default, so that content responds at once.
  bool delaysContentTouches() const { return m_delaysContentTouches; }
  void setDelaysContentTouches(bool delays) { m_delaysContentTouches = delays; }
  void setShowsHorizontalScrollIndicator(bool shows);
  void setShowsVerticalScrollIndicator(bool shows);
  void setIndicatorStyle(ScrollViewIndicatorStyle style);
  ScrollViewIndicatorStyle indicatorStyle() const { return m_indicatorStyle; }
  // Shows the indicators of the axes that scroll for kIndicatorFlashDuration, as a drag would,
  // to tell a person that there is more to see.
  void flashScrollIndicators();
  bool isFlashingIndicators() const { return m_flashTimer != nullptr; }

  // Whether a drag that starts on the view (the deepest one the touch began in) takes the touch
  // from it; asked only when content touches can be cancelled. Every view by default.
  virtual bool touchesShouldCancelInContentView(View& view);

  // Points a step of a mouse wheel scrolls.
  static constexpr double kWheelStep = 40;
  // A mouse wheel turned by steps (positive: away from the person, towards the content's start)
  // over the view: along the axis it scrolls (the vertical one when it scrolls both ways) the
  // content moves kWheelStep points a step, stopping at the edges; a paging view glides a page a
  // step, as after a flick. False when the view does not scroll (scrolling off, or the content
  // fits), so the wheel can go to a scroll view around it; a view being dragged stays put.
  bool scrollByWheel(int steps);

  // Scrolls the least distance that shows the rectangle (in content coordinates).
  void scrollRectToVisible(const Rect& rect, bool animated);

  bool isDragging() const { return m_dragging; }
  bool isDecelerating() const { return m_decelerating; }

  void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
  ScrollViewDelegate* delegate() const { return m_delegate; }

  bool takesOverTouch(const Touch& touch) override;
  void touchesBegan(const TouchSet& touches) override;
  void touchesMoved(const TouchSet& touches) override;
  void touchesEnded(const TouchSet& touches) override;
  void touchesCancelled(const TouchSet& touches) override;
  void layoutSubviews() override;

 protected:
  // Subclasses (a table view) lay out what the new offset shows.
  virtual void contentOffsetDidChange() {}

 private:
  Point clamped(const Point& offset) const;
  // The finger's travel between two window points along this view's own axes, so that a turned
  // scroll view scrolls along its turned axis.
  Point travelInOwnAxes(const Point& windowFrom, const Point& windowTo) const;
  void stopMotion();
  void startDeceleration();
  void step();
  void finishDeceleration();
  // Glides to the target; fromRelease: it ends a drag (the delegate hears the end of decelerating
  // rather than of a scrolling animation).
  void startAnimation(const Point& target, bool fromRelease);
  void startTimer();
  void updateIndicators();

  Size m_contentSize;
  Insets m_inset;
  bool m_paging = false, m_bounces = true, m_scrollEnabled = true, m_canCancelContentTouches = true;
  bool m_delaysContentTouches = false;
  ScrollViewDelegate* m_delegate = nullptr;

  // Dragging: where the finger and the offset were at the start, and the latest velocity.
  bool m_dragging = false;
  Point m_dragStartLocation, m_dragStartOffset;
  Point m_velocity;  // points per second
  double m_lastMoveTime = 0;

  // Gliding or animating to a target on a frame timer.
  bool m_decelerating = false;
  bool m_animating = false;
  bool m_animationFromRelease = false;
  Point m_animationStart, m_animationTarget;
  double m_animationBegin = 0, m_lastStepTime = 0;
  std::shared_ptr<platform::Timer> m_timer;

  View* m_horizontalIndicator;
  View* m_verticalIndicator;
  bool m_showsHorizontal = true, m_showsVertical = true;
  ScrollViewIndicatorStyle m_indicatorStyle = ScrollViewIndicatorStyle::Default;
  std::shared_ptr<platform::Timer> m_flashTimer;
};

}  // namespace ui
