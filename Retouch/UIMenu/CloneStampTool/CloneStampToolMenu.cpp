// The clone stamp's tool menu: its set-ups, its stored brush values and its work panel.
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolMenu.h"

#include <array>

#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/UserDefaults.h"
#include "platform/ui/View.h"

namespace {

// A stored brush value: its user-defaults key and the default used when nothing positive is
// stored.
struct CloneStampStoredValue {
  const char* key;
  float defaultValue;
};
// By user-defaults type.
constexpr std::array<CloneStampStoredValue, 5> kCloneStampStoredValues{{
    {"CloneBrushRadius", 50},
    {"CloneEraserRadius", 50},
    {"CloneHardnessValue", 0.2f},
    {"CloneFlowValue", 0.3f},
    {"CloneOpacityValue", 0.8f},
}};

// Keys under which the menu and sub-menu last opened are recorded.
constexpr const char* kCloneStampLastOpenedMenuKey = "lastOpenedMenu";
constexpr const char* kCloneStampLastOpenedSubMenuKey = "lastOpenedSubMenu";

// Types 0 to 4 index the stored values; any other type has no key.
bool cloneStampKnownType(int type) { return type >= 0 && type < static_cast<int>(kCloneStampStoredValues.size()); }

// The tool, its engine size and then the softness, with hardness and opacity in one message. The
// tool is sent here with 0, and elsewhere with the size.
void selectCloneStampBrush(float radius, float hardness, float opacity) {
  ToolMenuEngine::send(CloneStampToolMenu::KActionSetEditTool, CloneStampToolMenu::KEditToolCloneBrush, 0);
  ToolMenuEngine::send(CloneStampToolMenu::KActionSetBrushSize, menuscreen::engineBrushSize(radius), 0);
  ToolMenuEngine::send(CloneStampToolMenu::KActionBrushSoftness, hardness, opacity);
}

}  // namespace

CloneStampToolMenu::CloneStampToolMenu() = default;

CloneStampToolMenu::~CloneStampToolMenu() = default;

// An unknown type gives KUnknownTypeValue. A stored value of zero or less gives the default, so
// nothing stored for hardness returns 0.2, and a saved 0 cannot be kept.
float CloneStampToolMenu::getDefaultParamValueWithType(int type) {
  if (!cloneStampKnownType(type)) return KUnknownTypeValue;
  const CloneStampStoredValue& stored = kCloneStampStoredValues[static_cast<size_t>(type)];
  const float value = platform::UserDefaults::standardUserDefaults().floatForKey(stored.key);
  return value > 0 ? value : stored.defaultValue;
}

// An unknown type writes nothing, but the defaults are still synchronized.
void CloneStampToolMenu::setCurrentParamValue(float value, int type) {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  if (cloneStampKnownType(type)) defaults.setFloat(kCloneStampStoredValues[static_cast<size_t>(type)].key, value);
  defaults.synchronize();
}

// Only radius, hardness and opacity are read. Flow and the eraser radius are not.
void CloneStampToolMenu::loadBrushValues() {
  m_currentRadiusValue = getDefaultParamValueWithType(KBrushRadiusType);
  m_currentHardnessValue = getDefaultParamValueWithType(KHardnessType);
  m_currentOpacityValue = getDefaultParamValueWithType(KOpacityType);
}

// The eraser takes the brush's values, so the stored eraser radius is not used on these paths.
void CloneStampToolMenu::copyBrushValuesToEraser() {
  m_currentEraserRadiusValue = m_currentRadiusValue;
  m_currentEraserHardnessValue = m_currentHardnessValue;
  m_currentEraserOpacityValue = m_currentOpacityValue;
}

void CloneStampToolMenu::createCloneStampMenu() {
  loadBrushValues();
  copyBrushValuesToEraser();
  m_currentStampMirroringMode = 0;
  selectCloneStampBrush(m_currentRadiusValue, m_currentHardnessValue, m_currentOpacityValue);
}

// The panel is a tablet or phone variant, placed just below the parent view's bottom at full
// width. A missing parent gives zero size. The menu keeps the panel object, while the caller gets
// its view. The opened menu and parameter are recorded for next time.
std::unique_ptr<ui::View> CloneStampToolMenu::createWorkViewWithTitle(const std::string& title, int parameterId) {
  m_paramId = parameterId;
  m_activeTool = KEditToolCloneBrush;
  RootMenu& root = RootMenu::rootMenu();
  const ui::View* parent = root.getParentView();
  const ui::Size parentSize = parent ? parent->frame().size : ui::Size{};
  std::unique_ptr<CustomCloneWorkMenu> panel;
  if (SysInfo::sharedInfo().getIsiPadDevice())
    panel = std::make_unique<CustomCloneWorkMenuiPad>();
  else
    panel = std::make_unique<CustomCloneWorkMenuiPhone>();
  panel->initWithTool(KToolType, {0, parentSize.height, parentSize.width, KWorkPanelHeight}, title, m_paramId, this);
  panel->setDelegate(this);
  m_customWorkMenu = std::move(panel);

  loadBrushValues();
  copyBrushValuesToEraser();
  const float size = menuscreen::engineBrushSize(m_currentRadiusValue);
  ToolMenuEngine::send(KActionSetEditTool, KEditToolCloneBrush, size);
  ToolMenuEngine::send(KActionSetBrushSize, size, 0);
  ToolMenuEngine::send(KActionBrushSoftness, m_currentHardnessValue, m_currentOpacityValue);

  m_currentStampMirroringMode = 0;
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  defaults.setInteger(kCloneStampLastOpenedMenuKey, KMenuId);
  defaults.setInteger(kCloneStampLastOpenedSubMenuKey, m_paramId);
  defaults.synchronize();
  return m_customWorkMenu->takeWorkPanelView();
}

// Without a panel: only the clone brush and its size reach the engine. Hardness and opacity are
// loaded but not sent, and the eraser is left as it was.
void CloneStampToolMenu::createToolWithoughtPanelWithParam(int parameterId) {
  m_paramId = parameterId;
  m_activeTool = KEditToolCloneBrush;
  loadBrushValues();
  m_currentStampMirroringMode = 0;
  const float size = menuscreen::engineBrushSize(m_currentRadiusValue);
  ToolMenuEngine::send(KActionSetEditTool, KEditToolCloneBrush, size);
  ToolMenuEngine::send(KActionSetBrushSize, size, 0);
}

// A positive current radius is kept; otherwise the stored one is sent, without being assigned. The
// eraser radius is refilled only when not positive. Eraser hardness and opacity follow the brush's
// freshly loaded values.
void CloneStampToolMenu::setDefaultToolParameters() {
  const float radius = m_currentRadiusValue > 0 ? m_currentRadiusValue : getDefaultParamValueWithType(KBrushRadiusType);
  m_currentHardnessValue = getDefaultParamValueWithType(KHardnessType);
  m_currentOpacityValue = getDefaultParamValueWithType(KOpacityType);
  if (m_currentEraserRadiusValue <= 0) m_currentEraserRadiusValue = getDefaultParamValueWithType(KBrushRadiusType);
  m_currentEraserHardnessValue = m_currentHardnessValue;
  m_currentEraserOpacityValue = m_currentOpacityValue;
  selectCloneStampBrush(radius, m_currentHardnessValue, m_currentOpacityValue);
}

// Each write synchronizes, so the defaults are synchronized five times.
void CloneStampToolMenu::saveCurrentToolsValues() {
  setCurrentParamValue(m_currentRadiusValue, KBrushRadiusType);
  setCurrentParamValue(m_currentEraserRadiusValue, KEraserRadiusType);
  setCurrentParamValue(m_currentOpacityValue, KOpacityType);
  setCurrentParamValue(m_currentHardnessValue, KHardnessType);
  setCurrentParamValue(m_currentFlowValue, KFlowType);
}

// Draw events reach the panel only while one exists.
void CloneStampToolMenu::handleStartDrawAction() {
  if (m_customWorkMenu) m_customWorkMenu->handleStartDrawAction();
}

void CloneStampToolMenu::handleFinishDrawAction() {
  if (m_customWorkMenu) m_customWorkMenu->handleFinishDrawAction();
}

// A tap only hides the settings panel when it is visible.
void CloneStampToolMenu::handleTapAction() { hideSettingsPanelIfVisible(); }

void CloneStampToolMenu::fitScreenWithSize(const ui::Size& size) {
  if (m_customWorkMenu) m_customWorkMenu->fitScreenWithSize(size);
}

// No answer from the engine, or one that is not an int, gives 0.
int CloneStampToolMenu::getToolMode() {
  return PhotoEditorAction::intAnswer(ToolMenuEngine::ask(KActionGetCloneMode).value_or(0), 0);
}

// Mirroring is read the same way, with 0 for no answer.
int CloneStampToolMenu::getStampMode() {
  return PhotoEditorAction::intAnswer(ToolMenuEngine::ask(KActionGetMirroring).value_or(0), 0);
}
