// The adjustments tool's work panel on a tablet.
#pragma once

#include <memory>
#include <string>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/ToolView.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustBrushModeSmallPanel.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustWorkPanelPieces.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/WorkPanelActionLinks.h"

// The blurred panel with the apply-and-cancel strip at its bottom and, above it, the adjustment's
// slider centred in the free width and the Brush button at the right edge. Brush toggles brush
// mode and the small panel (Eraser, Show mask, Settings) that slides up above the button. A
// rotation moves only the slider. Main thread only.
class CustomAdjustWorkMenuiPad : public CustomWorkMenu {
 public:
  static constexpr int KSliderViewTag = 2;
  static constexpr double KSmallPanelHeight = 132;
  // The height the menu makes the panel with; the small panel sits right above it.
  static constexpr double KWorkPanelHeight = 125;
  // Room the slider leaves under itself, and how far below the centre it sits.
  static constexpr double KSliderBottomRoom = 20;
  static constexpr double KSliderCentreDrop = 5;

  CustomAdjustWorkMenuiPad();
  ~CustomAdjustWorkMenuiPad() override;

  std::unique_ptr<ui::View> createWorkPanelWithFrame(const ui::Rect& frame, const std::string& title) override;
  std::unique_ptr<ui::View> createWorkViewForiPadWithFrame(const ui::Rect& frame) override;

  // Brush (113): toggles between normal and active, shows the small panel when it became active and
  // hides it otherwise, then tells the delegate.
  void onBrushModeBtnPressed(ui::Control& sender);
  void showBrushModePanel(bool show, bool quickly);
  // A small-panel row: the Settings row goes back to normal unless pressed, then the delegate.
  void onBrushModePanelBtnPressed(ui::Control& sender);
  void onApplyCancelBntPressed(ui::Control& sender) override;
  void fitScreenWithSize(const ui::Size& size) override;
  void handleOnBrushStgsBecomeVisible() override;
  void handleOnBrushStgsDissapear() override;

  // The pieces while their views live; null otherwise.
  ToolView* sliderView() const { return m_sliderView.get(); }
  CustomButton* brushModeButton() const { return m_brushModeBtn.get(); }
  ui::View* brushModeContainer() const { return m_smallPanel.container(); }

 private:
  WorkPanelActionLinks m_adjustLinks{this};
  AdjustBrushModeSmallPanel m_smallPanel;
  AdjustLiveView<ToolView> m_sliderView;
  AdjustLiveView<CustomButton> m_brushModeBtn;
};
