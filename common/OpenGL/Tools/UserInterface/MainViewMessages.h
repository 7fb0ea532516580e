// How the engine's user interface reaches the registered editing screen.
#pragma once

#include "Retouch/Sources/UserInterface/RetouchMainView.h"
#include "algotest/algotest/algotest_assert.h"
#include "platform/RunLoop.h"

namespace main_view_messages {

// The registered editing screen; the engine calling before one is registered is a broken invariant.
inline RetouchMainView& mainView() {
  ALGOTEST_ASSERT(g_RetouchMainView != nullptr);
  return *g_RetouchMainView;
}

// Sends a message to the editing screen on the main thread without waiting for it. A screen closed
// by then does not hear it (screens close on the main thread, never while a message runs).
template <class Message>
void post(Message message) {
  RetouchMainView* view = &mainView();
  platform::RunLoop::main().performOnMainThread(
      [view, alive = view->mainViewLifetime(), message] {
        if (!alive.expired()) message(*view);
      },
      false);
}

}  // namespace main_view_messages
