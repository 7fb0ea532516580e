// A run loop on a virtual clock, installed as the main one for the length of a test.
#pragma once

#include "platform/RunLoop.h"

#include <algorithm>
#include <memory>

namespace testsupport {

// Timers, delayed performs, animations and glides all read this clock: a test moves it and runs
// what fell due, without waiting.
class VirtualMainRunLoop {
 public:
  explicit VirtualMainRunLoop(double start = 0, std::unique_ptr<platform::RunLoopEventSource> eventSource = nullptr)
      : clock(start), loop(clock, std::move(eventSource)) {
    platform::RunLoop::setMain(&loop);
  }
  ~VirtualMainRunLoop() { platform::RunLoop::setMain(nullptr); }
  VirtualMainRunLoop(const VirtualMainRunLoop&) = delete;
  VirtualMainRunLoop& operator=(const VirtualMainRunLoop&) = delete;

  // One step of the clock, then whatever fell due.
  void advance(double seconds) {
    clock.advance(seconds);
    loop.runPending();
  }
  // Steps of one display frame at most, as a screen showing an animation sees it.
  void advanceByFrames(double seconds) {
    const double end = clock.now() + seconds;
    while (clock.now() + 1e-9 < end) advance(std::min(1.0 / 60, end - clock.now()));
  }

  platform::VirtualClock clock;
  platform::RunLoop loop;
};

}  // namespace testsupport
