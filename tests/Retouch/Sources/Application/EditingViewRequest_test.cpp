// The window manager and the start screen's request for the editing view, made on a thread of its own.
#include "MendoraAppTest.h"

#include <chrono>
#include <thread>

#include "Retouch/Help/MendoraHelpScreens.h"
#include "Retouch/Sources/UserInterface/FirstScreenViewController.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Window.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/ThreadGate.h"

namespace application_test {
namespace {

// A manager whose start-screen request stays inside the call until the gate opens, as a thread
// that lost the processor on a busy machine.
class ManagerWithHeldRequest : public RoveredUvoradu {
 public:
  ManagerWithHeldRequest(HelpScreens& help, testsupport::ThreadGate& gate)
      : RoveredUvoradu(help, platform::UserDefaults::standardUserDefaults()), m_gate(gate) {}

  void loadRetouchView() override {
    m_gate.pass();
    RoveredUvoradu::loadRetouchView();
  }

 private:
  testsupport::ThreadGate& m_gate;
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
  gate.waitUntilEntered();
  ui::Window* window = delegate->window();
  ASSERT_NE(window, nullptr);

  // A manager that does not wait takes its screens out of the window while the request is held.
  // A waiting one never does: how long the gate stays closed only decides how surely the fault
  // shows, never whether a waiting manager passes.
  bool screensShownWhileHeld = true;
  std::thread releaser([&] {
    testsupport::LoadScaledDeadline grace(std::chrono::milliseconds(300));
    while (window->rootViewController() != nullptr && !grace.passed())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    screensShownWhileHeld = window->rootViewController() != nullptr;
    gate.open();
  });
  manager.reset();
  releaser.join();
  EXPECT_TRUE(screensShownWhileHeld) << "the manager took its screens away before the request ended";
}

}  // namespace
}  // namespace application_test
