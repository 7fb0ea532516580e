// The editing screen alone in a real window, under the scripted driver: the program the editing screen's end-to-end test runs in child processes.
#include <cstdio>
#include <memory>
#include <optional>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "Retouch/Sources/EditingScreen/EditingScreenHost.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/Clock.h"
#include "platform/TestMarkers.h"
#include "platform/ui/Application.h"

namespace {

// The window shows the editing screen from the start, so there is nothing to navigate. Like the
// program's window manager, it tells the driving test when a photo is shown.
class WindowHost : public EditingScreenHost {
 public:
  void imageWasOpened() override { platform::printTestMarker("loaded"); }
  void lastSessionRestored() override { imageWasOpened(); }
  bool imageOpenedFromGallery() override { return false; }
  void setImageOpenedFromGallery(bool) override {}
  void pushWorkViewController() override {}
  bool checkIfSessionIsGoigBeRemoved() override { return false; }
  void returnToStartScreen() override {}
};

// The editor goes before the view whose display it keeps; false when a job still holds the view.
bool releaseEditor(RetouchViewController& screen) {
  OpenGLRetouchView::Scope scope = screen.retouchView()->tryScope();
  if (!scope) return false;
  screen.setImageProvider(nullptr);
  destroyPhotoEditor();
  return true;
}

}  // namespace

int main() {
  // Made first, as a program's main would: its commands wait for the launch.
  std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  if (!driver) {
    std::fputs("The host runs only under the scripted driver (MENDORA_DRIVER_FD or MENDORA_DRIVER_SCRIPT)\n", stderr);
    return 2;
  }
  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 2;
  ui::Window* window = application->setWindow(ui::Window::create("Editing screen", {640, 480}));
  if (window == nullptr) return 2;
  registerPhotoEditorSessionTypes();
  registerImageProviderSessionTypes();
  registerPhotoEditorToolSessionTypes();
  installPhotoEditorTools();

  WindowHost host;
  auto owned = std::make_unique<RetouchViewController>(host, [window] { return window->glContext().createSharedContext(); });
  RetouchViewController& screen = *owned;
  window->setRootViewController(std::move(owned));
  application->launch(std::nullopt);
  application->run();

  driver.reset();
  screen.retouchView()->stopAnimation();
  if (!releaseEditor(screen)) {
    std::fputs("A job still held the editing view at the end\n", stderr);
    return 3;
  }
  return 0;
}
