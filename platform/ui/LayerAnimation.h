// An animation of one layer property, from a value to another or through keyframes, and the group
// that ends together.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/TimingCurve.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ui {

// StrokeEnd is a shape layer's (a double from 0 to 1).
enum class LayerProperty { Position, BoundsSize, Transform, Opacity, StrokeEnd, BackgroundColor };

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
  // Keyframes: when not empty, the value runs through values at keyTimes (fractions of the
  // duration, rising from 0 to 1, one per value), straight between neighbours; from and to are
  // then not used. The curve maps the elapsed time before the keyframes are looked up.
  std::vector<AnimatedValue> values = {};
  std::vector<double> keyTimes = {};
  // The animation plays this many times in a row (at least once).
  int repeatCount = 1;
  // Names an explicit animation on its layer; view animation blocks leave it empty.
  std::string key = {};
  // Not removed on completion: once over, its completion runs (finished) but the animation stays
  // on the layer until removed or replaced, and with fillsForwards the layer keeps showing its
  // last value instead of the model's (a thumb held at its grown size).
  bool removedOnCompletion = true;
  bool fillsForwards = false;
  // Set when an animation that stays has ended and its completion has been told.
  bool completed = false;

  // An explicit animation from one value to another, starting delay seconds after it is added.
  static LayerAnimation basic(LayerProperty property, AnimatedValue from, AnimatedValue to, double duration,
                              double delay = 0);
  // An explicit keyframe animation; values and keyTimes must have the same, non-zero length.
  static LayerAnimation keyframes(LayerProperty property, std::vector<AnimatedValue> values, std::vector<double> keyTimes,
                                  double duration, double delay = 0);

  double endTime() const { return beginTime + duration * std::max(repeatCount, 1); }
  bool hasEnded(double now) const { return now >= endTime(); }
  // The value shown at the time: the first value before the beginning (the animation fills
  // backwards), the last one from the end on.
  AnimatedValue valueAt(double now) const;
};

}  // namespace ui
