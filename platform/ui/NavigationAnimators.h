// The slide animators of a navigation stack's push and pop, for a stack that installs its own.
#pragma once

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace ui {

// A push: the arriving view comes in from one width to the right and slides to the origin.
class NavigationPushAnimator : public ViewControllerAnimatedTransitioning {
 public:
  // As long as the stack's own slides.
  double transitionDuration(ViewControllerContextTransitioning&) const override {
    return NavigationController::kTransitionDuration;
  }
  void animateTransition(ViewControllerContextTransitioning& context) override;
};

// A pop: the arriving view waits below the leaving one, which slides out one width to the right.
class NavigationPopAnimator : public ViewControllerAnimatedTransitioning {
 public:
  // As long as the stack's own slides.
  double transitionDuration(ViewControllerContextTransitioning&) const override {
    return NavigationController::kTransitionDuration;
  }
  void animateTransition(ViewControllerContextTransitioning& context) override;
};

}  // namespace ui
