// What the crop, liquify and red-eye menu tests share: the three menus described once, a recording
// root menu that keeps the registered menu, and a liquify tool double.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/Tools/PhotoEditorToolMenuInterface.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/UIMenu/CropTool/CropToolMenu.h"
#include "Retouch/UIMenu/LiquifyTool/LiquifyToolMenu.h"
#include "Retouch/UIMenu/RedEyeTool/RedEyeToolMenu.h"
#include "tests/Retouch/UIMenu/WorkPanelRootMenu.h"

namespace crop_liquify_red_eye_test {

// One of the three menus: its engine menu, registration, panel and row.
struct SmallToolMenuCase {
  const char* name;
  EActiveMenu menu;
  std::function<std::unique_ptr<WorkPanelToolMenu>()> makeMenu;
  const char* registration;
  const char* unregistration;
  const char* panelTitle;
  std::vector<int> rowTags;
  double phoneHeight;
  double largePhoneHeight;
  // The reference pictures' names start with it.
  const char* goldenPrefix;
};

inline std::ostream& operator<<(std::ostream& out, const SmallToolMenuCase& c) { return out << c.name; }

inline const std::vector<SmallToolMenuCase>& smallToolMenuCases() {
  static const std::vector<SmallToolMenuCase> cases{
      {"crop", KMenuCrop, [] { return std::make_unique<CropToolMenu>(); }, "setCurrentToolMenu:menu,5,2,Crop",
       "setCurrentToolMenu:null,5,0,", "Crop", {109, 104, 106}, 164, 127, "crop"},
      {"liquify", KMenuLiquify, [] { return std::make_unique<LiquifyToolMenu>(); },
       "setCurrentToolMenu:menu,16,2,Liquify", "setCurrentToolMenu:null,1,0,", "Liquify", {115, 102, 106}, 164, 127, "liquify"},
      {"redEye", KMenuRedEye, [] { return std::make_unique<RedEyeToolMenu>(); },
       "setCurrentToolMenu:menu,17,2,Red Eye", "setCurrentToolMenu:null,1,0,", "Red eye", {105, 101}, 164, 164, "red_eye"},
  };
  return cases;
}

// The work-panel root menu that keeps the menu a bridge registers, counts processImage and, once
// given the editing screen, runs engine work in its scope.
class SmallToolRootMenu : public WorkPanelRootMenu {
 public:
  explicit SmallToolRootMenu(const ui::Size& parentSize, double mainMenuWidth = 768)
      : WorkPanelRootMenu(parentSize, mainMenuWidth) {}

  void setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType,
                          const std::string& title) override {
    registeredMenu = menu;
    WorkPanelRootMenu::setCurrentToolMenu(menu, menuId, bottomMenuType, title);
  }
  void processImage() override { ++processImageCount; }
  void performInEngineScope(const char* what, std::function<void()> work) override {
    if (engineScreen) engineScreen->performInEngineScope(what, std::move(work));
  }

  // Builds the menu's work view and shows it in the parent as the root menu's work panel.
  ui::View* showWorkView(WorkPanelToolMenu& menu) {
    ui::View* view = parent().addSubview(menu.createWorkViewWithTitle("unused"));
    showWorkPanel(view);
    return view;
  }
  // The calls recorded since the last take.
  std::vector<std::string> takeCalls() {
    std::vector<std::string> all = calls();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(m_taken), all.end());
    m_taken = all.size();
    return fresh;
  }

  CustomMenu* registeredMenu = nullptr;
  int processImageCount = 0;
  ::RetouchViewControllerDelegate* engineScreen = nullptr;

 private:
  size_t m_taken = 0;
};

// The liquify tool as its menu reaches it: the types it is told, in order.
class LiquifyRecordingTool : public PhotoEditorToolMenuInterface {
 public:
  void onFilterChanged(int index) override { types.push_back(index); }
  std::vector<int> types;
};

inline CustomButton* smallToolButton(ui::View& view, int tag) {
  return dynamic_cast<CustomButton*>(view.viewWithTag(tag));
}

}  // namespace crop_liquify_red_eye_test
