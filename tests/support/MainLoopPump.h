// Running the tests' virtual main loop a frame at a time until a state holds, or until a screen's jobs and the steps they handed over have all run.
#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace testsupport {

// Whether nothing runs, asked again after one more pass of the main loop once nothing runs: a job
// hands its last step to the main loop just before it stops counting as running, and that step
// may start more work.
inline bool idleAfterAPass(platform::RunLoop& mainLoop, const std::function<bool()>& nothingRuns) {
  if (!nothingRuns()) return false;
  mainLoop.runPending();
  return nothingRuns();
}

// For a screen whose jobs hand their last step to the main loop: nothingRuns answers whether the
// screen's jobs have all ended and no engine call waits for its view's scope.
class MainLoopPump {
 public:
  static constexpr std::chrono::seconds KDefaultWait{30};

  MainLoopPump(VirtualMainRunLoop& mainLoop, std::function<bool()> nothingRuns)
      : m_mainLoop(mainLoop), m_nothingRuns(std::move(nothingRuns)) {}

  // A frame of the virtual clock at a time until done answers true; false when it has not within
  // the limit.
  bool until(const std::function<bool()>& done, std::chrono::seconds wait = KDefaultWait) {
    LoadScaledDeadline deadline(wait);
    while (!deadline.passed()) {
      m_mainLoop.advance(1.0 / 60);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Until idleAfterAPass holds; asked before the first frame too, and no frame is run when it
  // already holds: what an ended job handed over may be all that is left.
  bool untilIdle() {
    return idleAfterAPass() || until([this] { return idleAfterAPass(); });
  }
  bool idleAfterAPass() { return testsupport::idleAfterAPass(m_mainLoop.loop, m_nothingRuns); }

 private:
  VirtualMainRunLoop& m_mainLoop;
  std::function<bool()> m_nothingRuns;
};

}  // namespace testsupport
