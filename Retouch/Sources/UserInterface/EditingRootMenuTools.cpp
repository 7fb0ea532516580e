// The road from a tool choice to the engine's menu switch, the registration of the tool menus with
// their work views, apply and cancel, and a new image.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <array>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/ui/View.h"

namespace {

// The registrations whose menus build a work view: tools 3, 4, 9, 16 and 17.
constexpr unsigned kEditingRootMenuWorkViewTools = 0x30218;
// The tools whose apply settles after a delay: 3, 4 and 17.
constexpr unsigned kEditingRootMenuSettlingTools = 0x20018;
constexpr int kEditingRootMenuHighestTool = 17;

bool editingRootMenuToolInMask(int tool, unsigned mask) {
  return tool >= 0 && tool <= kEditingRootMenuHighestTool && ((mask >> tool) & 1u) != 0;
}

struct EditingRootMenuRememberedValue {
  const char* key;
  float value;
};
constexpr std::array<EditingRootMenuRememberedValue, 9> kEditingRootMenuRememberedValues{{
    {"RemovalBrushRadius", 30},
    {"RemovalEraserRadius", 30},
    {"RemovalQuickBrushRadius", 30},
    {"RemovalSpotRadius", 50},
    {"CloneBrushRadius", 50},
    {"CloneEraserRadius", 50},
    {"CloneHardnessValue", 0.2f},
    {"CloneFlowValue", 0.3f},
    {"CloneOpacityValue", 0.8f},
}};

// The removal's work views are titled by what they remove.
constexpr std::array<const char*, 3> kEditingRootMenuRemovalTitles{"Objects", "Lines", "Spots"};

}  // namespace

int EditingRootMenu::engineMenuForTool(int tool) {
  switch (tool) {
    case KToolRemoval:
      return KMenuRemoval;
    case KToolCloneStamp:
      return KMenuCloneStamp;
    case KToolAdjustments:
      return KMenuAdjustments;
    case KToolBrushes:
      return KMenuBrushes;
    case KToolLiquify:
      return KMenuLiquify;
    case KToolRedEye:
      return KMenuRedEye;
    default:
      return KMenuDesktop;
  }
}

void EditingRootMenu::mainMenuBtnPressedWithType(int type, int parameterId, bool buttonState, const ui::Rect&) {
  checkMainThread();
  showTooltipForActiveTool(type, parameterId);
  m_paramId = parameterId;
  m_isPreviousToolActive = buttonState;
  // The plug-in's removal keeps its marking when another tool is chosen.
  if (m_newTool == KToolRemoval && m_toolMenu && !m_isExtension) m_toolMenu->clearSelection();
  m_currentTool = type;
  setNewTool(type);
}

void EditingRootMenu::setNewTool(int tool) {
  if (tool == KToolIdle || tool == KToolRemoval || tool == KToolCloneStamp || tool == KToolBrushes)
    setCurrenGLExtrasToolWithType(tool);
}

void EditingRootMenu::setCurrenGLExtrasToolWithType(int tool) {
  switch (tool) {
    case KToolIdle:
    case KToolRemoval:
    case KToolCloneStamp:
    case KToolBrushes:
    case KToolLiquify:
    case KToolRedEye:
      m_currentTool = tool;
      setNewGlTool(tool);
      return;
    default:
      return;
  }
}

void EditingRootMenu::setNewGlTool(int tool) {
  checkMainThread();
  // The reserved 128 keeps its number on the idle menu; crop and the unknown numbers become the
  // idle tool.
  const int menu = engineMenuForTool(tool);
  const bool keepsNumber = menu != KMenuDesktop || tool == KToolReserved;
  m_currentTool = keepsNumber ? tool : KToolIdle;
  performInEngineScope("switching the tool", [menu] {
    getPhotoEditor()->switchToMenu(static_cast<EActiveMenu>(menu), true);
  });
}

void EditingRootMenu::setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t, const std::string& title) {
  checkMainThread();
  m_toolMenu = menu;
  m_newTool = menuId;
  if (editingRootMenuToolInMask(menuId, kEditingRootMenuWorkViewTools)) createWorkViewForTool(title);
}

void EditingRootMenu::createWorkViewForTool(const std::string& title) {
  if (m_toolMenu == nullptr) return;
  const bool flag = m_bottomContainerView && m_bottomContainerView->isPreviousToolActive();
  if (m_currentTool != m_newTool) {
    // The plug-in restores no tool panel.
    if (m_isExtension) return;
    // The engine switched on its own (a session restore): the tool's panel comes back only when
    // it was the last one the user opened.
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.integerForKey(KLastOpenedMenuKey) != m_newTool) return;
    m_currentTool = m_newTool;
    m_paramId = defaults.integerForKey(KLastOpenedSubMenuKey);
  }
  std::string chosenTitle;
  if (m_currentTool == KToolCloneStamp || m_currentTool == KToolBrushes) {
    chosenTitle = title;
  } else if (m_currentTool == KToolRemoval && m_paramId >= 0 &&
             m_paramId < static_cast<int>(kEditingRootMenuRemovalTitles.size())) {
    chosenTitle = kEditingRootMenuRemovalTitles[static_cast<size_t>(m_paramId)];
  } else if (flag) {
    chosenTitle = title;
  } else {
    m_toolMenu->createToolWithoughtPanelWithParam(m_paramId);
    return;
  }
  std::unique_ptr<ui::View> view = m_toolMenu->createWorkViewWithTitle(chosenTitle, m_paramId);
  m_workView = (view && m_bottomContainerView) ? m_bottomContainerView->setWorkView(std::move(view)) : nullptr;
}

void EditingRootMenu::onApplyButtonPressed() {
  checkMainThread();
  m_isApplyCancelBtnPressed = true;
  if (editingRootMenuToolInMask(m_newTool, kEditingRootMenuSettlingTools))
    platform::RunLoop::main().performAfterDelay({this, "afterApplyCancelActions", {}}, KApplyCancelSettleDelay,
                                                [this] { afterApplyCancelActions(); });
  if (m_newTool == KToolBrushes) {
    // The switch waits for the engine to finish applying.
    m_futureTool = KToolIdle;
    return;
  }
  setNewGlTool(KToolIdle);
  if (m_bottomContainerView) m_bottomContainerView->showPreviousMenu();
}

void EditingRootMenu::onCancelButtonPressed() {
  checkMainThread();
  m_isApplyCancelBtnPressed = true;
  platform::RunLoop::main().performAfterDelay({this, "afterApplyCancelActions", {}}, KApplyCancelSettleDelay,
                                              [this] { afterApplyCancelActions(); });
}

void EditingRootMenu::afterApplyCancelActions() { m_isApplyCancelBtnPressed = false; }

void EditingRootMenu::onApplyChangesFinished() {
  checkMainThread();
  if (m_bottomContainerView) m_bottomContainerView->showPreviousMenu();
  setNewGlTool(m_futureTool);
}

void EditingRootMenu::onNewImageLoaded() {
  checkMainThread();
  closeExportSheetOfPreviousPhoto();
  repositionPhoto();
  if (m_bottomContainerView) {
    m_bottomContainerView->showPreviousMenu();
    // The plug-in's tool menu redoes its end of a drawing for the new photo.
    if (m_isExtension) {
      showAdditionalControlsIfNeeded();
    } else {
      hideAdditionalControls();
    }
  }
  m_newTool = KToolIdle;
  m_currentTool = 0;
  performInEngineScope("marking the new image", [] { getPhotoEditor()->doAction(KActionNewImageLoaded, 1, 0); });
  resetAllToolsParamsToDefaultValues();
}

void EditingRootMenu::resetAllToolsParamsToDefaultValues() {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  {
    platform::UserDefaults::Batch oneWrite(defaults);
    for (const EditingRootMenuRememberedValue& remembered : kEditingRootMenuRememberedValues)
      defaults.setFloat(remembered.key, remembered.value);
  }
  defaults.synchronize();
}

void EditingRootMenu::processImage() {
  checkMainThread();
  if (isIPadSettingsPanelVisible()) {
    hideSettingsPanelIfVisible();
    return;
  }
  if (m_delegate) m_delegate->startRetouching();
}
