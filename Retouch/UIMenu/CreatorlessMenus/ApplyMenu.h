// A bar of Apply and Cancel with a parameter's name between them, sliding up from the bottom.
#pragma once

#include <memory>
#include <string>

#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/WorkPanelActionLinks.h"

class ApplyMenuDelegate;
namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

// The dark 40-point bar at the foot of the root view: Cancel on the left, Apply on the right, the
// title in the middle. It tells its delegate which of the two was pressed. Its slides are counted
// in g_ui_animation_counter, so the editing view waits for them. Nothing in the program shows it
// yet: the plug-in's root menu makes one, hidden. Main thread only.
class ApplyMenu : public CustomMenu {
 public:
  static constexpr int KApplyTag = 0;
  static constexpr int KCancelTag = 1;
  static constexpr double KHeight = 40;
  static constexpr double KButtonWidth = 70;
  static constexpr double KButtonHeight = 44;
  static constexpr double KButtonInset = 10;
  static constexpr double KSlideDuration = 0.2;

  // Both are not owned; the root view must outlive the menu's use of it.
  ApplyMenu(ui::View* rootView, IRootMenu* rootMenu);
  ~ApplyMenu() override;

  // Builds the bar across the root view's width at its top and adds it to the root view.
  void initControls() override;
  // Slide the bar to the root view's foot, or below it, then record the visibility.
  void show() override;
  void hide() override;

  // Apply and Cancel reach the delegate with their tags; any other tag does nothing.
  void onButtonPressed(ui::Control& sender);
  void setTitle(const std::string& title);
  std::string getTitle() const;
  // Not owned; null leaves the presses unanswered.
  void setDelegate(ApplyMenuDelegate* delegate) { m_delegate = delegate; }

  ui::Button* applyButton() const { return m_applyBtn; }
  ui::Button* cancelButton() const { return m_cancelBtn; }

 private:
  std::unique_ptr<ui::Button> makeButton(double x, double y, const std::string& image, const std::string& pressedImage,
                                         int tag);
  void slideTo(const ui::Rect& frame);

  ui::Button* m_cancelBtn = nullptr;
  ui::Button* m_applyBtn = nullptr;
  ui::Label* m_parameterLabel = nullptr;
  ApplyMenuDelegate* m_delegate = nullptr;
  WorkPanelActionLinks m_links{this};
};
