// editing_panels_demo PANEL PHOTO: the program's editing screen over the photo, with one of its
// panels that no control of the program opens, so that a person can look at it: the history (the
// tablet's side panel, the phone's strip), the EXIF sample panel, the layers list or the tool-help
// overlay. Settings, sessions and caches live in folders of the demo's own ("editing_panels_demo"
// in place of "mendora"), so the program's own sessions stay as they are. Obeys the scripted driver
// like the program. Not part of the product.
//
//   build/editing_panels_demo history photo.jpg
//   MENDORA_DEVICE_PROFILE="phone 375x667@2" build/editing_panels_demo history photo.jpg
#include "Retouch/Sources/Application/AppDelegate.h"
#include "Retouch/Sources/Application/MendoraLaunch.h"
#include "Retouch/Sources/Application/RoveredUvoradu.h"
#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "Retouch/Sources/Controls/LayersViewIPad.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Clock.h"
#include "platform/ProgramName.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// The root menu's frames are the window's: the layers list takes the side panel's place.
void showLayersList(EditingRootMenu&) {
  ui::Application* application = ui::Application::sharedApplication();
  if (application == nullptr || application->window() == nullptr) return;
  ui::View& root = application->window()->rootView();
  const double top = EditingRootMenu::topBarHeight();
  const ui::Rect frame{root.bounds().size.width - EditingRootMenu::KSidePanelWidth, top, EditingRootMenu::KSidePanelWidth,
                       root.bounds().size.height - top};
  auto layers = std::make_unique<LayersViewIPad>(frame);
  layers->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleHeight);
  root.addSubview(std::move(layers));
}

const std::map<std::string, std::function<void(EditingRootMenu&)>>& editingPanels() {
  static const std::map<std::string, std::function<void(EditingRootMenu&)>> kPanels{
      {"history",
       [](EditingRootMenu& menu) {
         if (SysInfo::sharedInfo().deviceProfile().isPad()) {
           menu.onTopToolbarBtnsPressediPad(TopToolBarView::kChangesTag);
         } else {
           menu.showIPhoneHistory();
         }
       }},
      {"exif", [](EditingRootMenu& menu) { menu.onTopToolbarBtnsPressediPad(EditingRootMenu::KExifPanelTag); }},
      {"layers", &showLayersList},
      {"help", [](EditingRootMenu& menu) { menu.showHelpViewWithText("Tool help"); }},
  };
  return kPanels;
}

}  // namespace

int main(int argc, char** argv) {
  // Its own folders, before anything reads a folder or a setting: the program's stay untouched.
  platform::ProgramName::fix("editing_panels_demo");
  const auto panel = argc == 3 ? editingPanels().find(argv[1]) : editingPanels().end();
  if (panel == editingPanels().end()) {
    std::fprintf(stderr, "Usage: %s PANEL PHOTO\nPANEL is one of:\n", argv[0]);
    for (const auto& [name, show] : editingPanels()) std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
  }
  const std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  prepareEngine();
  platform::SystemClock clock;
  AppDelegate delegate(platform::UserDefaults::standardUserDefaults());
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  application->launch(std::string(argv[2]));
  if (delegate.manager() == nullptr) return 1;
  // Once the photo is shown and nothing runs on it any more, the panel comes, once.
  const std::function<void(EditingRootMenu&)> show = panel->second;
  const std::shared_ptr<platform::Timer> poll = application->runLoop().scheduleTimer(0.1, true, [&delegate, show](platform::Timer& timer) {
    RetouchViewController& screen = delegate.manager()->retouchViewController();
    auto* menu = dynamic_cast<EditingRootMenu*>(&RootMenu::rootMenu());
    if (!screen.getImageWasOpened() || screen.runningJobs() != 0 || menu == nullptr) return;
    timer.invalidate();
    show(*menu);
  });
  application->run();
  return 0;
}
