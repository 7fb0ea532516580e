// The panel at the bottom of the editing screen that holds a tool's sub-tool strip.
#pragma once

#include <vector>

#include "Retouch/Sources/Controls/BlurView.h"
#include "Retouch/UIMenu/SubMenu/SubMenuScrollView.h"
#include "platform/ui/InterfaceOrientation.h"

// Lies at the bottom of the root menu's parent view: shown with its bottom edge on the parent's,
// parked just below it. A main-menu press slides it up with the tool's strip (ending, when asked,
// with a small bounce), a second press of the same tool slides it down, another tool cross-fades
// to that tool's strip and switches the engine's tool half a second later. It keeps the root
// menu's image margins and pointer triangle in step. Every slide, fade, bounce and delay holds a
// raise of the interface animation count until it ends. Main thread only.
class SubMenuContainerView : public BlurView, public SubMenuScrollViewDelegate {
 public:
  static constexpr double KSlideDuration = 0.3;
  static constexpr double KFadeOutDuration = 0.2;
  static constexpr double KFadeInDuration = 0.3;
  // From a tool change to the engine's switch to the new tool.
  static constexpr double KToolSwitchDelay = 0.5;
  static constexpr double KBounceDuration = 0.35;
  static constexpr const char* KBounceAnimationKey = "show";
  // The phone's heights.
  static constexpr double KPhoneLandscapeHeight = 74;
  static constexpr double KPhonePortraitHeight = 157;
  static constexpr double KPhonePortraitHeight5_5Inch = 122;

  // The dark backdrop, or the light one.
  explicit SubMenuContainerView(const ui::Rect& frame, Style style = Style::Dark);
  ~SubMenuContainerView() override;

  // A main-menu press of the tool: opens the container with the tool's strip when parked, closes
  // it on a second press of the current tool, else changes to the tool's strip.
  void showSubMenuWithTriangleType(int triangleType, int tool, bool bouncing);
  // The tool's strip (the current tool's buttons back to normal instead), then the slide up.
  void showNewSubMenuPanelForTool(int tool, int triangleType, bool bouncing);
  // Cross-fades to the tool's strip; without an earlier strip nothing is made.
  void showNewSubMenuForTool(int tool, int triangleType);
  void showHiddedSubMenu();
  void hideSubmenu();
  // The slide up, then the bounce.
  void showBouncingAnimationForSubMenu();
  void updateSubMenuPanelForInterfaceOrientation(ui::InterfaceOrientation orientation);
  // Removes the strip and whatever else is neither a label nor the backdrop.
  void removeCurrentSubMenuView();

  void animateTriangleOnPosition(const ui::Rect& frame, int animationType);
  void hideTriangle();
  void setNewGlTool(int tool);
  void onSubMenuButtonPressed(CustomTitleIconButton& button) override;

  // Whether the main screen is narrower than high.
  static bool isPortraitOrientation();
  // Keeps the origin.
  void setNewSize(const ui::Size& size);
  ui::Size getSubMenuSize() const { return frame().size; }
  ui::Rect getSubMenuFrame() const { return frame(); }
  void setSubMenuFrame(const ui::Rect& frame) { setFrame(frame); }
  // Parked: the top edge at or below the parent view's bottom. This hides the view layer's
  // isHidden for callers holding a container; drawing and hit testing still read the view's own
  // hidden flag (ui::View::isHidden()).
  bool isHidden() const;
  bool isSubMenuScrollViewCreated() const { return m_hasSubMenuScrollView; }

 private:
  friend class SubMenuContainerViewTestApi;

  // The labels and the backdrop stay when the strip is replaced.
  bool isKeptAcrossStrips(const ui::View& view) const;
  SubMenuScrollView* makeStripForTool(int tool);
  SubMenuScrollView* firstStrip() const;
  // The frame of the shown and of the parked container.
  ui::Rect shownFrame() const;
  ui::Rect parkedFrame() const;
  double parentHeight() const;

  bool m_enableSubMenuBouncing = false;
  bool m_hasSubMenuScrollView = false;
  // The views the blur view made: the backdrop.
  std::vector<const ui::View*> m_backdropViews;
};
