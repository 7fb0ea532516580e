// The slide animators of a navigation stack's push and pop, for a stack that installs its own.
#pragma once

#include "platform/ui/ViewControllerTransitioning.h"

namespace ui {

// A push: the arriving view comes in from one width to the right and slides to the origin.
class NavigationPushAnimator : public ViewControllerAnimatedTransitioning {
 public:
  static constexpr double kDuration = 0.35;

  double transitionDuration(ViewControllerContextTransitioning&) const override { return kDuration; }
  void animateTransition(ViewControllerContextTransitioning& context) override;
};

// A pop: the arriving view waits below the leaving one, which slides out one width to the right.
class NavigationPopAnimator : public ViewControllerAnimatedTransitioning {
 public:
  static constexpr double kDuration = 0.35;

  double transitionDuration(ViewControllerContextTransitioning&) const override { return kDuration; }
  void animateTransition(ViewControllerContextTransitioning& context) override;
};

}  // namespace ui
