// Interpolating animated values and ending animation groups.
#include "platform/ui/LayerAnimation.h"

#include "platform/RunLoop.h"

#include "algotest/algotest/algotest_assert.h"

#include <cmath>

namespace ui {
namespace {

double mix(double a, double b, double f) { return a + (b - a) * f; }

// Transforms move through scale, rotation and translation, so that a turn keeps its shape on the
// way instead of shrinking through the mixed matrices.
AffineTransform mixTransforms(const AffineTransform& a, const AffineTransform& b, double f) {
  auto decompose = [](const AffineTransform& t, double& sx, double& sy, double& angle) {
    sx = std::hypot(t.a, t.b);
    angle = std::atan2(t.b, t.a);
    sy = sx != 0 ? (t.a * t.d - t.b * t.c) / sx : std::hypot(t.c, t.d);
  };
  double sxA, syA, angleA, sxB, syB, angleB;
  decompose(a, sxA, syA, angleA);
  decompose(b, sxB, syB, angleB);
  // The shorter way round.
  if (angleB - angleA > M_PI) angleB -= 2 * M_PI;
  if (angleA - angleB > M_PI) angleB += 2 * M_PI;
  AffineTransform result = AffineTransform::scaling(mix(sxA, sxB, f), mix(syA, syB, f)).concat(AffineTransform::rotation(mix(angleA, angleB, f)));
  result.tx = mix(a.tx, b.tx, f);
  result.ty = mix(a.ty, b.ty, f);
  return result;
}

AnimatedValue mixValues(const AnimatedValue& from, const AnimatedValue& to, double f) {
  return std::visit(
      [&](const auto& start) -> AnimatedValue {
        using T = std::decay_t<decltype(start)>;
        const T& end = std::get<T>(to);
        if constexpr (std::is_same_v<T, double>) {
          return mix(start, end, f);
        } else if constexpr (std::is_same_v<T, Point>) {
          return Point{mix(start.x, end.x, f), mix(start.y, end.y, f)};
        } else if constexpr (std::is_same_v<T, Size>) {
          return Size{mix(start.width, end.width, f), mix(start.height, end.height, f)};
        } else if constexpr (std::is_same_v<T, Color>) {
          return Color{mix(start.red, end.red, f), mix(start.green, end.green, f), mix(start.blue, end.blue, f),
                       mix(start.alpha, end.alpha, f)};
        } else {
          return mixTransforms(start, end, f);
        }
      },
      from);
}

}  // namespace

void AnimationGroup::animationEnded(bool finished) {
  m_finished = m_finished && finished;
  if (--m_running == 0) complete();
}

void AnimationGroup::endIfEmpty() {
  if (m_running == 0) complete();
}

void AnimationGroup::complete() {
  if (m_completed) return;
  m_completed = true;
  if (!m_completion) return;
  auto completion = [completion = std::move(m_completion), finished = m_finished] { completion(finished); };
  // Later, never inside the setter or the layer's destruction that ended the animation; without
  // a run loop (views outliving the application) there is no later, so now.
  if (platform::RunLoop::hasMain()) {
    platform::RunLoop::main().performOnMainThread(std::move(completion), false);
  } else {
    completion();
  }
}

LayerAnimation LayerAnimation::basic(LayerProperty property, AnimatedValue from, AnimatedValue to, double duration,
                                     double delay) {
  return LayerAnimation{.property = property, .from = std::move(from), .to = std::move(to), .beginTime = delay,
                        .duration = duration, .curve = TimingCurve::linear(), .group = nullptr};
}

LayerAnimation LayerAnimation::keyframes(LayerProperty property, std::vector<AnimatedValue> values,
                                         std::vector<double> keyTimes, double duration, double delay) {
  ALGOTEST_ASSERT(!values.empty() && values.size() == keyTimes.size());
  LayerAnimation animation = basic(property, values.front(), values.back(), duration, delay);
  animation.values = std::move(values);
  animation.keyTimes = std::move(keyTimes);
  return animation;
}

AnimatedValue LayerAnimation::valueAt(double now) const {
  double elapsed = duration > 0 ? (now - beginTime) / duration : 1.0;
  const int plays = std::max(repeatCount, 1);
  if (elapsed >= plays) {
    elapsed = 1;
  } else if (elapsed > 1) {
    elapsed -= std::floor(elapsed);
  }
  const double f = curve.progress(elapsed);
  if (values.empty()) return mixValues(from, to, f);
  // The keyframe pair around f; before the first key time the first value, after the last one
  // the last value.
  if (f <= keyTimes.front()) return values.front();
  for (size_t i = 1; i < values.size(); ++i) {
    if (f > keyTimes[i]) continue;
    const double span = keyTimes[i] - keyTimes[i - 1];
    return mixValues(values[i - 1], values[i], span > 0 ? (f - keyTimes[i - 1]) / span : 1.0);
  }
  return values.back();
}

}  // namespace ui
