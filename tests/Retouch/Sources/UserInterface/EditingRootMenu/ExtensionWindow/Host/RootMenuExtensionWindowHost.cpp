// The plug-in's editing screen as its host shows it, in a real window under the scripted driver:
// the plug-in's build variant, the root menu made on demand and freed at the end, and the host's
// own 44-point bar over the top of the screen. The pictures test runs it in child processes.
#include <memory>

#include "OpenGL/Tools/MenuFactoryManager.h"
#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "platform/DeviceProfile.h"
#include "tests/support/EditingScreenWindowRun.h"

namespace {

constexpr double kRootMenuExtensionWindowHostBar = 44;

// The editing screen under a host bar of its own.
class RootMenuExtensionWindowScreen : public RetouchViewController {
 public:
  using RetouchViewController::RetouchViewController;
  double getExtensionTopBarHeight() override { return kRootMenuExtensionWindowHostBar; }
};

}  // namespace

int main() {
  testsupport::EditingScreenWindowRun run;
  if (!run.driven()) return 2;
  setBuildVariant(BuildVariant::Extension);
  RootMenu::setRootMenuMaker([] { return std::make_unique<EditingRootMenu>(); });
  const platform::DeviceProfile::Points points = platform::DeviceProfile::firstWindowPoints();
  ui::Window* window = run.openWindow("Plug-in editing screen", {points.width, points.height});
  if (window == nullptr) return 2;
  // The program's tool menus, which the root menu hosts.
  MenuFactoryManager::installMenuFactoryMaker(getMenuFactory);

  // Made before the screen, which then sets this one up rather than making its own.
  RootMenu::rootMenu();
  run.show(std::make_unique<RootMenuExtensionWindowScreen>(run.host(), run.contextMaker()));
  RootMenu::rootMenu().updateBottomContainerView();
  auto hostBar = std::make_unique<ui::View>(ui::Rect(0, 0, points.width, kRootMenuExtensionWindowHostBar));
  hostBar->setBackgroundColor(ui::Color::rgb(247, 247, 247));
  hostBar->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  window->rootView().addSubview(std::move(hostBar));
  const int status = run.runToEnd();
  if (status == 0) RootMenu::freeRootMenu();
  return status;
}
