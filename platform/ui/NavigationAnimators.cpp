// Sliding the arriving view in on a push and the leaving view out on a pop.
#include "platform/ui/NavigationAnimators.h"

#include "platform/ui/View.h"

#include <functional>

namespace ui {
namespace {

// Whether the transition was cancelled is asked when the slide ends, not when it starts: an
// interactive transition may be called off on the way.
std::function<void(bool)> completing(ViewControllerContextTransitioning& context) {
  return [&context](bool) { context.completeTransition(!context.transitionWasCancelled()); };
}

}  // namespace

void NavigationPushAnimator::animateTransition(ViewControllerContextTransitioning& context) {
  View* arriving = context.containerView().addSubview(context.takeToView());
  const Size size = arriving->frame().size;
  arriving->setFrame({{size.width, 0}, size});
  View::animate(transitionDuration(context), 0, 0, [arriving, size] { arriving->setFrame({{0, 0}, size}); },
                completing(context));
}

void NavigationPopAnimator::animateTransition(ViewControllerContextTransitioning& context) {
  View* leaving = context.fromView();
  View* arriving = context.containerView().insertSubviewBelow(context.takeToView(), leaving);
  const Size size = arriving->frame().size;
  View::animate(transitionDuration(context), 0, 0, [leaving, size] { leaving->setFrame({{size.width, 0}, size}); },
                completing(context));
}

}  // namespace ui
