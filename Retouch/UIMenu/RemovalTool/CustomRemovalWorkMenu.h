// What the removal tool's two work panels share: the button row of each mode, the buttons' look,
// the floating Go button and the Eraser and Settings switches.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

class CustomButton;

// A single row of the mode's tool buttons (no title strip, no apply strip: the work panel view is
// the row), and in Objects mode a Go button floating in the root menu's parent view while the
// engine holds a selection. The parent view owns Go, but Go calls into the panel: the panel
// removes it when it goes. The tablet and phone panels differ in the row's layout, Go's button
// class, margin and fades, and the back button's slide. Main thread only.
class CustomRemovalWorkMenu : public CustomWorkMenu {
 public:
  static constexpr int KModeObjects = 0;
  static constexpr int KModeLines = 1;
  static constexpr int KModeSpots = 2;

  static constexpr int KBackTag = 122;
  static constexpr int KEraserTag = 102;
  static constexpr int KLassoTag = 101;
  static constexpr int KSettingsTag = 106;
  // The first tool button's title offset below its icon; the back button has none.
  static constexpr float KTitleOffset = 5;
  static constexpr double KBackButtonSlideDuration = 0.2;

  ~CustomRemovalWorkMenu() override;

  PanelItems getStructForWorkPanel() override;
  // The row itself: these panels have no strips.
  std::unique_ptr<ui::View> createWorkPanelWithFrame(const ui::Rect& frame, const std::string& title) override;

  // ---- Button actions ----
  // A tool or Settings button (touch-up inside).
  void onWorkPanelBtnPressed(ui::Control& sender) override;
  // The back button, at touch-down.
  void onBackButtonPressed(ui::Control& sender);
  // Go.
  void onFirstTitleBtnPressed(ui::Control& sender) override;

  // ---- What the menu tells the panel ----
  void handleStartDrawAction() override;
  void handleFinishDrawAction() override;
  void handleTapAction() override;
  void hideAdditionalUIItems() override;
  void handleMainMenuPanelBecomeVisible();
  void handleMainMenuPanelHide() override {}
  void handleOnBrushStgsBecomeVisible() override;
  void handleOnBrushStgsDissapear() override;

  // ---- Go, the Eraser and Settings ----
  // The delegate's answer to the selection query.
  bool checkActiveSelection();
  void showGoBtn();
  // Go hidden, taken out of the parent view and forgotten.
  void hideGoBtn();
  void enableEraserBtn();
  // Disables an Eraser only in state 3 (active with the settings icon).
  void disableEraserBtn();
  void enableSettingsBtn();
  // Disables the first Settings button and puts it to state 0.
  void disableSettingsBtn();
  // Go while it exists; null otherwise.
  CustomButton* goButton() const;

 protected:
  // The row's layout for a width: the buttons' width, the gap between them and the first one's x.
  struct RowLayout {
    double buttonWidth = 0;
    double spacing = 0;
    double firstX = 0;
  };
  virtual RowLayout rowLayoutForWidth(double width, size_t count) const = 0;
  // Whether the row's x positions are whole numbers.
  virtual bool truncatesPositions() const = 0;
  // Go's button class, its margin from the parent view's right edge and the bottom menu, and its fade-in.
  virtual std::unique_ptr<CustomButton> makeGoButton() const = 0;
  virtual double goMargin() const = 0;
  virtual double goFadeInDuration() const = 0;
  // Where the back button slides as it fades.
  virtual double backButtonSlideX(const ui::Rect& frame) const = 0;
  // Go's way out when the back button is pressed.
  virtual void dismissGoBtn() = 0;
  // What Go's press does to Go before the menu hears of it; Go when it was taken out.
  virtual std::unique_ptr<ui::View> goPressedInObjectsMode(ui::Control& go) = 0;
  // The row's buttons in order: the back button, then the mode's tools.
  std::unique_ptr<ui::View> createRowWithFrame(const ui::Rect& frame);
  // Called for each button the row adds, in order.
  virtual void onRowButtonAdded(CustomTitleIconButton& /*button*/) {}
  // Visits the row buttons with the tag in the root menu's work panel, in order, until visit
  // answers false.
  void forEachRowButton(int tag, const std::function<bool(CustomTitleIconButton&)>& visit);
  // The button's image view pulses.
  static void playPressAnimation(ui::Button& button);
  // The thickness panel, where the device has one, closes.
  virtual void closeAdditionalPanel() {}
  // Go out of the parent view, hidden and forgotten; null when there was none.
  std::unique_ptr<ui::View> takeGoBtn();
  // Go fades out, then is taken out; the panel forgets it at once.
  void fadeOutGoBtn(double duration);

 private:
  CustomButton* createGoBtn(const ui::Rect& frame);
  std::unique_ptr<CustomTitleIconButton> makeRowButton(const PanelItems& items, size_t index, const ui::Rect& frame,
                                                       const ui::Font& font);

  CustomButton* m_goBtn = nullptr;  // owned by the root menu's parent view
  std::weak_ptr<const void> m_goBtnLifetime;
};
