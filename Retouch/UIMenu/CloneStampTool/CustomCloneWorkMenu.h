// The clone stamp's work panel: the row of the down arrow, Brush, Eraser, Mirroring and Settings.
#pragma once

#include <memory>
#include <string>

#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"

class CustomButton;
namespace ui {
class Control;
class Font;
}  // namespace ui

// The row the clone-stamp menu puts at the bottom of the editing screen, without the base's blurred
// strips: it reports every press to its delegate (the menu) and pulses the pressed icon, shows the
// engine's stamp mirroring in the Mirroring icon, ignores touches while a finger draws, and slides
// the down arrow away before the menu applies the strokes. The phone and the tablet classes lay the
// row out; the rest is shared here. The row's view goes to the bottom container and may outlive the
// panel. Main thread only.
class CustomCloneWorkMenu : public CustomWorkMenu {
 public:
  static constexpr int KBackButtonTag = 122;
  static constexpr int KBrushButtonTag = 107;
  static constexpr int KEraserButtonTag = 102;
  static constexpr int KMirroringButtonTag = 123;
  static constexpr int KSettingsButtonTag = 106;
  static constexpr int KButtonCount = 5;
  static constexpr float KTitleOffset = 5;
  static constexpr double KBackButtonSlideDuration = 0.2;
  static constexpr double KPulseDuration = 0.2;
  static constexpr const char* KPulseKey = "pulsing";
  // Posted by the tool menu when a mirroring is chosen.
  static constexpr const char* KStampMirroringModeChangedNotification = "StampMirroringModeChanged";

  // Observes "StampMirroringModeChanged" from any sender.
  CustomCloneWorkMenu();
  ~CustomCloneWorkMenu() override;

  // Keeps the tool menu (not owned), the parameter and the tool type and builds the row of the
  // frame as the panel's view; the title is not shown. Called once after construction.
  void initWithTool(int toolType, const ui::Rect& frame, const std::string& title, int parameterId,
                    CustomMenu* toolMenu);

  PanelItems getStructForWorkPanel() override;
  // Posts "WorkPanelBtnPressedNotification", pulses the icon, then tells the delegate.
  void onWorkPanelBtnPressed(ui::Control& sender) override;
  // Posts the notification; the down arrow fades and slides left by its width while the delegate
  // is told (which may end the panel: nothing of it is touched afterwards).
  void onBackButtonPressed(ui::Control& sender);

  // The root menu's work panel ignores touches from the start of a stroke to its end.
  void handleStartDrawAction() override;
  void handleFinishDrawAction() override;
  // Both show the engine's mirroring, asked through the delegate once queued engine work has run.
  void handleOnBrushStgsDissapear() override;
  void handleStampMirroringModeChanged();
  // Mode 0 none, 1 horizontal, 2 vertical, 3 diagonal on the root menu's current work view's
  // Mirroring button; any other mode, or no such button, changes nothing.
  void changeStampMirrorIconWithType(int mode);
  // The root menu's current work view takes the parent's width in the size's orientation and the
  // row is laid out again.
  void fitScreenWithSize(const ui::Size& size) override;

 protected:
  // Where the buttons go: the first's left edge, their width and the gap between them.
  struct RowLayout {
    double firstX;
    double buttonWidth;
    double gap;
  };
  virtual RowLayout rowLayoutForWidth(double width) const = 0;
  // The down arrow fires as the finger lands (phone) or when it lifts inside (tablet).
  virtual unsigned backButtonEvents() const = 0;
  // The left edge the down arrow slides to.
  virtual double backButtonSlidX(const ui::Rect& frame) const = 0;
  virtual void prepareBackButtonSlide(CustomButton&) {}
  // Places the buttons of the current work view again for its new width.
  virtual void relayoutRow(ui::View& workView, double width) = 0;

  // The row of the frame: a scroll view tagged 44 with the five buttons of the layout.
  std::unique_ptr<ui::View> createRowWithFrame(const ui::Rect& frame);

 private:
  // Expires with the panel: queued engine work checks it before touching the panel.
  std::shared_ptr<const void> m_cloneLifetime = std::make_shared<int>(0);
};

// The phone's row: five equal buttons over the frame's width.
class CustomCloneWorkMenuiPhone : public CustomCloneWorkMenu {
 public:
  std::unique_ptr<ui::View> createWorkViewForiPhoneWithFrame(const ui::Rect& frame) override;

 protected:
  RowLayout rowLayoutForWidth(double width) const override;
  unsigned backButtonEvents() const override;
  double backButtonSlidX(const ui::Rect& frame) const override;
  void prepareBackButtonSlide(CustomButton& button) override;
  void relayoutRow(ui::View& workView, double width) override;
};

// The tablet's row: on a frame wider than half the screen's longer side the buttons span that half,
// centred, 15 points apart.
class CustomCloneWorkMenuiPad : public CustomCloneWorkMenu {
 public:
  static constexpr double KButtonGap = 15;

  std::unique_ptr<ui::View> createWorkViewForiPadWithFrame(const ui::Rect& frame) override;

 protected:
  RowLayout rowLayoutForWidth(double width) const override;
  unsigned backButtonEvents() const override;
  double backButtonSlidX(const ui::Rect& frame) const override;
  void relayoutRow(ui::View& workView, double width) override;
};
