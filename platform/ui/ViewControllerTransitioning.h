// The protocol of custom view-controller transitions: what an animator is given and must answer.
#pragma once

#include <memory>

namespace ui {

class View;

// What a transition hands its animator: the view the transition runs in, the view that leaves
// (already in the container) and the view that arrives (not yet in it: the animator places it).
// It lives until the animator completes the transition.
class ViewControllerContextTransitioning {
 public:
  virtual ~ViewControllerContextTransitioning() = default;

  virtual View& containerView() = 0;
  virtual View* fromView() = 0;
  // The arriving view, handed over once; the animator adds it to the container.
  virtual std::unique_ptr<View> takeToView() = 0;
  virtual bool transitionWasCancelled() const = 0;
  // The animator calls this once, when its animations end: whether the transition took place.
  virtual void completeTransition(bool didComplete) = 0;
};

// An object that animates one transition between two views.
class ViewControllerAnimatedTransitioning {
 public:
  virtual ~ViewControllerAnimatedTransitioning() = default;

  virtual double transitionDuration(ViewControllerContextTransitioning& context) const = 0;
  virtual void animateTransition(ViewControllerContextTransitioning& context) = 0;
};

}  // namespace ui
