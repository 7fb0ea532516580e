// The application's fixture: the real application delegate and window over SDL's offscreen driver, the main run loop on a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Retouch/Sources/Application/AppDelegate.h"
#include "Retouch/Sources/Application/MainNavigationController.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "platform/Clock.h"
#include "tests/support/TemporaryFolder.h"

namespace application_test {

class MendoraAppTest : public testing::Test {
 protected:
  MendoraAppTest();
  void SetUp() override;
  void TearDown() override;

  // The program's launch (with the file it was started with, if any), as main does it.
  void launch(std::optional<std::string> file = std::nullopt);
  // The launch, then until the editing screen's GL start-up has finished and nothing runs.
  void launchAndStart(std::optional<std::string> file = std::nullopt);
  // Runs the main loop on the virtual clock a frame at a time until done answers true (false
  // after 60 s of wall time).
  bool pumpUntil(const std::function<bool()>& done);
  bool pumpUntilIdle();
  // The window closed: the delegate's termination, then the application goes.
  void quit();

  RoveredUvoradu& manager() const { return *delegate->manager(); }
  RetouchViewController& screen() const { return manager().retouchViewController(); }
  MainNavigationController& navigation() const { return *manager().mainNavigationController(); }
  // The engine's active menu, read in the editing view's scope.
  int activeEngineMenu() const;
  // The text of the alert presented over what shows, or empty.
  std::string presentedAlert() const;
  // A small photo in the test's folder.
  std::string writePhoto(const std::string& name) const;

  platform::VirtualClock clock{100};
  testsupport::TemporaryFolder folder;
  std::unique_ptr<AppDelegate> delegate;
  std::unique_ptr<ui::Application> application;
  // What the delegate asked of the desktop services.
  std::vector<std::vector<QuickAction>> installedQuickActions;
  int storeSaves = 0;
  bool storeSaveFails = false;
  // Runs inside the termination's store save, while the screens and the editor still exist.
  std::function<void()> duringStoreSave;
};

}  // namespace application_test
