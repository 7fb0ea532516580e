// The editing screen in a real window under the scripted driver: what the tests' host programs,
// run in child processes by the end-to-end and pictures tests, have in common.
#pragma once

#include <memory>
#include <string>

#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "Retouch/Sources/EditingScreen/EditingScreenHost.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "platform/Clock.h"
#include "platform/ui/Application.h"

namespace testsupport {

// The window shows the editing screen from the start, so there is nothing to navigate. Like the
// program's window manager, the host tells the driving test when a photo is shown.
class EditingScreenMarkingHost : public EditingScreenHost {
 public:
  void imageWasOpened() override;
  void lastSessionRestored() override { imageWasOpened(); }
  bool imageOpenedFromGallery() override { return false; }
  void setImageOpenedFromGallery(bool) override {}
  void pushWorkViewController() override {}
  bool checkIfSessionIsGoigBeRemoved() override { return false; }
  void returnToStartScreen() override {}
};

// One host program's run, in the order of a program's main: the driver, the window, the screen,
// the run, the engine's end.
class EditingScreenWindowRun {
 public:
  // Starts the scripted driver first, as a program's main would: its commands wait for the launch.
  EditingScreenWindowRun();
  ~EditingScreenWindowRun();

  // False, said on stderr, when the environment asks for no driver: the host runs only under one.
  bool driven() const { return m_driver != nullptr; }
  // The application and its window, the engine's session types registered and its tools
  // installed; null when there is no window.
  ui::Window* openWindow(const std::string& title, ui::Size size);
  EditingScreenHost& host() { return m_host; }
  // The engine's context for the screen, shared with the window's.
  RetouchViewController::ContextMaker contextMaker() const;
  // The screen becomes the window's root.
  void show(std::unique_ptr<RetouchViewController> screen);
  // Launches and runs until the driver ends the run, then lets the editor go before the view whose
  // display it keeps: 0, or 3 (said on stderr) when a job still held the view.
  int runToEnd();

 private:
  std::unique_ptr<automation::ScriptedDriver> m_driver;
  platform::SystemClock m_clock;
  ui::ApplicationDelegate m_delegate;
  std::unique_ptr<ui::Application> m_application;
  ui::Window* m_window = nullptr;
  EditingScreenMarkingHost m_host;
  RetouchViewController* m_screen = nullptr;
};

}  // namespace testsupport
