// Routing key commands through the views and controllers on screen.
#include "platform/ui/KeyCommand.h"

#include "platform/ui/ViewController.h"

#include <vector>

namespace ui {
namespace {

// Depth first: a view is asked only after every subview has declined, so the innermost view that
// answers wins.
bool offerToViews(View& view, KeyCommand command) {
  if (view.isHidden() || !view.isUserInteractionEnabled() || view.alpha() <= 0.01) return false;
  const std::vector<std::unique_ptr<View>>& subviews = view.subviews();
  // Backwards, so the subview last in the list, drawn on top, hears the command before its
  // siblings.
  for (auto subview = subviews.rbegin(); subview != subviews.rend(); ++subview) {
    if (offerToViews(**subview, command)) return true;
  }
  return view.performKeyCommand(command);
}

}  // namespace

bool routeKeyCommand(ViewController& root, KeyCommand command) {
  const std::vector<ViewController*> shown = root.shownControllers();
  size_t front = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    // front ends at the last shown controller with a presenter, or stays 0 (the root) when none
    // has one.
    if (shown[i]->presentingViewController() != nullptr) front = i;
  }
  if (offerToViews(shown[front]->view(), command)) return true;
  // Counts down from the last index to front inclusive; testing before the decrement keeps i from
  // wrapping.
  for (size_t i = shown.size(); i-- > front;) {
    if (shown[i]->performKeyCommand(command)) return true;
  }
  return false;
}

}  // namespace ui
