// Looking at what changes the window's picture on its own.
#include "platform/ui/ScreenStillness.h"

#include <SDL2/SDL.h>

#include <map>
#include <mutex>

#include "platform/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"

namespace ui {
namespace {

std::mutex g_stepSourcesMutex;
// Keyed by owner: adding again for the same owner replaces its function, and removing erases it.
std::map<const void*, std::function<bool()>> g_stepSources;  // guarded by g_stepSourcesMutex

// The sources run while the mutex is held, so a source function must not call addStepSource or
// removeStepSource, or it would block on the non-recursive mutex.
bool aStepSourceHasAStepDueLater() {
  std::lock_guard lock(g_stepSourcesMutex);
  for (const auto& [owner, hasStepDueLater] : g_stepSources)
    if (hasStepDueLater()) return true;
  return false;
}

}  // namespace

void ScreenStillness::addStepSource(const void* owner, std::function<bool()> hasStepDueLater) {
  std::lock_guard lock(g_stepSourcesMutex);
  g_stepSources[owner] = std::move(hasStepDueLater);
}

void ScreenStillness::removeStepSource(const void* owner) {
  std::lock_guard lock(g_stepSourcesMutex);
  g_stepSources.erase(owner);
}

// Any motion resets the count of quiet looks. With kQuietLooks 3, the looks None, None, None
// return false, false, true, and an Animation between them starts the count over.
bool ScreenStillness::look() {
  m_lastMotion = motionNow();
  m_quietLooks = m_lastMotion == Motion::None ? m_quietLooks + 1 : 0;
  return m_quietLooks >= kQuietLooks;
}

// The first match is reported, checked in the order below. The layer change count is stored before
// any early return, so each look compares against the previous look's count whatever that look
// reported.
ScreenStillness::Motion ScreenStillness::motionNow() {
  const uint64_t changeCount = Layer::changeCount();
  // m_changeCount starts empty, so the very first look always counts as a layer change.
  const bool changed = m_changeCount != changeCount;
  m_changeCount = changeCount;
  if (Animator::shared().isAnimating()) return Motion::Animation;
  // Window and input events pushed but not yet handled: SDL holds them until the run loop's next
  // pass. (SDL's own bookkeeping events lie outside this range.)
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0 && SDL_HasEvents(SDL_WINDOWEVENT, SDL_MULTIGESTURE)) return Motion::WaitingInput;
  if (platform::RunLoop::main().hasPendingOneShotTimers() || aStepSourceHasAStepDueLater()) return Motion::PendingStep;
  const Application* application = Application::sharedApplication();
  if (application != nullptr && application->window() != nullptr &&
      (application->window()->needsComposite() || application->owesFrame()))
    return Motion::OwedComposite;
  if (changed) return Motion::ChangedLayer;
  return Motion::None;
}

// Gives text for a Motion value; any value outside the enumerators falls through to "nothing".
const char* ScreenStillness::describe(Motion motion) {
  switch (motion) {
    case Motion::None:
      return "nothing";
    case Motion::Animation:
      return "a layer animates";
    case Motion::WaitingInput:
      return "events wait to be handled";
    case Motion::PendingStep:
      return "a timer or delayed step is still to fire";
    case Motion::OwedComposite:
      return "the window owes a composite";
    case Motion::ChangedLayer:
      return "layers keep changing";
  }
  return "nothing";
}

}  // namespace ui
