// An animation of one layer property from a value to another, and the group that ends together.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/TimingCurve.h"

#include <functional>
#include <memory>
#include <variant>

namespace ui {

enum class LayerProperty { Position, BoundsSize, Transform, Opacity };

using AnimatedValue = std::variant<double, Point, Size, Color, AffineTransform>;

// The animations started together (one animation block) and the completion that runs once all
// of them have ended: finished is false when any was removed or replaced before its end. The
// completion always runs, on a later pass of the main run loop.
class AnimationGroup {
 public:
  explicit AnimationGroup(std::function<void(bool finished)> completion) : m_completion(std::move(completion)) {}
  AnimationGroup(const AnimationGroup&) = delete;
  AnimationGroup& operator=(const AnimationGroup&) = delete;

  void animationStarted() { ++m_running; }
  void animationEnded(bool finished);
  // For a group that started nothing: its completion runs all the same.
  void endIfEmpty();

 private:
  void complete();

  std::function<void(bool)> m_completion;
  int m_running = 0;
  bool m_finished = true;
  bool m_completed = false;
};

struct LayerAnimation {
  LayerProperty property;
  AnimatedValue from;
  AnimatedValue to;
  double beginTime;
  double duration;
  TimingCurve curve;
  std::shared_ptr<AnimationGroup> group;

  bool hasEnded(double now) const { return now >= beginTime + duration; }
  // The value shown at the time.
  AnimatedValue valueAt(double now) const;
};

}  // namespace ui
