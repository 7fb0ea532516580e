// The animated hints' shared steps and views.
#include "Retouch/Help/HintAnimation.h"

#include <memory>

#include "platform/ui/Image.h"

namespace hint_animation {

// Runs the step through ui::View::animate, but its completion drops the finished flag and calls
// then even when the step was cut short. It only skips then once the demonstration's lifetime
// token has expired.
void animate(ui::View& demonstration, double duration, double delay, unsigned options,
             const std::function<void()>& changes, std::function<void()> then) {
  // Only a weak reference to the lifetime goes into the completion, so a completion that fires
  // after a tap has destroyed the demonstration finds the token expired and touches nothing.
  const std::weak_ptr<const void> alive = demonstration.lifetime();
  ui::View::animate(duration, delay, options, changes, [alive, then = std::move(then)](bool) {
    if (then && !alive.expired()) then();
  });
}

ui::ImageView& addImage(ui::View& stage, const std::string& name, ui::Rect frame, double alpha) {
  auto view = std::make_unique<ui::ImageView>(ui::Image::imageNamed(name));
  // Only a frame with both sides zero counts as empty. For example, addHand passes Rect(at, {})
  // and gets the image's own size with its top-left corner at at. A frame of 50 by 0 is applied as
  // given.
  if (frame.size.width > 0 || frame.size.height > 0) view->setFrame(frame);
  else view->setFrame(ui::Rect(frame.origin, view->frame().size));
  view->setAlpha(alpha);
  // The stage takes ownership of the moved view. The returned reference is the view as added, cast
  // back to its known type.
  return static_cast<ui::ImageView&>(*stage.addSubview(std::move(view)));
}

ui::View& addStage(ui::View& demonstration, const ui::Rect& frame) {
  auto stage = std::make_unique<ui::View>(frame);
  stage->setBackgroundColor(ui::Color::clear());
  // No flexible width or height is set, so the stage keeps its size while its margins absorb any
  // resize.
  stage->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                             ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
  return *demonstration.addSubview(std::move(stage));
}

ui::ImageView& addHand(ui::View& stage, const ui::Point& at) {
  // The empty size makes addImage keep the hand image's own size.
  ui::ImageView& hand = addImage(stage, "img_hint_hand", ui::Rect(at, {}));
  hand.setContentMode(ui::ContentMode::ScaleAspectFit);
  return hand;
}

ui::Rect scaledAtOrigin(const ui::Rect& frame, double factor) {
  return ui::Rect(frame.origin, {frame.size.width * factor, frame.size.height * factor});
}

void fadeAndRemoveContainer(ui::View& demonstration) {
  ui::View* container = demonstration.superview();
  // A demonstration that is not in a container has nothing to fade.
  if (container == nullptr) return;
  const std::weak_ptr<const void> alive = container->lifetime();
  ui::View::animate(KContainerFadeDuration, 0, KFromCurrentState, [container] { container->setAlpha(0); },
                    [container, alive](bool) {
                      // The container may already have been removed and destroyed by a tap during
                      // the 0.6 s fade, so removal waits on its lifetime token.
                      if (!alive.expired()) container->removeFromSuperview();
                    });
}

}  // namespace hint_animation
