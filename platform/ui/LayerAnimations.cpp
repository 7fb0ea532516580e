// A layer's running animations and the values they show.
#include "platform/ui/Animator.h"
#include "platform/ui/Layer.h"

#include "platform/RunLoop.h"

#include <algorithm>

namespace ui {

void Layer::addAnimation(LayerAnimation animation) {
  for (auto running = m_animations.begin(); running != m_animations.end(); ++running) {
    if (running->property != animation.property && (animation.key.empty() || running->key != animation.key)) continue;
    std::shared_ptr<AnimationGroup> replaced = running->group;
    m_animations.erase(running);
    replaced->animationEnded(false);
    break;
  }
  animation.group->animationStarted();
  m_animations.push_back(std::move(animation));
  Animator::shared().layerStartedAnimating(this);
  markChanged(kLayerChangeTransform);
}

void Layer::addAnimation(const std::string& key, LayerAnimation animation, std::function<void(bool)> completion) {
  animation.key = key;
  animation.beginTime += platform::RunLoop::main().now();
  animation.group = std::make_shared<AnimationGroup>(std::move(completion));
  addAnimation(std::move(animation));
}

void Layer::removeAnimation(const std::string& key) {
  auto found = std::find_if(m_animations.begin(), m_animations.end(), [&](const LayerAnimation& a) { return a.key == key; });
  if (found == m_animations.end()) return;
  const std::shared_ptr<AnimationGroup> removed = found->group;
  m_animations.erase(found);
  if (m_animations.empty()) Animator::shared().layerStoppedAnimating(this);
  markChanged(kLayerChangeTransform);
  removed->animationEnded(false);
}

bool Layer::hasAnimation(const std::string& key) const {
  return std::any_of(m_animations.begin(), m_animations.end(), [&](const LayerAnimation& a) { return a.key == key; });
}

void Layer::removeAllAnimations() {
  if (m_animations.empty()) return;
  std::vector<LayerAnimation> removed;
  removed.swap(m_animations);
  Animator::shared().layerStoppedAnimating(this);
  for (auto& animation : removed) animation.group->animationEnded(false);
}

bool Layer::endAnimationsOver(double now) {
  std::vector<LayerAnimation> ended;
  std::erase_if(m_animations, [&](LayerAnimation& animation) {
    if (!animation.hasEnded(now)) return false;
    ended.push_back(std::move(animation));
    return true;
  });
  if (m_animations.empty()) Animator::shared().layerStoppedAnimating(this);
  markChanged(kLayerChangeTransform);
  for (auto& animation : ended) animation.group->animationEnded(true);
  return !m_animations.empty();
}

std::optional<AnimatedValue> Layer::animatedValue(LayerProperty property, double now) const {
  for (const LayerAnimation& animation : m_animations) {
    if (animation.property == property) return animation.valueAt(now);
  }
  return std::nullopt;
}

Layer::Presentation Layer::presentation(double now) const {
  Presentation shown{m_position, m_bounds.size, m_transform, m_opacity};
  if (m_animations.empty()) return shown;
  if (auto value = animatedValue(LayerProperty::Position, now)) shown.position = std::get<Point>(*value);
  if (auto value = animatedValue(LayerProperty::BoundsSize, now)) shown.boundsSize = std::get<Size>(*value);
  if (auto value = animatedValue(LayerProperty::Transform, now)) shown.transform = std::get<AffineTransform>(*value);
  if (auto value = animatedValue(LayerProperty::Opacity, now)) shown.opacity = std::get<double>(*value);
  return shown;
}

void Layer::prepareToComposite(double now) {
  const std::optional<AnimatedValue> animated = animatedValue(LayerProperty::BackgroundColor, now);
  const Color shown = animated ? std::get<Color>(*animated) : m_backgroundColor;
  if (shown == m_shownBackgroundColor) return;
  m_shownBackgroundColor = shown;
  setNeedsDisplay();
}

}  // namespace ui
