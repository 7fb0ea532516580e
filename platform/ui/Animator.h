// Drives the running layer animations on the main run loop's clock.
#pragma once

#include <memory>
#include <unordered_set>

namespace platform {
class RunLoop;
class Timer;
}  // namespace platform

namespace ui {

class Layer;

// While any layer animates, a frame timer on the main run loop ends the animations whose time
// is over (running their groups' completions) and stops itself once none remain. Main thread only.
class Animator {
 public:
  static constexpr double kFrameInterval = 1.0 / 60;

  static Animator& shared();

  void layerStartedAnimating(Layer* layer);
  void layerStoppedAnimating(Layer* layer);
  bool isAnimating() const { return !m_layers.empty(); }

 private:
  void tick();

  std::unordered_set<Layer*> m_layers;
  std::shared_ptr<platform::Timer> m_timer;
  platform::RunLoop* m_timerRunLoop = nullptr;  // tests replace the main run loop
};

}  // namespace ui
