// A layer's running animations and the values they show.
#include "platform/ui/Animator.h"
#include "platform/ui/Layer.h"

#include "platform/RunLoop.h"

#include <algorithm>

namespace ui {

// Replaces at most one animation already on the layer: the first one on the same property, or the
// first with the same key when the new key is not empty. The replaced group hears it ended
// unfinished only if that animation had not completed already. Then the new group is told it
// started, the animation is appended, and the Animator and the transform change are told.
void Layer::addAnimation(LayerAnimation animation) {
  for (auto running = m_animations.begin(); running != m_animations.end(); ++running) {
    // This skips a non-match. For example, a new "fade" on Opacity replaces an earlier "fade" on
    // Position, while an unkeyed Opacity animation replaces only an Opacity one.
    if (running->property != animation.property && (animation.key.empty() || running->key != animation.key)) continue;
    // The group and the flag are copied before erase destroys the element, and the loop breaks
    // because erase invalidates the iterator.
    const std::shared_ptr<AnimationGroup> replaced = running->group;
    const bool completed = running->completed;
    m_animations.erase(running);
    // The group hears of it only after the erase, so the replaced animation is no longer in the
    // list by then.
    if (!completed) replaced->animationEnded(false);
    break;
  }
  animation.group->animationStarted();
  m_animations.push_back(std::move(animation));
  Animator::shared().layerStartedAnimating(this);
  markChanged(kLayerChangeTransform);
}

// Here beginTime is an offset from the main run loop's now. For example, 0.5 becomes now + 0.5.
// Each call gets a fresh group that holds its completion.
void Layer::addAnimation(const std::string& key, LayerAnimation animation, std::function<void(bool)> completion) {
  animation.key = key;
  animation.beginTime += platform::RunLoop::main().now();
  animation.group = std::make_shared<AnimationGroup>(std::move(completion));
  addAnimation(std::move(animation));
}

void Layer::removeAnimation(const std::string& key) {
  // Only the first animation with this key goes.
  auto found = std::find_if(m_animations.begin(), m_animations.end(), [&](const LayerAnimation& a) { return a.key == key; });
  if (found == m_animations.end()) return;
  const std::shared_ptr<AnimationGroup> removed = found->group;
  const bool completed = found->completed;
  m_animations.erase(found);
  // Completed animations that fill forwards may remain, so the Animator hears of a stop only when
  // none is still running.
  if (!hasRunningAnimations()) Animator::shared().layerStoppedAnimating(this);
  markChanged(kLayerChangeTransform);
  // The group is told last, after the list, the Animator and the change mark are already updated.
  if (!completed) removed->animationEnded(false);
}

bool Layer::hasAnimation(const std::string& key) const {
  return std::any_of(m_animations.begin(), m_animations.end(), [&](const LayerAnimation& a) { return a.key == key; });
}

void Layer::removeAllAnimations() {
  if (m_animations.empty()) return;
  std::vector<LayerAnimation> removed;
  // Swapping empties the list before any group is told, so animations that a completion adds land
  // in the fresh list and are not cleared here.
  removed.swap(m_animations);
  Animator::shared().layerStoppedAnimating(this);
  markChanged(kLayerChangeTransform);
  for (auto& animation : removed) {
    if (!animation.completed) animation.group->animationEnded(false);
  }
}

bool Layer::hasRunningAnimations() const {
  return std::any_of(m_animations.begin(), m_animations.end(), [](const LayerAnimation& a) { return !a.completed; });
}

// An unfinished animation that has ended by now is erased if removedOnCompletion is set, and
// otherwise stays marked completed. The groups are collected and told with true only after
// erase_if returns, so no completion runs while the vector is being changed. Returns whether any
// animation is still running.
bool Layer::endAnimationsOver(double now) {
  std::vector<std::shared_ptr<AnimationGroup>> ended;
  std::erase_if(m_animations, [&](LayerAnimation& animation) {
    if (animation.completed || !animation.hasEnded(now)) return false;
    ended.push_back(animation.group);
    // One that stays is told as ended all the same.
    animation.completed = !animation.removedOnCompletion;
    return animation.removedOnCompletion;
  });
  if (!hasRunningAnimations()) Animator::shared().layerStoppedAnimating(this);
  // The change is marked even when nothing ended this time.
  markChanged(kLayerChangeTransform);
  for (auto& group : ended) group->animationEnded(true);
  return hasRunningAnimations();
}

// Earlier entries in the list win. A completed animation counts only while it fills forwards, and
// otherwise the model value shows.
std::optional<AnimatedValue> Layer::animatedValue(LayerProperty property, double now) const {
  for (const LayerAnimation& animation : m_animations) {
    if (animation.property != property || (animation.completed && !animation.fillsForwards)) continue;
    return animation.valueAt(now);
  }
  return std::nullopt;
}

// Each animated value must hold the alternative that matches its property, because std::get throws
// otherwise.
Layer::Presentation Layer::presentation(double now) const {
  Presentation shown{m_position, m_bounds.size, m_transform, m_opacity};
  if (m_animations.empty()) return shown;
  if (auto value = animatedValue(LayerProperty::Position, now)) shown.position = std::get<Point>(*value);
  if (auto value = animatedValue(LayerProperty::BoundsSize, now)) shown.boundsSize = std::get<Size>(*value);
  if (auto value = animatedValue(LayerProperty::Transform, now)) shown.transform = std::get<AffineTransform>(*value);
  if (auto value = animatedValue(LayerProperty::Opacity, now)) shown.opacity = std::get<double>(*value);
  return shown;
}

// The backing is redrawn only when the shown color changes. For example, a background animation
// that completes without filling falls back to m_backgroundColor once, and no redraw follows after
// that.
void Layer::prepareToComposite(double now) {
  const std::optional<AnimatedValue> animated = animatedValue(LayerProperty::BackgroundColor, now);
  const Color shown = animated ? std::get<Color>(*animated) : m_backgroundColor;
  if (shown == m_shownBackgroundColor) return;
  m_shownBackgroundColor = shown;
  setNeedsDisplay();
}

}  // namespace ui
