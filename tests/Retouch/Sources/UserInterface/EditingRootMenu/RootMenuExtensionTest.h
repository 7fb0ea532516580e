// The plug-in's root menu under test: made on demand by RootMenu::rootMenu() in the plug-in's
// build variant over the real editing screen and engine, its delegate a host screen whose own top
// bar is 44 points high, on a phone or a tablet.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EditingRootMenuTest.h"
#include "EditingRootMenuTransientTest.h"
#include "Retouch/Sources/UserInterface/ExportDestinations.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"

// What the plug-in's root menu holds that only it has.
class RootMenuExtensionTestApi {
 public:
  static ApplyMenu* applyBar(EditingRootMenu& rootMenu) { return rootMenu.m_applyBottomMenu.get(); }
};

namespace editing_root_menu_test {

// The plug-in's screen as the root menu's delegate: the engine work goes to the real editing
// screen; the host's bar height is answered; the rest is recorded.
class RootMenuExtensionHostScreen : public RetouchViewControllerDelegate, public ExportDestinations {
 public:
  static constexpr double KHostBarHeight = 44;

  void startRetouching() override { editingScreen->startRetouching(); }
  void performInEngineScope(const char* what, std::function<void()> work) override {
    editingScreen->performInEngineScope(what, std::move(work));
  }
  bool tryInEngineScope(const char* what, const std::function<void()>& work) override {
    return editingScreen->tryInEngineScope(what, work);
  }
  ui::NavigationController* getNavigationController() override { return editingScreen->getNavigationController(); }
  void setImageWasOpened(bool opened) override { record(opened ? "setImageWasOpened 1" : "setImageWasOpened 0"); }
  void presentController(std::unique_ptr<ui::ViewController>) override { record("presentController"); }
  std::string getCurrentImageProvider() override { return "JPG"; }
  ExportDestinations* getExportDestinations() override { return this; }
  double getExtensionTopBarHeight() override { return hostBarHeight; }

  void saveToLibrary() override { record("saveToLibrary"); }
  void saveWithHistory() override { record("saveWithHistory"); }
  void sendEmail() override { record("sendEmail"); }
  void postToSocialNetwork(int option) override { record("postToSocialNetwork " + std::to_string(option)); }
  bool canShowOpenInMenuForInstagram() override { return false; }
  std::string getExportImageFilePath() override { return "/export.jpg"; }
  std::string getFilePathToShare() override { return "/share.jpg"; }

  RetouchViewControllerDelegate* editingScreen = nullptr;
  double hostBarHeight = KHostBarHeight;
  std::vector<std::string> calls;

 private:
  void record(std::string call) { calls.push_back(std::move(call)); }
};

struct RootMenuExtensionDevice {
  const char* name;
  platform::UserInterfaceIdiom idiom;
  double width;
  double height;
};

class RootMenuExtensionTest : public editing_screen_test::EditingScreenTest,
                              public testing::WithParamInterface<RootMenuExtensionDevice> {
 protected:
  RootMenuExtensionTest();
  void SetUp() override;
  void TearDown() override;

  // The installed root menu, made by the maker on first use.
  EditingRootMenu& rootMenu();
  // A new root menu (made by rootMenu()) over the screen, as the plug-in's controller sets it up.
  void setUpRootMenu();
  void choose(int tool, int parameter);
  std::vector<std::string> toolCalls(const std::vector<std::string>& names);
  bool isPhone() const { return GetParam().idiom == platform::UserInterfaceIdiom::Phone; }
  ui::View& rootView() { return screen->view(); }

  RootMenuExtensionHostScreen hostScreen;
  EditingRootMenuTransientMakers makers;

 private:
  std::optional<SysInfoTestApi::ScopedProfile> m_device;
  MenuFactoryManager::Maker m_previousFactory;
};

// The devices the plug-in's screens are tried on.
inline auto rootMenuExtensionDevices() {
  return testing::Values(RootMenuExtensionDevice{"Phone", platform::UserInterfaceIdiom::Phone, 320, 480},
                         RootMenuExtensionDevice{"Tablet", platform::UserInterfaceIdiom::Pad, 480, 360});
}

inline std::string rootMenuExtensionDeviceName(const testing::TestParamInfo<RootMenuExtensionDevice>& info) {
  return info.param.name;
}

}  // namespace editing_root_menu_test
