// What a controller hears with a coming size change: changes to make alongside it, and what to do after.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace ui {

// Handed to every controller on screen before the window takes a new size. Blocks registered
// with animateAlongsideTransition run inside the animation block that applies the new size and
// lays the views out, so their frame and alpha changes move with the transition; completions run
// on a later pass of the main run loop, once the transition's animations have ended.
class TransitionCoordinator {
 public:
  using Block = std::function<void(const TransitionCoordinator&)>;

  // duration: of the transition's animations (0: a change without animation).
  explicit TransitionCoordinator(double duration);

  double transitionDuration() const { return m_duration; }
  bool isAnimated() const { return m_duration > 0; }
  // Either block may be empty. Always true: a size change can always be accompanied.
  bool animateAlongsideTransition(Block alongside, Block completion = {});

  // Runs the transition: change (which applies the new size and lays out), then the alongside
  // blocks, all in one animation block; the completions after it.
  void run(const std::function<void()>& change);

 private:
  double m_duration;
  std::vector<Block> m_alongside;
  std::vector<Block> m_completions;
};

}  // namespace ui
