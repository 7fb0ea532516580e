// The plug-in's editing screen as its host shows it, in a real window under the scripted driver:
// the plug-in's build variant, the root menu made on demand and freed at the end, and the host's
// own 44-point bar over the top of the screen. The pictures test runs it in child processes.
#include <cstdio>
#include <memory>
#include <optional>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/Tools/MenuFactoryManager.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/EditingScreen/EditingScreenHost.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/TestMarkers.h"
#include "platform/ui/Application.h"

namespace {

constexpr double kRootMenuExtensionWindowHostBar = 44;

// Tells the driving test when a photo is shown; there is nothing to navigate.
class RootMenuExtensionWindowHost : public EditingScreenHost {
 public:
  void imageWasOpened() override { platform::printTestMarker("loaded"); }
  void lastSessionRestored() override { imageWasOpened(); }
  bool imageOpenedFromGallery() override { return false; }
  void setImageOpenedFromGallery(bool) override {}
  void pushWorkViewController() override {}
  bool checkIfSessionIsGoigBeRemoved() override { return false; }
  void returnToStartScreen() override {}
};

// The editing screen under a host bar of its own.
class RootMenuExtensionWindowScreen : public RetouchViewController {
 public:
  using RetouchViewController::RetouchViewController;
  double getExtensionTopBarHeight() override { return kRootMenuExtensionWindowHostBar; }
};

bool releaseEditor(RetouchViewController& screen) {
  OpenGLRetouchView::Scope scope = screen.retouchView()->tryScope();
  if (!scope) return false;
  screen.setImageProvider(nullptr);
  destroyPhotoEditor();
  return true;
}

}  // namespace

int main() {
  std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  if (!driver) {
    std::fputs("The host runs only under the scripted driver (MENDORA_DRIVER_FD or MENDORA_DRIVER_SCRIPT)\n", stderr);
    return 2;
  }
  setBuildVariant(BuildVariant::Extension);
  RootMenu::setRootMenuMaker([] { return std::make_unique<EditingRootMenu>(); });
  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 2;
  const platform::DeviceProfile::Points points = platform::DeviceProfile::firstWindowPoints();
  ui::Window* window = application->setWindow(ui::Window::create("Plug-in editing screen", {points.width, points.height}));
  if (window == nullptr) return 2;
  registerPhotoEditorSessionTypes();
  registerImageProviderSessionTypes();
  registerPhotoEditorToolSessionTypes();
  installPhotoEditorTools();
  // The program's tool menus, which the root menu hosts.
  MenuFactoryManager::installMenuFactoryMaker(getMenuFactory);

  // Made before the screen, which then sets this one up rather than making its own.
  RootMenu::rootMenu();
  RootMenuExtensionWindowHost host;
  auto owned = std::make_unique<RootMenuExtensionWindowScreen>(
      host, [window] { return window->glContext().createSharedContext(); });
  RetouchViewController& screen = *owned;
  window->setRootViewController(std::move(owned));
  RootMenu::rootMenu().updateBottomContainerView();
  auto hostBar = std::make_unique<ui::View>(ui::Rect(0, 0, points.width, kRootMenuExtensionWindowHostBar));
  hostBar->setBackgroundColor(ui::Color::rgb(247, 247, 247));
  hostBar->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  window->rootView().addSubview(std::move(hostBar));
  application->launch(std::nullopt);
  application->run();

  driver.reset();
  screen.retouchView()->stopAnimation();
  if (!releaseEditor(screen)) {
    std::fputs("A job still held the editing view at the end\n", stderr);
    return 3;
  }
  RootMenu::freeRootMenu();
  return 0;
}
