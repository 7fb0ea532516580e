// Clicks from X through the application's event handling: the times X gave them decide their length.
#include "ApplicationFixture.h"

#include "platform/ui/GestureRecognizer.h"
#include "tests/support/SdlMouseEvent.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <memory>

namespace {

using ApplicationInput = uitest::ApplicationTest;

// An X button event as SDL hands it on (before its own translation), stamped by SDL's tick count.
struct HandedOnButton {
  SDL_SysWMmsg message{};
  SDL_Event event{};

  HandedOnButton(int xType, Time serverTime, uint32_t ticks) {
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    message.msg.x11.event.xbutton.type = xType;
    message.msg.x11.event.xbutton.time = serverTime;
    message.msg.x11.event.xbutton.button = Button1;
    event.type = SDL_SYSWMEVENT;
    event.syswm.msg = &message;
    event.common.timestamp = ticks;
  }
};

// Adds the event as it is: a push would stamp it with the tick count of now. SDL copies a
// window-system event's message.
void addToQueue(SDL_Event event) {
  ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0), 1) << SDL_GetError();
}

// A 0.2 s click whose release the loop took 0.8 s after its press (a slow frame): SDL stamps each
// event when it took it, X stamped each when it happened. The click stays a tap, not a long press.
TEST_F(ApplicationInput, AClickAcrossASlowFrameKeepsTheLengthXGaveIt) {
  ui::Window& window = openWindow({200, 100});
  application->launch(std::nullopt);
  int taps = 0;
  ui::View* target = window.rootView().addSubview(std::make_unique<ui::View>(ui::Rect{0, 0, 200, 100}));
  target->addGestureRecognizer(std::make_unique<ui::TapGestureRecognizer>([&taps](ui::GestureRecognizer&) { ++taps; }));

  const uint32_t ticks = SDL_GetTicks();
  // The server's clock is its own, far from SDL's tick count.
  const Time server = 9'000'000;
  struct Button {
    uint32_t sdlType;
    int xType;
    Time serverTime;
    uint32_t ticksAgo;
  };
  for (const Button& button : {Button{SDL_MOUSEBUTTONDOWN, ButtonPress, server, 900},
                               Button{SDL_MOUSEBUTTONUP, ButtonRelease, server + 200, 100}}) {
    addToQueue(HandedOnButton(button.xType, button.serverTime, ticks - button.ticksAgo).event);
    SDL_Event sdl = testsupport::sdlMouseEvent(button.sdlType, SDL_BUTTON_LEFT, 60, 30);
    sdl.common.timestamp = ticks - button.ticksAgo;
    addToQueue(sdl);
  }
  clock.advance(3);
  application->runLoop().runPending();
  EXPECT_EQ(taps, 1) << "a 0.2 s click is a tap however late the loop took its release";
}

}  // namespace
