// The removal tool's work panel on a tablet.
#pragma once

#include <memory>

#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/SlideUpChoicePanel.h"

// The row is centred: on a screen whose half is narrower than the row's frame the buttons span
// that half with 15-point gaps, else the whole frame. Go is a title-icon button 20 points from
// the edges and fades out when it goes.
class CustomRemovalWorkMenuiPad : public CustomRemovalWorkMenu {
 public:
  static constexpr double KButtonSpacing = 15;
  static constexpr double KGoMargin = 20;
  static constexpr double KGoFadeInDuration = 0.3;
  static constexpr double KGoFadeOutDuration = 0.1;
  // The tag of the active thickness choice at start.
  static constexpr int KInitialLineThickness = 10;

  // The small line-thickness panel above the Settings button.
  static constexpr int KThicknessContainerTag = 40;
  static constexpr double KThicknessPanelHeight = 132;
  static constexpr double KThicknessRowHeight = 44;
  static constexpr double KThicknessSlideDuration = 0.2;

  ~CustomRemovalWorkMenuiPad() override;

  // Go fades out, then goes.
  void removeGoBtn();
  // Opens (sliding up) or closes (sliding down, or at once when quickly) the thickness panel.
  void showThicknessPanel(bool show, bool quickly);
  // Opens the thickness panel; no control of the row is wired to it.
  void onThicknessBtnPressed(ui::Control& sender);
  // A thickness row: its tag becomes the active one and goes to the menu, and the panel closes.
  void onThicknessPanelBtnPressed(ui::Control& sender);
  // The thickness panel's container while it exists; null otherwise.
  ui::View* thicknessContainer() const;
  void handleRetouchDone() override;
  // The parent view takes the size, the work view the width, and the row is laid out again.
  void fitScreenWithSize(const ui::Size& size) override;

 protected:
  RowLayout rowLayoutForWidth(double width, size_t count) const override;
  bool truncatesPositions() const override { return true; }
  std::unique_ptr<CustomButton> makeGoButton() const override;
  double goMargin() const override { return KGoMargin; }
  double goFadeInDuration() const override { return KGoFadeInDuration; }
  double backButtonSlideX(const ui::Rect& frame) const override { return frame.origin.x - frame.size.width; }
  void dismissGoBtn() override { removeGoBtn(); }
  std::unique_ptr<ui::View> goPressedInObjectsMode(ui::Control& go) override;
  void onRowButtonAdded(CustomTitleIconButton& button) override;
  void closeAdditionalPanel() override { showThicknessPanel(false, false); }

 private:
  void recordThicknessButtonFrame(const ui::View& button);
  // The thickness choices, of the given width, for the sliding panel.
  std::unique_ptr<ui::View> makeThicknessPanel(double width);

  SlideUpChoicePanel m_thicknessChoices;

  ui::Rect m_thicknessBtnFrame;
  int m_activeLineThickness = 0;
};
