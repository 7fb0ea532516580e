// The base of every tool's work panel: the blurred strip at the bottom of the editing screen with
// the tool's button row, the apply-and-cancel strip and, on a phone, the title strip that
// collapses and expands the panel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/MeasureSliderDelegate.h"
#include "Retouch/UIMenu/UIToolsMenu/PanelItems.h"
#include "Retouch/UIMenu/UIToolsMenu/WorkPanelActionLinks.h"
#include "platform/ui/Geometry.h"

class CustomButton;
class CustomMenu;
class CustomTitleIconButton;
class CustomWorkMenuDelegate;
namespace ui {
class Button;
class Control;
class GestureRecognizer;
class View;
}  // namespace ui

// Builds each piece of the panel from a tool type, a title and a parameter id, lays the pieces out
// per device class, collapses and expands the phone panel with animations counted in
// g_ui_animation_counter, and forwards its buttons to its delegate, the tool menu. Tool panels
// derive from it and replace the pieces they need. Pieces are found inside a panel by their tags.
// The panel's views go to the view tree and may outlive the panel: its actions on them are taken
// off when it is destroyed. Main thread only.
class CustomWorkMenu : public MeasureSliderDelegate {
 public:
  // Tool type codes of the tool menus.
  static constexpr int KToolRemoval = 0;
  static constexpr int KToolAdjustments = 2;
  static constexpr int KToolBrushes = 3;
  static constexpr int KToolCloneStamp = 6;
  static constexpr int KToolLiquify = 7;
  static constexpr int KToolRedEye = 8;
  static constexpr int KToolCrop = 9;

  // Tags of the panel's pieces.
  static constexpr int KApplyCancelPanelTag = 41;
  static constexpr int KTitlePanelTag = 42;
  static constexpr int KButtonRowTag = 44;
  static constexpr int KPadButtonContainerTag = 45;
  static constexpr int KTriangleTag = 19;
  static constexpr int KApplyButtonTag = 200;
  static constexpr int KCancelButtonTag = 201;
  static constexpr int KGoButtonTag = 13;
  static constexpr int KEraserButtonTag = 3;
  static constexpr int KBrushModeButtonTag = 1000;
  static constexpr int KMoreButtonTag = 1001;
  static constexpr int KBackButtonTag = 17;

  // Every animation of the panel: collapse, expand and the title strip's way back.
  static constexpr double KPanelAnimationDuration = 0.3;

  // A panel without a view; a subclass builds its own.
  CustomWorkMenu();
  ~CustomWorkMenu() override;
  CustomWorkMenu(const CustomWorkMenu&) = delete;
  CustomWorkMenu& operator=(const CustomWorkMenu&) = delete;

  // Sets the strip heights for the device class, keeps the tool menu (not owned), the parameter id
  // and the tool type, and builds the panel's view of the frame. Called once after construction,
  // so that a subclass's pieces take part.
  void initWithTool(int toolType, const ui::Rect& frame, const std::string& title, int parameterId,
                    CustomMenu* toolMenu);

  // The panel's view; null before it is built or once the view tree has destroyed it.
  ui::View* getWorkPanelView() const;
  // Hands the panel's view to the caller, who puts it in a view tree.
  std::unique_ptr<ui::View> takeWorkPanelView() { return std::move(m_ownedWorkPanelView); }

  // The pieces, each handed to the caller.
  virtual std::unique_ptr<ui::View> createWorkPanelWithFrame(const ui::Rect& frame, const std::string& title);
  virtual std::unique_ptr<ui::View> createApplyCancelPanelWithFrame(const ui::Rect& frame, const std::string& title);
  virtual std::unique_ptr<ui::View> createTitlePanelWithFrame(const ui::Rect& frame, const std::string& title);
  virtual std::unique_ptr<ui::View> createFirstTitlePanelViewWithFrame(const ui::Rect& frame, const std::string& title);
  virtual void addFirstTitleButtonsForTool(int toolType, ui::View& rootView);
  virtual std::unique_ptr<ui::View> createSecondTitlePanelViewWithFrame(const ui::Rect& frame);
  virtual std::unique_ptr<ui::View> createWorkViewForiPhoneWithFrame(const ui::Rect& frame);
  virtual std::unique_ptr<ui::View> createWorkViewForiPadWithFrame(const ui::Rect& frame);
  // The row of the panel's tool type; four empty lists for a type without one.
  virtual PanelItems getStructForWorkPanel();
  virtual std::unique_ptr<CustomTitleIconButton> createButtonWithFrame(const ui::Rect& frame, const std::string& icon,
                                                                       const std::string& activeIcon,
                                                                       const std::string& title, int imgTextSpace);

  // Collapsing and expanding the phone panel the root menu shows; a request for the state the
  // panel is already in does nothing.
  virtual void updatePanelForSwipeDown();
  virtual void updatePanelForSwipeUp();
  void onTitlePanelTapedOrSwiped(ui::GestureRecognizer&) { updatePanelForSwipeUp(); }
  void onTitlePanelSwipeDown(ui::GestureRecognizer&) { updatePanelForSwipeDown(); }

  // Button actions.
  virtual void onApplyCancelBntPressed(ui::Control& sender);
  virtual void onFirstTitleBtnPressed(ui::Control& sender);
  virtual void onBrushModeSecondViewBtnsPressed(ui::Control& sender);
  // Posts "WorkPanelBtnPressedNotification" with the panel as object; live panels forward instead.
  virtual void onWorkPanelBtnPressed(ui::Control& sender);

  void sliderValueChanged(int value, int parameterId) override;
  void sliderTouchUp() override;

  // The apply and cancel titles: white, gray while pressed, over the photo in portrait; gray, light
  // gray while pressed, on the white strip in landscape.
  static void setApplyCancelTitleColors(ui::Button& button, bool portrait);

  // Closes the tablet's brush-settings popup when it is open.
  void hideSettingsPanelIfVisible();
  // The shorter (true) or longer side of the root menu's parent view; 0 without one.
  float getSmallScreenSideWidth(bool smallSide);
  // The same for the main screen's bounds.
  static float getSmallDeviceScreenSideWidth(bool smallSide);

  // Hooks for the tool panels; the base does nothing but collapse at the start of a stroke.
  virtual void handleStartDrawAction() { updatePanelForSwipeDown(); }
  virtual void handleFinishDrawAction() {}
  virtual void handleTapAction() {}
  virtual void handleOnBrushStgsBecomeVisible() {}
  virtual void handleOnBrushStgsDissapear() {}
  virtual void handleRetouchDone() {}
  virtual void handleMainMenuPanelHide() {}
  virtual void fitScreenWithSize(const ui::Size&) {}
  virtual void addAdditionalUIItems() {}
  virtual void hideAdditionalUIItems() {}

  CustomWorkMenuDelegate* delegate() const { return m_delegate; }
  // Not owned.
  void setDelegate(CustomWorkMenuDelegate* delegate) { m_delegate = delegate; }

  int toolType() const { return m_toolType; }
  int parameterId() const { return m_parameterID; }
  // The phone panel shows its button row.
  bool isPanelWholeVisible() const { return m_isPanelWholeVisible; }

 protected:
  // Runs the panel's handler when the control sends one of the events; taken off with the panel.
  void connect(ui::Control& control, unsigned events, void (CustomWorkMenu::*handler)(ui::Control&));
  // Adds the strip's tap and swipes, taken off with the panel.
  void addTitlePanelGestures(ui::View& titlePanel);

  std::unique_ptr<ui::View> m_ownedWorkPanelView;  // until taken
  ui::View* m_workPanelView = nullptr;
  std::weak_ptr<const void> m_workPanelViewLifetime;
  // The phone row's buttons in order, owned by the row's view.
  std::vector<CustomTitleIconButton*> m_workPanelBtnsArray;
  CustomMenu* m_toolMenu = nullptr;
  int m_toolType = 0;
  int m_parameterID = 0;
  int m_btnsCount = 0;
  float m_titleViewHeight = 0;
  float m_applyPanelHeight = 0;
  bool m_isPanelWholeVisible = false;
  CustomWorkMenuDelegate* m_delegate = nullptr;

 private:
  // A first-view or second-view button: title, icon, active icon while pressed, and the handler.
  CustomButton& addTitleStripButton(ui::View& parent, const ui::Rect& frame, const std::string& title,
                                    const std::string& icon, const std::string& activeIcon, int tag,
                                    void (CustomWorkMenu::*handler)(ui::Control&));

  // Expires with the panel: animation completions check it before touching the panel.
  std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
  WorkPanelActionLinks m_links{this};
};
