// Target-action registration and the touch tracking that turns phases into control events.
#include "platform/ui/Control.h"

#include <algorithm>

namespace ui {

Control::Control(const Rect& frame) : View(frame) {}

// Entries are not merged. Adding the same target for the same events twice runs the action twice
// per event.
void Control::addTarget(const void* target, Action action, unsigned events) {
  m_actions.push_back({target, std::move(action), events});
}

// Only the given event bits are cleared from each entry of that target, and an entry left with no
// bits is erased. For example, an entry for TouchDown|TouchUpInside that loses TouchDown keeps
// running on TouchUpInside.
void Control::removeTarget(const void* target, unsigned events) {
  for (auto& entry : m_actions) {
    if (entry.target == target) entry.events &= ~events;
  }
  std::erase_if(m_actions, [](const TargetAction& entry) { return entry.events == 0; });
}

void Control::sendActionsForControlEvents(unsigned events) {
  // A copy: an action may add or remove targets, or destroy the control (a press that closes
  // its screen); the remaining actions are then dropped.
  const std::vector<TargetAction> actions = m_actions;
  // Checked before each action, so once the control is gone no later entry runs and this is never
  // touched again.
  const std::weak_ptr<const void> alive = lifetime();
  for (const auto& entry : actions) {
    if (alive.expired()) return;
    if (entry.events & events) entry.action(*this);
  }
}

// Normal is 0, so states combine as bits. A disabled, selected control gives 2|4 = 6.
unsigned Control::state() const {
  unsigned state = kControlStateNormal;
  if (m_highlighted) state |= kControlStateHighlighted;
  if (!m_enabled) state |= kControlStateDisabled;
  if (m_selected) state |= kControlStateSelected;
  return state;
}

void Control::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // Disabling drops the highlight too, and one stateDidChange call covers both changes.
  if (!enabled) m_highlighted = false;
  stateDidChange();
}

void Control::setSelected(bool selected) {
  if (m_selected == selected) return;
  m_selected = selected;
  stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
  if (m_highlighted == highlighted) return;
  m_highlighted = highlighted;
  stateDidChange();
}

// A disabled control returns null for itself and every subview, so nothing under it takes the
// touch.
View* Control::hitTest(const Point& point) { return m_enabled ? View::hitTest(point) : nullptr; }

bool Control::isInsideWithMargin(const Point& point) const {
  // The negative inset grows the bounds by the margin on every side. Bounds 0,0,100,40 become
  // -70,-70,240,180.
  return bounds().insetBy(-kTouchMargin, -kTouchMargin).contains(point);
}

void Control::touchesBegan(const TouchSet& touches) {
  const Touch& touch = *touches.front();
  m_touchInside = true;
  // beginTracking's answer decides whether continueTracking and endTracking are called for this
  // touch.
  m_tracking = beginTracking(touch);
  setHighlighted(true);
  // A second or later tap sends TouchDown and TouchDownRepeat together, in a single send.
  sendActionsForControlEvents(touch.tapCount > 1 ? (kControlEventTouchDown | kControlEventTouchDownRepeat)
                                                 : kControlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches) {
  const Touch& touch = *touches.front();
  const bool wasInside = m_touchInside;
  m_touchInside = isInsideWithMargin(touch.locationInView(this));
  setHighlighted(m_touchInside);
  // Once continueTracking returns false, tracking stays off for the rest of this touch.
  if (m_tracking) m_tracking = continueTracking(touch);
  unsigned events = m_touchInside ? kControlEventTouchDragInside : kControlEventTouchDragOutside;
  // Enter and Exit are added only when the margin edge is crossed. A move from inside to outside
  // sends DragOutside|DragExit.
  if (m_touchInside != wasInside) events |= m_touchInside ? kControlEventTouchDragEnter : kControlEventTouchDragExit;
  sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches) {
  const Touch& touch = *touches.front();
  // Inside is measured from the final location before endTracking runs, so the hook cannot change
  // which up event is sent.
  const bool inside = isInsideWithMargin(touch.locationInView(this));
  // Ending the tracking may send value-changed actions, which may destroy the control.
  const std::weak_ptr<const void> alive = lifetime();
  if (m_tracking) endTracking(&touch);
  if (alive.expired()) return;
  m_tracking = false;
  m_touchInside = false;
  setHighlighted(false);
  // Last: the action may destroy the control.
  sendActionsForControlEvents(inside ? kControlEventTouchUpInside : kControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&) {
  // Null tells the hook the touch was cancelled rather than lifted.
  if (m_tracking) endTracking(nullptr);
  m_tracking = false;
  m_touchInside = false;
  setHighlighted(false);
  sendActionsForControlEvents(kControlEventTouchCancel);
}

}  // namespace ui
