// The removal menu's set-up per mode, its radii, the brush settings and what it passes on to its
// work panel.
#include "Retouch/UIMenu/RemovalTool/RemovalToolMenu.h"

#include <memory>
#include <optional>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenuiPad.h"
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenuiPhone.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/View.h"

namespace {

// Posted when a main menu button is pressed; the constructor observes it for the menu's life.
constexpr const char* kRemovalMainMenuBtnPressedNotification = "MainMenuBtnPressedNotification";
constexpr const char* kRemovalBrushRadiusKey = "RemovalBrushRadius";
constexpr const char* kRemovalQuickBrushRadiusKey = "RemovalQuickBrushRadius";
constexpr const char* kRemovalEraserRadiusKey = "RemovalEraserRadius";
constexpr const char* kRemovalSpotRadiusKey = "RemovalSpotRadius";
constexpr const char* kRemovalLastOpenedMenuKey = "lastOpenedMenu";
constexpr const char* kRemovalLastOpenedSubMenuKey = "lastOpenedSubMenu";
// The id stored as the last opened menu, with the mode stored as its sub-menu.
constexpr int kRemovalMenuId = 3;
// Fallback radii used when nothing positive is stored: 50 for the spot tap tool, 30 for every
// other tool.
constexpr float kRemovalDefaultRadius = 30;
constexpr float kRemovalDefaultSpotRadius = 50;
// The work panel starts just below the visible area, one row high.
constexpr double kRemovalWorkPanelHeight = 47;
// The line thicknesses of the settings' choices 0 to 3.
constexpr int kRemovalLineThicknesses[] = {1, 2, 4, 8};

// The user-defaults key of an edit tool's radius in a mode; null for a tool without one.
const char* removalRadiusKey(int editTool, int mode) {
  // Only the brush key depends on the mode. Objects uses its own key, while Lines and Spots share
  // the quick-brush key. The eraser and spot keys are the same in every mode.
  switch (editTool) {
    case KEditToolSpotTap:
      return kRemovalSpotRadiusKey;
    case KEditToolBrush:
      return mode == RemovalToolMenu::KModeObjects ? kRemovalBrushRadiusKey : kRemovalQuickBrushRadiusKey;
    case KEditToolEraser:
      return kRemovalEraserRadiusKey;
    default:
      return nullptr;
  }
}

std::string removalLocalized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

std::string removalLowerCase(const std::string& text) { return utf8ChangeCase(text, false); }

}  // namespace

// The observer lambda captures this; the destructor removes the observer so the callback cannot
// reach a destroyed menu.
RemovalToolMenu::RemovalToolMenu() {
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kRemovalMainMenuBtnPressedNotification,
      [this](const platform::Notification&) { receiveMainMenuBtnPressedtNotification(); });
}

RemovalToolMenu::~RemovalToolMenu() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

RootMenu& RemovalToolMenu::rootMenu() const { return RootMenu::rootMenu(); }

// Arguments are captured by value, so the queued job needs nothing from the menu when it runs.
void RemovalToolMenu::sendAction(int code, double a, double b) {
  rootMenu().performInEngineScope("sending a removal action",
                                  [code, a, b] { getPhotoEditor()->doAction(code, a, b); });
}

// The mode is kept locally so that setBrushSliderValue in Spots can pick between the tap size and
// the brush size.
void RemovalToolMenu::setActiveRetouchMode(int mode) {
  m_activeRetouchMode = mode;
  sendAction(retouch_codes::KActionSetMode, mode);
}

void RemovalToolMenu::SetAutoRetouchMode(bool automatic) {
  setActiveRetouchMode(automatic ? KRetouchModeAuto : KRetouchModeNormal);
}

// Objects starts the brush and the eraser at the one stored brush radius, in normal mode. Lines
// sends the fixed line brush size with thickness 1, which is choice 0. Spots reads the tap radius
// from the spot key and the brush radius from the quick-brush key, then draws in automatic mode.
// m_activeTool is set here only for Objects.
std::unique_ptr<ui::View> RemovalToolMenu::createWorkViewWithTitle(const std::string& title, int parameterId) {
  m_paramId = parameterId;
  m_isQuickMode = false;
  switch (parameterId) {
    case KModeObjects: {
      setActiveRetouchMode(KRetouchModeNormal);
      const float radius = getDefaultValueForTool(KEditToolBrush);
      m_currentRadiusValue = m_currentEraserRadiusValue = radius;
      m_activeTool = KEditToolBrush;
      sendAction(retouch_codes::KActionSetEditTool, KEditToolBrush);
      sendAction(retouch_codes::KActionSetBrushSize, menuscreen::engineBrushSize(radius));
      break;
    }
    case KModeLines:
      sendAction(retouch_codes::KActionSetEditTool, KEditToolLineContinued);
      sendAction(retouch_codes::KActionSetBrushSize, KLineBrushSize);
      m_currentLineThickness = kRemovalLineThicknesses[0];
      m_currentLineTemplateIndex = 0;
      break;
    case KModeSpots:
      m_currentTapRadius = getDefaultValueForTool(KEditToolSpotTap);
      m_currentRadiusValue = getDefaultValueForTool(KEditToolBrush);
      setActiveRetouchMode(KRetouchModeAuto);
      sendAction(retouch_codes::KActionSetEditTool, KEditToolBrush);
      sendAction(retouch_codes::KActionSetBrushSize, menuscreen::engineBrushSize(m_currentRadiusValue));
      break;
    default:
      break;
  }

  // The old panel is destroyed before its replacement is built. The new frame starts just below
  // the parent: a 768×1024 parent gives (0, 1024, 768, 47). With no parent, the size is zero.
  m_customWorkMenu.reset();
  ui::View* parent = rootMenu().getParentView();
  const ui::Size parentSize = parent ? parent->frame().size : ui::Size();
  const ui::Rect frame{0, parentSize.height, parentSize.width, kRemovalWorkPanelHeight};
  if (menuscreen::isTablet())
    m_customWorkMenu = std::make_unique<CustomRemovalWorkMenuiPad>();
  else
    m_customWorkMenu = std::make_unique<CustomRemovalWorkMenuiPhone>();
  // A title of "Objects" becomes "Remove objects".
  m_customWorkMenu->initWithTool(CustomWorkMenu::KToolRemoval, frame, "Remove " + removalLowerCase(title), parameterId,
                                 this);

  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  {
    // The batch groups both writes, and it ends at the closing brace before synchronize runs.
    platform::UserDefaults::Batch oneWrite(defaults);
    defaults.setInteger(kRemovalLastOpenedMenuKey, kRemovalMenuId);
    defaults.setInteger(kRemovalLastOpenedSubMenuKey, parameterId);
  }
  defaults.synchronize();

  // The panel object stays with the menu; only its view is handed to the caller.
  m_customWorkMenu->setDelegate(this);
  return m_customWorkMenu->takeWorkPanelView();
}

// Resets the current mode's tool. Objects and Spots also pass the scaled size as the SetEditTool
// action's second argument. Objects leaves m_currentRadiusValue unchanged, while Spots reloads it
// from the defaults.
void RemovalToolMenu::setDefaultToolParameters() {
  switch (m_paramId) {
    case KModeObjects: {
      const float size = menuscreen::engineBrushSize(getDefaultValueForTool(KEditToolBrush));
      sendAction(retouch_codes::KActionSetEditTool, KEditToolBrush, size);
      sendAction(retouch_codes::KActionSetBrushSize, size);
      setActiveRetouchMode(KRetouchModeNormal);
      break;
    }
    case KModeLines:
      m_activeTool = KEditToolLineContinued;
      sendAction(retouch_codes::KActionSetEditTool, KEditToolLineContinued);
      sendAction(retouch_codes::KActionSetBrushSize, KLineBrushSize);
      m_currentLineThickness = kRemovalLineThicknesses[0];
      m_currentLineTemplateIndex = 0;
      break;
    case KModeSpots: {
      m_activeTool = KEditToolBrush;
      setActiveRetouchMode(KRetouchModeAuto);
      m_currentRadiusValue = getDefaultValueForTool(KEditToolBrush);
      const float size = menuscreen::engineBrushSize(m_currentRadiusValue);
      sendAction(retouch_codes::KActionSetEditTool, KEditToolBrush, size);
      sendAction(retouch_codes::KActionSetBrushSize, size);
      break;
    }
    default:
      break;
  }
}

// Sizes go to the engine as they are stored: this set-up has no panel to scale for.
void RemovalToolMenu::createToolWithoughtPanelWithParam(int parameterId) {
  // With no panel, there is no later press to pick a mode, so each branch sets its own. Objects
  // uses automatic mode and Spots uses tap mode; any other id falls back to automatic.
  m_paramId = parameterId;
  m_isQuickMode = true;
  switch (parameterId) {
    case KModeObjects:
      m_currentRadiusValue = getDefaultValueForTool(KEditToolBrush);
      m_activeTool = KEditToolBrush;
      sendAction(retouch_codes::KActionSetEditTool, KEditToolBrush);
      sendAction(retouch_codes::KActionSetBrushSize, m_currentRadiusValue);
      setActiveRetouchMode(KRetouchModeAuto);
      break;
    case KModeLines:
      sendAction(retouch_codes::KActionSetEditTool, KEditToolLineContinued);
      sendAction(retouch_codes::KActionSetBrushSize, KLineBrushSize);
      break;
    case KModeSpots:
      setActiveRetouchMode(KRetouchModeTap);
      sendAction(retouch_codes::KActionSetEditTool, KEditToolSpotTap);
      m_currentRadiusValue = getDefaultValueForTool(KEditToolSpotTap);
      sendAction(retouch_codes::KActionSetTapSize, getDefaultValueForTool(KEditToolBrush));
      break;
    default:
      setActiveRetouchMode(KRetouchModeAuto);
      break;
  }
}

// Lines treats value as a choice index: 2 sets thickness 4 and sends it as the wire thickness.
// This happens only for parameter id 2 and indexes 0 to 3, but the brush size is sent either way.
// Spots sends the tap size in tap mode and the brush size in automatic mode; in normal mode it
// sends nothing. Other modes move the brush and eraser radii together.
void RemovalToolMenu::setBrushSliderValue(float value, int parameterId) {
  const float size = menuscreen::engineBrushSize(value);
  switch (m_paramId) {
    case KModeLines: {
      // The cast truncates, so 2.7 selects choice 2 and -0.5 selects 0.
      const int index = static_cast<int>(value);
      if (parameterId == KLineThicknessParameterId && index >= 0 && index < 4) {
        m_currentLineTemplateIndex = index;
        m_currentLineThickness = kRemovalLineThicknesses[index];
        sendAction(retouch_codes::KActionSetWireThickness, m_currentLineThickness);
      }
      sendAction(retouch_codes::KActionSetBrushSize, size);
      break;
    }
    case KModeSpots:
      if (m_activeRetouchMode == KRetouchModeTap) {
        sendAction(retouch_codes::KActionSetTapSize, size);
        m_currentTapRadius = value;
      } else if (m_activeRetouchMode == KRetouchModeAuto) {
        sendAction(retouch_codes::KActionSetBrushSize, size);
        m_currentRadiusValue = value;
      }
      break;
    default:
      m_currentEraserRadiusValue = m_currentRadiusValue = value;
      sendAction(retouch_codes::KActionSetBrushSize, size);
      break;
  }
}

bool RemovalToolMenu::checkIfCurrentActiveToolBrush() {
  return m_activeTool == KEditToolBrush || m_activeTool == KEditToolEraser;
}

// Lines has no slider parameter; the other modes have one.
int RemovalToolMenu::getParametersCount() { return m_paramId == KModeLines ? 0 : 1; }

// Only brush or eraser strokes reach the panel and close the tablet settings panel.
void RemovalToolMenu::handleStartDrawAction() {
  if (!checkIfCurrentActiveToolBrush()) return;
  if (m_customWorkMenu) m_customWorkMenu->handleStartDrawAction();
  if (rootMenu().isIPadSettingsPanelVisible()) rootMenu().hideiPadBrushSettingsPanel();
}

void RemovalToolMenu::handleFinishDrawAction() {
  if (m_customWorkMenu) m_customWorkMenu->handleFinishDrawAction();
}

void RemovalToolMenu::handleTapAction() {
  rootMenu().hideSettingsPanelIfVisible();
  if (m_customWorkMenu) m_customWorkMenu->handleTapAction();
}

void RemovalToolMenu::clearSelection() { sendAction(retouch_codes::KActionClearSelection); }

// The engine's report carries the size it uses: it goes back undivided. Reports reach the menu
// queued, so a later size may have overtaken this one; echoing a stale size would undo the later
// one, and two such reports would answer each other for ever.
void RemovalToolMenu::handleOnEditToolChanged(int editTool, int brushSize) {
  if (editTool != KEditToolBrush && editTool != KEditToolEraser) return;
  rootMenu().performInEngineScope("echoing the brush size", [brushSize] {
    PhotoEditor* editor = getPhotoEditor();
    if (editor->doAction(retouch_codes::KActionGetBrushSize, 0, 0) != brushSize) return;
    editor->doAction(retouch_codes::KActionSetBrushSize, brushSize, 0);
  });
}

// Each forwarder checks for a panel, which is absent before the first createWorkViewWithTitle and
// in the panel-less set-up unless one remains.
void RemovalToolMenu::afterProcessRetouch() {
  if (m_customWorkMenu) m_customWorkMenu->handleRetouchDone();
}

void RemovalToolMenu::hideAdditionalPanels() {
  if (m_customWorkMenu) m_customWorkMenu->hideAdditionalUIItems();
}

void RemovalToolMenu::onBrushSetingsPanelAppear() {
  if (m_customWorkMenu) m_customWorkMenu->handleOnBrushStgsBecomeVisible();
}

void RemovalToolMenu::onBrushSetingsPanelDisappear() {
  if (m_customWorkMenu) m_customWorkMenu->handleOnBrushStgsDissapear();
}

void RemovalToolMenu::onMainMenuPanelHide() {
  if (m_customWorkMenu) m_customWorkMenu->handleMainMenuPanelHide();
}

void RemovalToolMenu::onMainMenuPanelBecomeVisible() {
  if (m_customWorkMenu) m_customWorkMenu->handleMainMenuPanelBecomeVisible();
}

void RemovalToolMenu::fitScreenWithSize(const ui::Size& size) {
  if (m_customWorkMenu) m_customWorkMenu->fitScreenWithSize(size);
}

void RemovalToolMenu::hideSettingsPanelIfVisible() { rootMenu().hideSettingsPanelIfVisible(); }

// A pending selection is treated as a finished stroke, so the panel can refresh Go and the Eraser.
void RemovalToolMenu::receiveMainMenuBtnPressedtNotification() {
  if (!m_customWorkMenu) return;
  m_customWorkMenu->hideAdditionalUIItems();
  if (getHasSelection()) m_customWorkMenu->handleFinishDrawAction();
}

// For example, an unstored Objects brush radius gives 30, a stored spot radius of 45 gives 45, and
// an unstored spot radius gives 50. A tool with no key returns 30 without reading the defaults.
float RemovalToolMenu::getDefaultValueForTool(int editTool) const {
  const char* key = removalRadiusKey(editTool, m_paramId);
  if (key == nullptr) return kRemovalDefaultRadius;
  const float stored = platform::UserDefaults::standardUserDefaults().floatForKey(key);
  if (stored > 0) return stored;
  return editTool == KEditToolSpotTap ? kRemovalDefaultSpotRadius : kRemovalDefaultRadius;
}

// A tool with no key writes nothing, but the defaults are still synchronized.
void RemovalToolMenu::setCurrentValue(float value, int editTool) {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  if (const char* key = removalRadiusKey(editTool, m_paramId)) defaults.setFloat(key, value);
  defaults.synchronize();
}

// A mode that never set a radius (Lines sets none, Spots no eraser) leaves the remembered one as
// it is: writing its 0 would lose the user's size.
void RemovalToolMenu::saveCurrentToolsValues() {
  if (m_currentRadiusValue > 0) setCurrentValue(m_currentRadiusValue, KEditToolBrush);
  if (m_currentEraserRadiusValue > 0) setCurrentValue(m_currentEraserRadiusValue, KEditToolEraser);
  if (m_paramId == KModeSpots && m_currentTapRadius > 0) setCurrentValue(m_currentTapRadius, KEditToolSpotTap);
}

// Asked through the engine scope: when the query cannot run now a job holds the engine, nothing
// waits to be processed as far as the panel can tell, and the queued query answers no one.
bool RemovalToolMenu::getHasSelection() {
  // The shared pointer keeps the answer alive if the job runs after this call returns. Only a
  // present value that is neither 0 nor KNoValue counts as a selection.
  auto answer = std::make_shared<std::optional<double>>();
  rootMenu().performInEngineScope("asking for a selection",
                                  [answer] { *answer = getPhotoEditor()->doAction(retouch_codes::KActionHasWork, 0, 0); });
  return answer->has_value() && **answer != 0 && **answer != PhotoEditorAction::KNoValue;
}

void RemovalToolMenu::onGoBtnPressed() { rootMenu().processImage(); }

// The hint key is localized first, then lowercased.
void RemovalToolMenu::showHint(const std::string& key) { rootMenu().showQuickHintWithText(removalLowerCase(removalLocalized(key))); }

// Lines shows its choice index. Spots with a tool other than the brush shows the tap radius. Every
// other case shows the current brush radius. The title is localized once, then used for both the
// hint and the panel; the panel receives a single value.
void RemovalToolMenu::showSettingsWithCount(int count, int panelType, bool fullscreenBackground) {
  std::string title;
  float value = 0;
  if (m_paramId == KModeLines) {
    title = "Line Thickness";
    value = static_cast<float>(m_currentLineTemplateIndex);
  } else if (m_paramId == KModeSpots && m_activeTool != KEditToolBrush) {
    title = "Remover Settings";
    value = m_currentTapRadius;
  } else {
    title = m_paramId == KModeSpots ? "Brush Settings" : "Brush/Eraser Settings";
    value = m_currentRadiusValue;
  }
  title = removalLocalized(title);
  RootMenu& root = rootMenu();
  root.showQuickHintWithText(removalLowerCase(title));
  root.showBrushSettingsPanelWithParameters(count, panelType, title, fullscreenBackground);
  root.setCurrentBrushSettingsValues({value});
}
