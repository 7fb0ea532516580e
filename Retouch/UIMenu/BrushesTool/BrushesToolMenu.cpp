// The brushes tool's menu: binding to the tool, the work panel, brush selection and the sliders.
#include "Retouch/UIMenu/BrushesTool/BrushesToolMenu.h"

#include <utility>

#include "OpenGL/Tools/FiltersList.h"
#include "OpenGL/Tools/MDGradientMaskPhotoEditorTool.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/BrushesTool/CustomBrushesWorkMenuiPad.h"
#include "Retouch/UIMenu/BrushesTool/CustomBrushesWorkMenuiPhone.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

// The observer's lambda holds this; the destructor removes it, so a post never reaches a destroyed
// menu. A post from any sender is acted on, not only one from the bottom container.
BrushesToolMenu::BrushesToolMenu() {
  platform::NotificationCenter::defaultCenter().addObserver(
      this, KMainMenuBtnPressedNotification, [this](const platform::Notification&) {
        // Before createWorkViewWithTitle has made a panel, the post is ignored.
        if (m_customWorkMenu) m_customWorkMenu->hideAdditionalUIItems();
      });
}

BrushesToolMenu::~BrushesToolMenu() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// Only raw pointers are kept. Every later write to the tool, its parameters or its list goes
// through these, so the menu must be bound before the root menu uses it.
void BrushesToolMenu::createBrushesMenu(MDBrushPhotoEditorTool& tool, FiltersList* brushes) {
  m_tool = &tool;
  m_brushParamsArr = tool.getBrushParameters();
  // Every write to the tool's parameters relies on them: a tool without them is a fault of the tool.
  ALGOTEST_ASSERT(m_brushParamsArr && "m_brushParamsArr");
  m_filterList = brushes;
}

// Each new panel starts from a brush and the start values, both in the menu's state and in the
// tool. Only the radius is scaled by engineBrushSize; feather and flow go to the tool as they are.
std::unique_ptr<ui::View> BrushesToolMenu::createWorkViewWithTitle(const std::string& title, int parameterId) {
  m_paramId = parameterId;
  m_activeTool = KEditToolBrush;
  m_currentRadiusValue = KStartRadius;
  m_currentFeatherValue = KStartFeather;
  m_currentFlowValue = KStartFlow;
  ToolMenuEngine::perform("setting the brushes tool's brush",
                          [parameters = m_brushParamsArr, radius = menuscreen::engineBrushSize(KStartRadius)] {
                            // The parameters pointer is copied when the step is queued. A menu
                            // never bound queues a write that does nothing.
                            if (parameters == nullptr) return;
                            parameters[KRadiusParameter] = radius;
                            parameters[KFeatherParameter] = KStartFeather;
                            parameters[KFlowParameter] = KStartFlow;
                          });

  // Without a parent view the size is zero, so the panel is 0 wide and sits at y 0.
  const ui::View* parent = RootMenu::rootMenu().getParentView();
  const ui::Size parentSize = parent ? parent->frame().size : ui::Size{};
  const double height = SysInfo::is5_5InchDisplay() ? KWorkPanelHeight5_5Inch : KWorkPanelHeight;
  // The panel made before goes with its views' actions.
  m_customWorkMenu.reset();
  // The panel starts just below the parent's bottom edge. For example, a 375 by 667 parent gives a
  // frame at y 667 that is 375 wide and 50 high (47 on a 5.5-inch display).
  const ui::Rect frame{0, parentSize.height, parentSize.width, height};
  std::unique_ptr<CustomWorkMenu> panel;
  // The tablet panel is set up through its own type before it is stored as the common work menu.
  // Both kinds get this menu as target and then as delegate.
  if (SysInfo::sharedInfo().getIsiPadDevice()) {
    auto pad = std::make_unique<CustomBrushesWorkMenuiPad>();
    pad->initWithTool(KToolType, frame, title, m_paramId, this);
    panel = std::move(pad);
  } else {
    panel = std::make_unique<CustomBrushesWorkMenuiPhone>();
    panel->initWithTool(KToolType, frame, title, m_paramId, this);
  }
  panel->setDelegate(this);
  m_customWorkMenu = std::move(panel);
  // The menu keeps the panel object for later fit, draw and tap calls, and hands only its view to
  // the caller.
  return m_customWorkMenu->takeWorkPanelView();
}

void BrushesToolMenu::setActiveToolWithType(int type, int brushType, std::optional<float> strength) {
  if (type != KSelectBrush && type != KSelectEraser) return;
  const int maskMode = type == KSelectBrush ? KMaskModeBrush : KMaskModeEraser;
  ToolMenuEngine::perform("choosing the brushes tool's brush",
                          [tool = m_tool, brushes = m_filterList, maskMode, brushType, strength] {
                            // The tool pointer is copied at queue time, so an unbound menu's step
                            // does nothing.
                            if (tool == nullptr) return;
                            tool->setMaskMode(maskMode);
                            // A type the list does not hold has no strength to set; the tool still
                            // hears of the choice.
                            if (strength && brushes && brushType >= 0 &&
                                brushType < static_cast<int>(brushes->filters.size()))
                              brushes->filters[static_cast<size_t>(brushType)].mainParameter().value = *strength;
                            tool->onFilterChanged(brushType);
                          });
}

// Always picks the brush, never the eraser, for the remembered type, and gives that type a
// strength of 0.8. m_activeTool is left as it is.
void BrushesToolMenu::setDefaultToolParameters() { setActiveToolWithType(KSelectBrush, m_paramId, KDefaultStrength); }

// The id indexes the tool's parameters without a bounds check. The callers in this file pass only
// 0, 1 or 2. The tool is told of the change with an empty string.
void BrushesToolMenu::setToolBrushParameter(int parameterId, float value) {
  ToolMenuEngine::perform("setting the brushes tool's brush",
                          [tool = m_tool, parameters = m_brushParamsArr, parameterId, value] {
                            if (tool == nullptr) return;
                            parameters[parameterId] = value;
                            tool->onBrushParametersChanged("");
                          });
}

// The slider value is remembered unscaled, so the settings reopen on what the user saw. For
// example, a radius of 50 is stored as 50, and the tool gets engineBrushSize(50). Any id other
// than 0, 1 or 2 is ignored.
void BrushesToolMenu::setBrushSliderValue(float value, int parameterId) {
  switch (parameterId) {
    case KRadiusParameter:
      m_currentRadiusValue = value;
      setToolBrushParameter(KRadiusParameter, menuscreen::engineBrushSize(value));
      return;
    case KFeatherParameter:
      m_currentFeatherValue = value;
      setToolBrushParameter(KFeatherParameter, value);
      return;
    case KFlowParameter:
      m_currentFlowValue = value;
      setToolBrushParameter(KFlowParameter, value);
      return;
    default:
      return;
  }
}

// The slider's tag is the brush type whose strength changes. Brush or eraser follows m_activeTool,
// and m_paramId is not changed.
void BrushesToolMenu::onSliderChange(ui::Slider& slider) {
  setActiveToolWithType(m_activeTool == KEditToolEraser ? KSelectEraser : KSelectBrush, slider.tag(),
                        static_cast<float>(slider.value()));
}

void BrushesToolMenu::onBrushSettingChanged(ui::Slider& slider) {
  setBrushSliderValue(static_cast<float>(slider.value()), slider.tag());
}

// The panel learns of the stroke first, and then its extra items and the tablet's settings popup
// are closed.
void BrushesToolMenu::handleStartDrawAction() {
  if (m_customWorkMenu) {
    m_customWorkMenu->handleStartDrawAction();
    m_customWorkMenu->hideAdditionalUIItems();
  }
  hideSettingsPanelIfVisible();
}

void BrushesToolMenu::handleTapAction() {
  hideSettingsPanelIfVisible();
  if (m_customWorkMenu) m_customWorkMenu->hideAdditionalUIItems();
}

// Sizes of other edit tools are dropped. The third value is always 0.
void BrushesToolMenu::handleOnEditToolChanged(int editTool, int brushSize) {
  if (editTool == KEditToolBrush || editTool == KEditToolEraser) ToolMenuEngine::send(KActionSetBrushSize, brushSize, 0);
}

void BrushesToolMenu::fitScreenWithSize(const ui::Size& size) {
  if (m_customWorkMenu) m_customWorkMenu->fitScreenWithSize(size);
}

// The eraser also counts as a brush here.
bool BrushesToolMenu::checkIfCurrentActiveToolBrush() {
  return m_activeTool == KEditToolBrush || m_activeTool == KEditToolEraser;
}

// Asks the root menu first, so closing a popup that is not open is never requested.
void BrushesToolMenu::hideSettingsPanelIfVisible() {
  RootMenu& root = RootMenu::rootMenu();
  if (root.isIPadSettingsPanelVisible()) root.hideiPadBrushSettingsPanel();
}

void BrushesToolMenu::showQuickHint(const std::string& text) { RootMenu::rootMenu().showQuickHintWithText(text); }
