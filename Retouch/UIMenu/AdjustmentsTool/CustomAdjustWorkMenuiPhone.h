// The adjustments tool's work panel on a phone.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/ToolView.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustBrushModeSmallPanel.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustWorkPanelPieces.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/WorkPanelActionLinks.h"

// In portrait: the title strip (the adjustment's name with the brush-mode and "more" buttons; its
// second half Brush, Eraser, Show mask and Settings), the slider and the apply-and-cancel strip.
// In landscape the strip is hidden, the Brush button stands right of the slider and brush mode
// shows the small panel (Eraser, Settings, Show mask) above it. The presses of the mode buttons
// are mirrored in a state map so that a rotation can restore them. The strip's gestures collapse
// the panel to its strips and expand it again; a stroke does not collapse it. Main thread only.
class CustomAdjustWorkMenuiPhone : public CustomWorkMenu {
 public:
  static constexpr int KSliderViewTag = 43;
  static constexpr int KFirstTitleViewTag = 1001;
  static constexpr int KTitleLabelTag = 18;
  // The first title view's buttons, and the mode buttons of the second view and the small panel.
  static constexpr int KBrushModeButtonTag = 0;
  static constexpr int KMoreButtonTag = 1;
  static constexpr int KBrushTag = 2;
  static constexpr int KEraserTag = 3;
  static constexpr int KShowMaskTag = 4;
  static constexpr int KSettingsTag = 5;

  // The state map's keys.
  static constexpr const char* KBrushModeKey = "brush_mode";
  static constexpr const char* KMoreKey = "more";
  static constexpr const char* KBrushKey = "brush";
  static constexpr const char* KEraserKey = "eraser";
  static constexpr const char* KShowMaskKey = "show_mask";
  // Read for the Settings buttons; nothing writes it.
  static constexpr const char* KSettingsKey = "settings";

  static constexpr double KSmallPanelHeight = 132;
  static constexpr double KLargePhoneSmallPanelHeight = 102;
  // The small panel's bottom edge stays this far above the parent's bottom.
  static constexpr double KSmallPanelBottomGap = 74;
  static constexpr double KTitleSlideDuration = 0.3;
  static constexpr double KMoreButtonDuration = 0.2;

  // Heights fitScreenWithSize lays out with.
  static constexpr double KLandscapePanelHeight = 74;
  static constexpr double KPortraitPanelHeight = 150;
  static constexpr double KLargePhonePortraitPanelHeight = 117;
  static constexpr double KLandscapeApplyHeight = 34;
  static constexpr double KPortraitApplyHeight = 43;
  static constexpr double KLargePhonePortraitApplyHeight = 34;
  // The slider view's top in portrait: below the title strip.
  static constexpr double KPhoneTitleHeight = 54;
  static constexpr double KLargePhoneTitleHeight = 42;

  CustomAdjustWorkMenuiPhone();
  ~CustomAdjustWorkMenuiPhone() override;

  // ---- The pieces ----
  std::unique_ptr<ui::View> createWorkPanelWithFrame(const ui::Rect& frame, const std::string& title) override;
  std::unique_ptr<ui::View> createFirstTitlePanelViewWithFrame(const ui::Rect& frame,
                                                               const std::string& title) override;
  void addFirstTitleButtonsForTool(int toolType, ui::View& rootView) override;
  std::unique_ptr<ui::View> createSecondTitlePanelViewWithFrame(const ui::Rect& frame) override;
  std::unique_ptr<ui::View> createWorkViewForiPhoneWithFrame(const ui::Rect& frame) override;

  // ---- The buttons ----
  // "more" slides the strip to its second half; brush mode toggles and shows or hides "more".
  void onFirstTitleBtnPressed(ui::Control& sender) override;
  void onBrushModeSecondViewBtnsPressed(ui::Control& sender) override;
  // The Brush button beside the slider: toggles brush mode and the small panel.
  void onWorkPanelBtnPressed(ui::Control& sender) override;
  void onBrushModePanelBtnPressed(ui::Control& sender);
  void onApplyCancelBntPressed(ui::Control& sender) override;
  // Shown: state 2, slid left by its width, "more" fading in; else back, "more" fading out.
  void showMoreButton(bool show, CustomButton& button);
  void showBrushModePanel(bool show, bool quickly);

  // ---- The state map ----
  // Records a press from the button's state before it changes.
  void setButtonStateForButton(const ui::Control& button);
  // Eraser, Show mask and Settings from the map: on the second title view when which is not 0,
  // else on the small panel.
  void setBrushModeBtnsStateForTitlePanel(int which);
  void updateBrushModeSmallPanelState();
  void updateFirstTitleButtonsState();
  bool toolState(const std::string& key) const;

  // ---- Layout ----
  void fitScreenWithSize(const ui::Size& size) override;
  void updatePanelForSwipeDown() override;
  void updatePanelForSwipeUp() override;
  // A stroke leaves the panel as it is.
  void handleStartDrawAction() override {}

  ToolView* sliderView() const { return m_sliderView.get(); }
  CustomButton* brushModeSliderPanelButton() const { return m_brushModeSliderPanelBtn.get(); }
  CustomButton* brushModeTitlePanelButton() const { return m_brushModeTitlePanelBtn.get(); }
  CustomButton* moreButton() const { return m_moreBtn.get(); }
  ui::View* secondTitleView() const { return m_secondTitleView.get(); }
  ui::View* brushModeContainer() const { return m_smallPanel.container(); }
  ui::View* brushModePanel() const { return m_smallPanel.panel(); }

 private:
  void setButtonStatesFromMap(ui::View& buttons);
  // The slider's drop below the centre of its view, and its width in a view of the width.
  static double sliderDrop(bool portrait, int sliderType);
  static double sliderWidthFor(double width, bool portrait);

  WorkPanelActionLinks m_adjustLinks{this};
  AdjustBrushModeSmallPanel m_smallPanel;
  std::map<std::string, bool> m_currentToolState;
  AdjustLiveView<ui::View> m_secondTitleView;
  AdjustLiveView<CustomButton> m_brushModeTitlePanelBtn;
  AdjustLiveView<CustomButton> m_moreBtn;
  AdjustLiveView<CustomButton> m_brushModeSliderPanelBtn;
  AdjustLiveView<ToolView> m_sliderView;
  double m_sliderPanelHeight = 0;
  // Expires with the panel: animation completions check it before touching the panel.
  std::shared_ptr<const void> m_adjustOwner = std::make_shared<int>(0);
  std::weak_ptr<const void> m_adjustLifetime = m_adjustOwner;
};
