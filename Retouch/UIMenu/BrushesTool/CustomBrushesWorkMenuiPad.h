// The brushes tool's work panel on a tablet: one row, and the brush-type panel above its right end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/SlideUpChoicePanel.h"

// The row of the down arrow, Brush, Eraser, Show Mask and Settings, centred, and at its right edge
// the brush-type button, which opens a small panel of Lighten, Darken and Smooth sliding up above
// it. The row reports every press to its delegate (the menu) and pulses the pressed icon; a chosen
// type shows on the brush-type button. The root menu's parent view owns the type panel, whose
// buttons call into the panel: the panel removes it when it goes. Slides are counted in
// g_ui_animation_counter. Main thread only.
class CustomBrushesWorkMenuiPad : public CustomWorkMenu {
 public:
  static constexpr int KBackButtonTag = 122;
  static constexpr int KBrushButtonTag = 100;
  static constexpr int KEraserButtonTag = 102;
  static constexpr int KShowMaskButtonTag = 103;
  static constexpr int KSettingsButtonTag = 106;
  static constexpr int KBrushTypeButtonTag = 113;
  // The buttons sharing the centred span; the brush-type button is not one of them.
  static constexpr int KSpanButtonCount = 5;
  static constexpr float KTitleOffset = 5;
  static constexpr double KFontSize = 9;
  static constexpr const char* KFontName = "BaronNeue";
  // What a button needs beside its longest title: the icon's room and margins.
  static constexpr const char* KMeasureImage = "menu_objects_quick";
  static constexpr double KButtonExtraWidth = 36;

  // The brush-type panel.
  static constexpr int KBrushTypeContainerTag = 40;
  static constexpr double KBrushTypePanelHeight = 132;
  static constexpr double KBrushTypeRowHeight = 44;
  static constexpr double KBrushTypeSlideDuration = 0.2;

  // Takes the type panel out of the parent view.
  ~CustomBrushesWorkMenuiPad() override;

  // Keeps the tool menu (not owned), the parameter and the tool type and builds the row of the
  // frame as the panel's view; the title is not shown. Called once after construction.
  void initWithTool(int toolType, const ui::Rect& frame, const std::string& title, int parameterId,
                    CustomMenu* toolMenu);

  // The row's items; none for a tool type other than the brushes'.
  PanelItems getStructForWorkPanel() override;
  std::unique_ptr<ui::View> createWorkViewForiPadWithFrame(const ui::Rect& frame) override;
  // A button's width: the longest title in the row's font of the size, the measuring image's
  // width and the margins.
  static int calculateBtnSizeForiPadWithFontSize(double fontSize, const std::vector<std::string>& titles);

  // Posts the press, pulses the icon, opens or closes the type panel and tells the delegate.
  void onWorkPanelBtnPressed(ui::Control& sender) override;
  void onApplyCancelBntPressed(ui::Control& sender) override;
  // A type of the type panel: it becomes the brush-type button's look, the panel closes and the
  // delegate hears of it.
  void onBrushTypePanelBtnPressed(ui::Control& sender);
  // Opens (sliding up) or closes (sliding down, or at once when quickly) the type panel.
  void showBrushTypePanel(bool show, bool quickly);
  // The type panel's container while it exists; null otherwise.
  ui::View* brushTypeContainer() const;

  void enableEraserBtn();
  // Disables Eraser, and puts it to state 0 when it is in state 3.
  void disableEraserBtn();
  // The delegate's answer to the selection query (no by default).
  bool checkActiveSelection();

  void addAdditionalUIItems() override { showBrushTypePanel(true, false); }
  void hideAdditionalUIItems() override { showBrushTypePanel(false, false); }
  void handleOnBrushStgsBecomeVisible() override { showBrushTypePanel(false, true); }
  // The row is not switched off while a finger draws.
  void handleStartDrawAction() override {}
  // The row takes the parent view's side across the size's orientation and is laid out again.
  void fitScreenWithSize(const ui::Size& size) override;

 private:
  // Places the row's buttons for the width: the five of the span centred, the type button at the
  // right edge.
  void layoutRow(ui::View& row, double width);
  // The brush-type choices, of the given width, for the sliding panel.
  std::unique_ptr<ui::View> makeBrushTypePanel(double width);
  ui::View* rowButton(int tag) const;

  SlideUpChoicePanel m_brushTypeChoices;
  ui::Rect m_brushTypeBtnFrame;
  int m_buttonWidth = 0;
  int m_activeBrushType = 0;
};
