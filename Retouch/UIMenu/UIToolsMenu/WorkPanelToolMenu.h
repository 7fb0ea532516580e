// What the crop, liquify and red-eye menus share: a base work panel with the tool's button row and
// the apply-and-cancel strip, and the engine actions behind Apply and Cancel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "OpenGL/Tools/ToolCodes.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"

// A tool menu whose screen is one base work panel (CustomWorkMenu) of its tool type: built for the
// device class just below the parent view, where the root menu slides it in. Apply and Cancel
// send the tool's apply or cancel and leave it with no edit tool. These menus answer only the
// one-argument work-view request: the root menu's request with a parameter id gets no view.
// Engine actions run in the editing screen's scope, in order (ToolMenuEngine). Main thread only.
class WorkPanelToolMenu : public CustomMenu, public CustomWorkMenuDelegate {
 public:
  static constexpr int KActionApply = tool_codes::KActionApply;
  static constexpr int KActionCancel = 10;
  static constexpr int KActionSetEditTool = tool_codes::KActionSetEditTool;
  static constexpr double KPadPanelHeight = 125;

  ~WorkPanelToolMenu() override;

  // Builds the panel (the title is not used: each tool shows its own), keeps it in place of the
  // one before and returns its view.
  std::unique_ptr<ui::View> createWorkViewWithTitle(const std::string& title) override;
  using CustomMenu::createWorkViewWithTitle;
  void fitScreenWithSize(const ui::Size& size) override;

  // Tag 200 applies, 201 cancels and asks the bridge for a redraw; every press then leaves the
  // tool with no edit tool.
  void onApplyCancelPanelButtonPressed(ui::Control& sender) override;

  // The newest panel; null before the first work view.
  CustomWorkMenu* workPanel() const { return m_customWorkMenu.get(); }

 protected:
  // The panel of a tool: its type, its title and its phone heights (the tablet's is 125).
  struct WorkPanelShape {
    int toolType;
    const char* title;
    double phoneHeight;
    double largePhoneHeight;  // on a 5.5-inch display
  };

  explicit WorkPanelToolMenu(WorkPanelShape shape);

  // Set up before the panel is built.
  virtual void prepareWorkPanel() {}
  virtual std::unique_ptr<CustomWorkMenu> makePadPanel() = 0;
  virtual std::unique_ptr<CustomWorkMenu> makePhonePanel() = 0;

  // Every other CustomButton beside the pressed one goes back to its normal state.
  static void clearOtherButtons(ui::Control& sender);
  static void setButtonState(ui::Control& sender, std::uint16_t state);

 private:
  WorkPanelShape m_shape;
  std::unique_ptr<CustomWorkMenu> m_customWorkMenu;
};
