// The editing screen's fixture: the controller in a navigation controller over a recording host, the real editor on a headless context, the main run loop on a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/Tools/UserInterface/MendoraUserInterfaceImpl.h"
#include "Retouch/Sources/EditingScreen/EditingScreenHost.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "tests/support/DefaultRootMenu.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/RecordingTool.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/ToolCallLog.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace editing_screen_test {

// The window manager: records its calls and shows the editing screen in a navigation controller
// above a plain start screen.
class NavigationHost : public EditingScreenHost {
 public:
  NavigationHost();

  void imageWasOpened() override { record("imageWasOpened"); }
  bool imageOpenedFromGallery() override { return fromGallery; }
  void setImageOpenedFromGallery(bool value) override {
    fromGallery = value;
    record(value ? "setImageOpenedFromGallery 1" : "setImageOpenedFromGallery 0");
  }
  void pushWorkViewController() override;
  bool checkIfSessionIsGoigBeRemoved() override {
    record("checkIfSessionIsGoigBeRemoved");
    return false;
  }
  void returnToStartScreen() override { record("returnToStartScreen"); }
  std::unique_ptr<ui::ViewController> createInfoScreen() override {
    record("createInfoScreen");
    return infoScreen ? infoScreen() : nullptr;
  }

  std::vector<std::string> calls() const;

  bool fromGallery = false;
  // Makes the screen createInfoScreen answers; unset, it answers null.
  std::function<std::unique_ptr<ui::ViewController>()> infoScreen;
  // The screen until it is pushed; the navigation controller owns it afterwards.
  std::unique_ptr<RetouchViewController> screen;
  ui::NavigationController navigation;

 private:
  void record(const std::string& call);
  mutable std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

// The engine's user interface, refusing (answering 0) to store undo blobs of a tile's size while `refuseTiles`
// is set (the metadata blobs of an opening stay small and are stored).
class TileRefusingUserInterface : public MendoraUserInterfaceImpl {
 public:
  static constexpr int KTileBlobBytes = 64 * 1024;
  int saveUndoData(const void* data, int length) override;
  static inline std::atomic<bool> refuseTiles{false};
};

// Recording tools for the desktop, the start screen and the removal; every tool call is logged
// with the thread it came on ("main" or "worker").
class EditingScreenTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Lets every job end, then destroys the editor and the screen, as leaving the screen does.
  void closeScreen();

  // Creates the screen and loads its view; GL start-up then runs in the background.
  void createScreen(RetouchViewController::UserInterfaceMaker makeUserInterface =
                        RetouchViewController::makeEngineUserInterface);
  // The main loop pumped as testsupport::MainLoopPump says, for this screen's jobs.
  bool pumpUntil(const std::function<bool()>& done) { return pump.until(done); }
  bool pumpUntilIdle();
  bool idleAfterAPass() { return pump.idleAfterAPass(); }
  // The screen with GL initialisation finished.
  void startScreen(RetouchViewController::UserInterfaceMaker makeUserInterface =
                       RetouchViewController::makeEngineUserInterface);
  // The screen started and switched to the removal menu, its tool calls so far taken; false when
  // the switch did not settle.
  bool startInRemovalMenu();
  // Tool calls so far (taken), each "doAction <code> <x> <y> (<thread>)", only those that start
  // with one of the prefixes.
  std::vector<std::string> takeToolCalls(const std::vector<std::string>& prefixes);
  // The root menu's calls so far that start with one of the prefixes.
  std::vector<std::string> rootMenuCalls(const std::vector<std::string>& prefixes) const;
  // The text of the alert the screen presents, or empty.
  std::string presentedAlert() const;
  // Writes a JPEG of width x height smooth colours (blue 128 throughout), with a dark square of
  // the side at (left, top) when the side is above 0.
  static void writeJpeg(const std::string& path, int width, int height, int left = 0, int top = 0, int side = 0);
  std::string temporaryFile(const std::string& name) const;

  // A tool's doAction with this code throws PEDiskSpaceError (none while -1).
  std::atomic<int> failingAction{-1};
  // Hears every recorded tool call first ("<operation> <arguments>"), on the calling thread; it may
  // block or throw as the engine would. Set it while no job runs.
  std::function<void(const std::string& call)> toolCallHook;

  testsupport::VirtualMainRunLoop mainLoop{100};
  testsupport::MainLoopPump pump{mainLoop, [this] { return nothingRuns(); }};
  SysInfoTestApi::ScopedProfile device{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 320, 240, 1)};
  // Recording tools for the desktop, the start screen and the removal, unless a test clears
  // recordingTools in its constructor to run the program's own tools.
  bool recordingTools = true;
  // The recording desktop tool is also the image history (RecordingHistoryTool).
  bool recordingDesktopHistory = false;
  std::optional<mendora_test::RecordingToolFactory> tools;
  // Installed before the screen, which then records its calls here in place of making its own.
  DefaultRootMenu recordingRootMenu;
  NavigationHost host;
  RetouchViewController* screen = nullptr;

 private:
  // Every job has ended and no main-thread engine call waits.
  bool nothingRuns() const;
  void watchTools();
  void hearToolCall(const std::string& call);
  testsupport::ToolCallLog m_toolCalls{[this](const std::string& call) { hearToolCall(call); }};
};

}  // namespace editing_screen_test
