// Animation blocks: the open block records the view properties changed inside it as layer animations.
#include "platform/ui/View.h"

#include "platform/RunLoop.h"
#include "platform/ui/CrossDissolve.h"

#include <vector>

namespace ui {
namespace {

// One per animation block, shared by every property changed inside it: beginTime is absolute on
// the main run loop's clock (now plus delay), and group holds the block's completion and is handed
// to each layer animation the block records.
struct AnimationBlock {
  double beginTime;
  double duration;
  bool fromCurrentState;
  TimingCurve curve;
  std::shared_ptr<AnimationGroup> group;
};

// The innermost open block; views live on the main thread, so one pointer serves.
AnimationBlock* g_openBlock = nullptr;

// Only bits 16 and 17 count: options 2 << 16 gives ease-out, and a zero field (ease in-out) falls
// to the default along with any other bits.
TimingCurve curveOf(unsigned options) {
  switch (options & (3u << 16)) {
    case kAnimationOptionCurveEaseIn:
      return TimingCurve::easeIn();
    case kAnimationOptionCurveEaseOut:
      return TimingCurve::easeOut();
    case kAnimationOptionCurveLinear:
      return TimingCurve::linear();
    default:
      return TimingCurve::easeInOut();
  }
}

}  // namespace

void View::runAnimationBlock(double duration, double delay, unsigned options, const TimingCurve& curve,
                             const std::function<void()>& animations, std::function<void(bool)> completion) {
  // A negative delay or duration is clamped to zero. The begin time is fixed once, so all
  // properties changed in the block start together: a delay of 0.3 at time 10 begins every
  // animation at 10.3.
  AnimationBlock block{platform::RunLoop::main().now() + std::max(delay, 0.0), std::max(duration, 0.0),
                       (options & kAnimationOptionBeginFromCurrentState) != 0, curve,
                       std::make_shared<AnimationGroup>(std::move(completion))};
  // The outer block is saved and restored so blocks can nest: after an inner block returns,
  // changes go to the outer one again. The block lives on this stack frame and is reachable only
  // while animations() runs.
  AnimationBlock* outer = g_openBlock;
  g_openBlock = &block;
  animations();
  g_openBlock = outer;
  // When animations() recorded nothing, the group is ended here so the completion still runs.
  block.group->endIfEmpty();
}

void View::animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion) {
  // No delay and no options: the zero curve field means ease in-out, and properties start from
  // their targets.
  animate(duration, 0, 0, animations, std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
  runAnimationBlock(duration, delay, options, curveOf(options), animations, std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity, unsigned options,
                             const std::function<void()>& animations, std::function<void(bool)> completion) {
  // The spring replaces the curve field; options still decide whether to begin from the current
  // state.
  runAnimationBlock(duration, delay, options, TimingCurve::spring(dampingRatio, initialVelocity), animations,
                    std::move(completion));
}

void View::transition(View& view, double duration, unsigned options, const std::function<void()>& changes,
                      std::function<void(bool)> completion) {
  // The changes run with no block open, so they snap into place even when a transition is started
  // inside an animation block.
  performWithoutAnimation(changes);
  Layer& layer = *view.m_layer;
  const unsigned kind = (options >> 20) & 7u;
  // Without a transition kind or with a non-positive duration, nothing moves and the completion
  // goes through an empty group.
  if (kind == kAnimationOptionTransitionNone >> 20 || duration <= 0) {
    AnimationGroup(std::move(completion)).endIfEmpty();
    return;
  }
  const std::vector<double> halves{0, 0.5, 1};
  const AffineTransform& model = layer.transform();
  const bool vertical = kind == (kAnimationOptionTransitionFlipFromTop >> 20) || kind == (kAnimationOptionTransitionFlipFromBottom >> 20);
  const bool flip = vertical || kind == (kAnimationOptionTransitionFlipFromLeft >> 20) ||
                    kind == (kAnimationOptionTransitionFlipFromRight >> 20);
  // A flip squashes the layer to zero width (zero height for top and bottom) combined with its
  // current transform at the midpoint, then restores it; the curls and cross dissolve use the fade
  // instead.
  LayerAnimation animation =
      flip ? LayerAnimation::keyframes(LayerProperty::Transform,
                                       {model, AffineTransform::scaling(vertical ? 1 : 0, vertical ? 0 : 1).concat(model), model},
                                       halves, duration)
           : crossDissolveAnimation(layer, duration);
  animation.curve = TimingCurve::easeInOut();
  layer.addAnimation("transition", std::move(animation), std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& block) {
  // Clearing the pointer makes animateChange see no open block; the outer one is restored even
  // when calls nest.
  AnimationBlock* outer = g_openBlock;
  g_openBlock = nullptr;
  block();
  g_openBlock = outer;
}

void View::animateChange(LayerProperty property, const AnimatedValue& from, const AnimatedValue& to) {
  // Outside a block, or when the value does not change, no animation is added.
  if (!g_openBlock || from == to) return;
  AnimatedValue start = from;
  // Begins from the value on screen now; a property that is not animating has no such value and
  // starts from from.
  if (g_openBlock->fromCurrentState) {
    start = m_layer->animatedValue(property, platform::RunLoop::main().now()).value_or(from);
  }
  m_layer->addAnimation(LayerAnimation{.property = property, .from = start, .to = to, .beginTime = g_openBlock->beginTime,
                                       .duration = g_openBlock->duration, .curve = g_openBlock->curve,
                                       .group = g_openBlock->group});
}

}  // namespace ui
