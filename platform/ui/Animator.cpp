// The animation frame timer.
#include "platform/ui/Animator.h"

#include "platform/RunLoop.h"
#include "platform/ui/Layer.h"

#include <vector>

namespace ui {

// Made on the first call; one animator for the process.
Animator& Animator::shared() {
  static Animator animator;
  return animator;
}

void Animator::layerStartedAnimating(Layer* layer) {
  m_layers.insert(layer);
  platform::RunLoop& runLoop = platform::RunLoop::main();
  // A valid timer on the current main run loop is kept; after the main loop is replaced, the old
  // timer is invalidated so it never ticks beside the new one.
  if (m_timer && m_timer->isValid() && m_timerRunLoop == &runLoop) return;
  if (m_timer) m_timer->invalidate();
  m_timer = runLoop.scheduleTimer(kFrameInterval, true, [this](platform::Timer&) { tick(); });
  m_timerRunLoop = &runLoop;
}

void Animator::layerStoppedAnimating(Layer* layer) {
  m_layers.erase(layer);
  // The timer stops only when the last layer leaves.
  if (m_layers.empty() && m_timer) {
    m_timer->invalidate();
    m_timer.reset();
    m_timerRunLoop = nullptr;
  }
}

void Animator::tick() {
  const double now = platform::RunLoop::main().now();
  // A copy: ending an animation may start others or stop layers.
  const std::vector<Layer*> layers(m_layers.begin(), m_layers.end());
  for (Layer* layer : layers) {
    // Skips layers that an earlier layer's completions stopped during this tick.
    if (m_layers.count(layer)) layer->endAnimationsOver(now);
  }
}

}  // namespace ui
