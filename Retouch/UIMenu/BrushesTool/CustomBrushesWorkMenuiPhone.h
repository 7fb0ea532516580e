// The brushes tool's work panel on a phone: the base panel with an eraser toggle in its title strip.
#pragma once

#include <memory>
#include <string>

#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"

// The base's three strips (title, the Brush, Eraser, Show Mask and Settings row, apply and cancel)
// with the brushes tool type. The eraser toggle (tag 3) waits hidden in the title strip and shows
// while the panel is folded, so that the user can switch between brush and eraser without
// unfolding it; it follows the row's Brush and Eraser. The panel does not fold while a finger
// draws. Every fade is counted in g_ui_animation_counter. Main thread only.
class CustomBrushesWorkMenuiPhone : public CustomWorkMenu {
 public:
  static constexpr double KToggleFadeDuration = 0.3;
  // Heights of the panel and its strips, by orientation and display (5.5-inch or other).
  static constexpr double KPortraitHeight = 164;
  static constexpr double KPortraitHeight5_5Inch = 127;
  static constexpr double KLandscapeHeight = 74;
  static constexpr double KTitleHeight = 55;
  static constexpr double KTitleHeight5_5Inch = 42;
  static constexpr double KBarHeight = 44;
  static constexpr double KBarHeight5_5Inch = 34;
  static constexpr double KLandscapeBarHeight = 34;
  // The row's buttons start this far down in portrait, as the base row's, but on 5.5-inch displays.
  static constexpr double KRowTopMargin = 10;

  // Tells the delegate, then marks Brush or Eraser in the row as the toggle now says.
  void onFirstTitleBtnPressed(ui::Control& sender) override;
  // Pulses the icon and tells the delegate; the toggle then follows the row's choice (Settings
  // leaves it alone).
  void onWorkPanelBtnPressed(ui::Control& sender) override;
  // Unfolding hides the toggle, folding shows it.
  void updatePanelForSwipeUp() override;
  void updatePanelForSwipeDown() override;
  void handleStartDrawAction() override {}
  // Lays the panel out for the orientation of the size and tells the root menu its new size.
  void fitScreenWithSize(const ui::Size& size) override;

  // The title strip's eraser toggle; null once the panel's view is gone.
  CustomButton* eraserToggle() const;
  // The panel's size in an orientation, for the width of the parent view in it.
  ui::Size panelSizeForPortrait(bool portrait);

 protected:
  // The base's panel, laid out for the parent view's orientation.
  std::unique_ptr<ui::View> createWorkPanelWithFrame(const ui::Rect& frame, const std::string& title) override;

 private:
  // The panel's size and its strips placed for the orientation.
  void layoutPanelForPortrait(ui::View& panel, bool portrait);
  CustomButton* rowButton(int tag) const;

  // Expires with the panel: what runs after the delegate checks it before touching the panel.
  std::shared_ptr<const void> m_brushesLifetime = std::make_shared<int>(0);
};
