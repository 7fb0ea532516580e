// A control: a view with states that tracks touches and sends actions to its targets on events.
#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

enum ControlState : unsigned {
  kControlStateNormal = 0,
  kControlStateHighlighted = 1 << 0,
  kControlStateDisabled = 1 << 1,
  kControlStateSelected = 1 << 2,
};

enum ControlEvents : unsigned {
  kControlEventTouchDown = 1 << 0,
  kControlEventTouchDownRepeat = 1 << 1,
  kControlEventTouchDragInside = 1 << 2,
  kControlEventTouchDragOutside = 1 << 3,
  kControlEventTouchDragEnter = 1 << 4,
  kControlEventTouchDragExit = 1 << 5,
  kControlEventTouchUpInside = 1 << 6,
  kControlEventTouchUpOutside = 1 << 7,
  kControlEventTouchCancel = 1 << 8,
  kControlEventValueChanged = 1 << 12,
};

// A finger that went down on the control counts as inside while it stays within kTouchMargin
// points of the bounds, so that a press survives a small slip. Actions run in the order they
// were added; a disabled control takes no touches.
class Control : public View {
 public:
  static constexpr double kTouchMargin = 70.0;
  using Action = std::function<void(Control& sender)>;

  explicit Control(const Rect& frame = {});

  // target identifies the action for removal (it may be null).
  void addTarget(const void* target, Action action, unsigned events);
  // Removes the target's actions for the events (all events: ~0u).
  void removeTarget(const void* target, unsigned events = ~0u);
  // Runs the actions registered for any of the events.
  void sendActionsForControlEvents(unsigned events);

  unsigned state() const;
  bool isEnabled() const { return m_enabled; }
  void setEnabled(bool enabled);
  bool isSelected() const { return m_selected; }
  void setSelected(bool selected);
  bool isHighlighted() const { return m_highlighted; }
  void setHighlighted(bool highlighted);
  bool isTracking() const { return m_tracking; }
  bool isTouchInside() const { return m_touchInside; }

  View* hitTest(const Point& point) override;
  void touchesBegan(const TouchSet& touches) override;
  void touchesMoved(const TouchSet& touches) override;
  void touchesEnded(const TouchSet& touches) override;
  void touchesCancelled(const TouchSet& touches) override;

 protected:
  // Subclasses redraw or re-lay out for the new state.
  virtual void stateDidChange() {}
  // Tracking hooks for controls with values (a slider); the defaults keep tracking.
  virtual bool beginTracking(const Touch&) { return true; }
  virtual bool continueTracking(const Touch&) { return true; }
  virtual void endTracking(const Touch*) {}

 private:
  struct TargetAction {
    const void* target;
    Action action;
    unsigned events;
  };
  bool isInsideWithMargin(const Point& point) const;

  std::vector<TargetAction> m_actions;
  bool m_enabled = true;
  bool m_selected = false;
  bool m_highlighted = false;
  bool m_tracking = false;
  bool m_touchInside = false;
};

}  // namespace ui
