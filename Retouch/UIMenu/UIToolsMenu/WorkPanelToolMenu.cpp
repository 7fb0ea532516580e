// What the crop, liquify and red-eye menus share: their work panel and Apply and Cancel.
#include "Retouch/UIMenu/UIToolsMenu/WorkPanelToolMenu.h"

#include <utility>

#include "OpenGL/Tools/PhotoEditorToolMenuCommon.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"

WorkPanelToolMenu::WorkPanelToolMenu(WorkPanelShape shape) : m_shape(shape) {}

WorkPanelToolMenu::~WorkPanelToolMenu() = default;

std::unique_ptr<ui::View> WorkPanelToolMenu::createWorkViewWithTitle(const std::string&) {
  // The subclass's set-up runs before anything is measured or built.
  prepareWorkPanel();
  const bool pad = SysInfo::sharedInfo().getIsiPadDevice();
  // Tablets take 125 points whatever the shape. Phones take the shape's large height on a 5.5-inch
  // display, and its phone height otherwise.
  const double height = pad                           ? KPadPanelHeight
                        : SysInfo::is5_5InchDisplay() ? m_shape.largePhoneHeight
                                                      : m_shape.phoneHeight;
  const ui::View* parent = RootMenu::rootMenu().getParentView();
  // With no parent view the size is zero, so the panel sits at 0,0 with zero width.
  const ui::Size parentSize = parent ? parent->frame().size : ui::Size{};
  std::unique_ptr<CustomWorkMenu> panel = pad ? makePadPanel() : makePhonePanel();
  // The panel starts just below the visible area.
  panel->initWithTool(m_shape.toolType, {0, parentSize.height, parentSize.width, height}, m_shape.title, 0, this);
  // Storing the new panel destroys the previous one; only its view is handed to the caller.
  m_customWorkMenu = std::move(panel);
  m_customWorkMenu->setDelegate(this);
  return m_customWorkMenu->takeWorkPanelView();
}

void WorkPanelToolMenu::fitScreenWithSize(const ui::Size& size) {
  // Before the first work view there is no panel, and this does nothing.
  if (m_customWorkMenu) m_customWorkMenu->fitScreenWithSize(size);
}

void WorkPanelToolMenu::onApplyCancelPanelButtonPressed(ui::Control& sender) {
  const int tag = sender.tag();
  RootMenu& root = RootMenu::rootMenu();
  // A tag other than apply or cancel sends neither action, but it still reaches the neutral edit
  // tool sent below.
  if (tag == CustomWorkMenu::KApplyButtonTag) {
    ToolMenuEngine::send(KActionApply, 0, 0);
    root.onApplyButtonPressed();
  } else if (tag == CustomWorkMenu::KCancelButtonTag) {
    ToolMenuEngine::send(KActionCancel, 0, 0);
    // The bridge, when there is one, is asked to redraw between the engine's cancel and the root
    // menu's.
    if (PhotoEditorToolMenu* bridge = getBridgeMenu()) bridge->requestRedraw();
    root.onCancelButtonPressed();
  }
  ToolMenuEngine::send(KActionSetEditTool, tool_codes::KEditToolNeutral, 0);
}

void WorkPanelToolMenu::clearOtherButtons(ui::Control& sender) {
  ui::View* parent = sender.superview();
  // A button with no superview has no siblings to clear.
  if (parent == nullptr) return;
  for (const std::unique_ptr<ui::View>& subview : parent->subviews()) {
    auto* button = dynamic_cast<CustomButton*>(subview.get());
    if (button != nullptr && button != &sender) button->setButtonState(CustomButton::kStateNormal);
  }
}

void WorkPanelToolMenu::setButtonState(ui::Control& sender, std::uint16_t state) {
  // A control that is not a CustomButton is left unchanged.
  if (auto* button = dynamic_cast<CustomButton*>(&sender)) button->setButtonState(state);
}
