// The run loop's wait on SDL's event queue.
#pragma once

#include "platform/RunLoop.h"

#include <functional>

union SDL_Event;

namespace ui {

// Waits in SDL's event queue and hands each event to a handler (the application translates
// them); wake() pushes an event of our own, which only ends the wait.
class SdlEventSource final : public platform::RunLoopEventSource {
 public:
  using Handler = std::function<void(const SDL_Event&)>;
  // SDL's video (or events) subsystem must be initialised.
  explicit SdlEventSource(Handler handler);

  bool waitAndDispatch(double timeoutSeconds) override;
  void wake() override;

 private:
  Handler m_handler;
  uint32_t m_wakeEventType;
};

}  // namespace ui
