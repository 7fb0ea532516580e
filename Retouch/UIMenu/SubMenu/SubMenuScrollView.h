// The strip of a tool's sub-tool buttons: icon and title, side by side, scrolling sideways.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/ScrollView.h"

class CustomTitleIconButton;
struct ToolsSubMenuDescription;
namespace ui {
class Control;
}

// Hears the strip's presses.
class SubMenuScrollViewDelegate {
 public:
  virtual ~SubMenuScrollViewDelegate() = default;
  virtual void onSubMenuButtonPressed(CustomTitleIconButton& button) = 0;
};

// Built from the tool's button descriptions in one of three layouts: the tablet's, where the
// buttons share the main menu's width, and the phone's portrait and landscape ones, where they
// share the screen's side. The buttons are the strip's only subviews of their class, tagged with
// their index from the left. A strip wider than its frame flashes its indicators once after its
// first layout. A tool without descriptions gives a strip without buttons. Main thread only.
class SubMenuScrollView : public ui::ScrollView {
 public:
  // The strip's tag once built: its container finds it by this.
  static constexpr int KBuiltTag = 10;
  static constexpr const char* KTitleFontName = "Roboto-Light";
  static constexpr double KPadTitleFontSize = 12;
  static constexpr double KPhoneTitleFontSize = 10;
  // The phone re-layout's space between icon and title.
  static constexpr float KRelayoutSpacing = 5;

  // The tablet layout on a tablet, else the phone's portrait or landscape one.
  SubMenuScrollView(const ui::Rect& frame, int tool, bool portrait);

  void createiPadSubMenuPanelWithTool(int tool);
  void createiPhonePortraitSubMenuWithTool(int tool);
  void createiPhoneLandscapeSubMenuWithTool(int tool);
  static std::unique_ptr<CustomTitleIconButton> createButtonWithFrame(const ui::Rect& frame, const std::string& icon,
                                                                      const std::string& activeIcon,
                                                                      const std::string& title, int space);

  void updateSubMenuPanelForInterfaceOrientation(ui::InterfaceOrientation orientation);
  // The content inset that centres the buttons for the orientation.
  void updateiPadSubMenuForInterFaceOrientation(ui::InterfaceOrientation orientation);
  // Spreads the buttons counted when the strip was made over the screen's side for the
  // orientation; a tablet's strip is left alone.
  void updateiPhoneSubMenuPanelForOrientation(ui::InterfaceOrientation orientation);

  // Makes the button active, then tells the delegate.
  void onSubMenuScrollViewBtnPressed(ui::Control& button);
  void setNormalStateForAllButtons();
  // The main screen's shorter side when smaller is true, else its longer one.
  static float getSmallScreenSideWidth(bool smaller);

  void layoutSubviews() override;

  SubMenuScrollViewDelegate* subMenuScrollViewDelegate() const { return m_subMenuScrollViewDelegate; }
  // Not owned.
  void setSubMenuScrollViewDelegate(SubMenuScrollViewDelegate* delegate) { m_subMenuScrollViewDelegate = delegate; }
  bool reloadFlag() const { return m_reloadFlag; }
  void setReloadFlag(bool flag) { m_reloadFlag = flag; }

 private:
  friend class SubMenuScrollViewTestApi;

  // The steps every layout shares: n buttons b wide from startX, each given to extra once added.
  template <typename Extra>
  void addButtons(const ToolsSubMenuDescription& description, double buttonWidth, double startX, Extra extra);
  void finishBuilding(double contentWidth);
  // A left content inset, with the content scrolled to its start.
  void showContentFromLeftInset(double inset);

  int32_t m_subMenuItemsCount = 0;
  bool m_reloadFlag = false;
  SubMenuScrollViewDelegate* m_subMenuScrollViewDelegate = nullptr;
};
