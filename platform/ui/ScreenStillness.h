// Whether the window's picture may still change without anyone's input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace ui {

// Looks, once a frame, at everything that changes the window's picture on its own: layer
// animations running, events waiting to be handled (a click not yet taken), one-shot timers and
// delayed performs still to fire (a chained step, a fade stepped by a timer), steps that a view
// takes by its own clock on a later frame (a tap kept until it cannot begin a double tap), a
// composite the window owes, and any change to a layer since the previous look (a timer or a movie
// changing a view). The screen is still once kQuietLooks looks in a row found none of them. Main
// thread only, but for removeStepSource.
class ScreenStillness {
 public:
  // Enough for a frame of the application's own to pass between the first and the last look.
  static constexpr int kQuietLooks = 3;

  // A view whose own clock still has a step to take, which no timer of the run loop stands for,
  // says so through its source until the step is taken; the owner removes it before it goes (from
  // any thread).
  static void addStepSource(const void* owner, std::function<bool()> hasStepDueLater);
  static void removeStepSource(const void* owner);

  enum class Motion { None, Animation, WaitingInput, PendingStep, OwedComposite, ChangedLayer };

  // One look; true once the screen has been still for kQuietLooks looks in a row.
  bool look();
  // What the last look found moving; None once it found nothing.
  Motion lastMotion() const { return m_lastMotion; }
  static const char* describe(Motion motion);

 private:
  Motion motionNow();

  int m_quietLooks = 0;
  std::optional<uint64_t> m_changeCount;
  Motion m_lastMotion = Motion::None;
};

}  // namespace ui
