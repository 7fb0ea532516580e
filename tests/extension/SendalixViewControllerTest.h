// The plug-in's controller under test: the real editor on a headless context with recording tools, a recording root menu made on demand, the main run loop on a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extension/SendalixViewController.h"
#include "tests/support/DefaultRootMenu.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/RecordingTool.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/ToolCallLog.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace sendalix_view_controller_test {

// The recording root menu, with the calls only the plug-in's controller makes, and notes of the
// test in the same ordered log.
class SendalixRecordingRootMenu : public DefaultRootMenu {
 public:
  SendalixRecordingRootMenu();
  ~SendalixRecordingRootMenu() override;

  void initRootMenuWithView(ui::View& view, RetouchViewControllerDelegate& delegate) override;
  void updateBottomContainerView() override { record("updateBottomContainerView"); }
  void showAdditionalControlsIfNeeded() override { record("showAdditionalControlsIfNeeded"); }
  void note(std::string line) { record(std::move(line)); }

  // Root menus made and not yet destroyed, and made in all, in this process.
  static inline int alive = 0;
  static inline int made = 0;
};

class SendalixViewControllerTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the controller and loads its view (viewDidLoad).
  void loadController();
  // Lets every job end, then destroys the controller, as a host releasing it does.
  void releaseController();
  // The main loop pumped as testsupport::MainLoopPump says, for the controller's jobs.
  bool pumpUntil(const std::function<bool()>& done) { return pump.until(done); }
  bool pumpUntilIdle();
  // The engine switched to the menu, its tool calls so far taken; false when the switch did not settle.
  bool switchEngineTo(int menu);
  // Tool calls so far (taken), each "doAction <code> <x> <y> (<thread>)", only those that start
  // with one of the prefixes.
  std::vector<std::string> takeToolCalls(const std::vector<std::string>& prefixes);
  // The installed root menu's calls so far that start with one of the prefixes.
  std::vector<std::string> rootMenuCalls(const std::vector<std::string>& prefixes) const;
  SendalixRecordingRootMenu& rootMenu() const;

  // Hears every recorded tool call first ("<operation> <arguments>") on the calling thread; it may
  // block as the engine would. Set it while no job runs.
  std::function<void(const std::string& call)> toolCallHook;

  testsupport::VirtualMainRunLoop mainLoop{100};
  testsupport::MainLoopPump pump{mainLoop, [this] { return nothingRuns(); }};
  std::optional<SysInfoTestApi::ScopedProfile> device;
  // The device the controller is made on; set before loadController.
  platform::DeviceProfile deviceProfile = SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 480, 1);
  std::optional<mendora_test::RecordingToolFactory> tools;
  std::unique_ptr<SendalixViewController> controller;

 private:
  // Every job has ended and no main-thread engine call waits.
  bool nothingRuns() const;
  void watchTools();
  testsupport::ToolCallLog m_toolCalls{[this](const std::string& call) {
    if (toolCallHook) toolCallHook(call);
  }};
};

}  // namespace sendalix_view_controller_test
