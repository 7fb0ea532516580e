// A layer's running animations and the values they show.
#include "platform/ui/Animator.h"
#include "platform/ui/Layer.h"

#include <algorithm>

namespace ui {

void Layer::addAnimation(LayerAnimation animation) {
  for (auto running = m_animations.begin(); running != m_animations.end(); ++running) {
    if (running->property != animation.property) continue;
    std::shared_ptr<AnimationGroup> replaced = running->group;
    m_animations.erase(running);
    replaced->animationEnded(false);
    break;
  }
  animation.group->animationStarted();
  m_animations.push_back(std::move(animation));
  Animator::shared().layerStartedAnimating(this);
  noteTreeChanged();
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
  noteTreeChanged();
  for (auto& animation : ended) animation.group->animationEnded(true);
  return !m_animations.empty();
}

Layer::Presentation Layer::presentation(double now) const {
  Presentation shown{m_position, m_bounds.size, m_transform, m_opacity};
  for (const LayerAnimation& animation : m_animations) {
    const AnimatedValue value = animation.valueAt(now);
    switch (animation.property) {
      case LayerProperty::Position:
        shown.position = std::get<Point>(value);
        break;
      case LayerProperty::BoundsSize:
        shown.boundsSize = std::get<Size>(value);
        break;
      case LayerProperty::Transform:
        shown.transform = std::get<AffineTransform>(value);
        break;
      case LayerProperty::Opacity:
        shown.opacity = std::get<double>(value);
        break;
    }
  }
  return shown;
}

}  // namespace ui
