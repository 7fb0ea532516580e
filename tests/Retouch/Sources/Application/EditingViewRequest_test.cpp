// The window manager and the start screen's request for the editing view, made on a thread of its own.
#include "MendoraAppTest.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "Retouch/Help/MendoraHelpScreens.h"
#include "Retouch/Sources/Application/MainNavigationController.h"
#include "Retouch/Sources/UserInterface/FirstScreenViewController.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ViewController.h"
#include "tests/support/BlockedThread.h"
#include "tests/support/ThreadGate.h"

namespace application_test {
namespace {

// A manager whose start-screen request stays inside the call until the gate opens, as a thread
// that lost the processor on a busy machine.
class ManagerWithHeldRequest : public RoveredUvoradu {
 public:
  ManagerWithHeldRequest(HelpScreens& help, testsupport::ThreadGate& gate)
      : RoveredUvoradu(help, platform::UserDefaults::standardUserDefaults()), m_pass(gate.passage()) {}

  void loadRetouchView() override {
    m_pass();
    RoveredUvoradu::loadRetouchView();
  }

 private:
  testsupport::ThreadGate::Passage m_pass;
};

// A screen on top of the manager's stack that tells, on the main thread, when the stack leaves the
// window.
class LeavingWitness : public ui::ViewController {
 public:
  explicit LeavingWitness(std::function<void()> leaving) : m_leaving(std::move(leaving)) {}
  void viewWillDisappear(bool /*animated*/) override { m_leaving(); }

 private:
  std::function<void()> m_leaving;
};

using EditingViewRequest = MendoraAppTest;

// The program may quit while the start screen's request is still inside the manager: the manager
// waits for it before anything of its own goes, so the screens still show when the request goes on.
TEST_F(EditingViewRequest, TheManagerGoesOnlyOnceTheStartScreensRequestHasEnded) {
  delegate = std::make_unique<AppDelegate>(platform::UserDefaults::standardUserDefaults());
  application = ui::Application::create(*delegate, clock);
  ASSERT_TRUE(application);
  MendoraHelpScreens help;
  testsupport::ThreadGate gate;
  auto manager = std::make_unique<ManagerWithHeldRequest>(help, gate);
  ASSERT_TRUE(manager->createViewsUsingAppDelegate(*delegate));
  // Its view's loading starts the request.
  manager->firstViewController()->view();
  ASSERT_TRUE(gate.waitUntilEntered()) << "the start screen did not ask its manager for the editing view";

  // A manager that does not wait takes its screens out of the window while the request is held,
  // then waits as its start screen goes. The hold ends once the main thread waits, whichever way.
  std::atomic<bool> released{false};
  std::atomic<bool> leftWhileHeld{false};
  manager->mainNavigationController()->pushViewController(
      std::make_unique<LeavingWitness>([&] { leftWhileHeld = !released; }), false);
  std::thread releaser([&, mainThread = testsupport::currentThreadId()] {
    EXPECT_TRUE(testsupport::waitUntilThreadBlocks(mainThread)) << "the main thread never waited";
    released = true;
    gate.open();
  });
  manager.reset();
  releaser.join();
  EXPECT_FALSE(leftWhileHeld) << "the manager took its screens away before the request ended";
}

}  // namespace
}  // namespace application_test
