// The row of main tool buttons at the bottom of the editing screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "platform/ui/InterfaceOrientation.h"

class CustomTitleIconButton;
class MainMenuScrollView;
class ToolsMenuDelegate;
namespace ui {
class Font;
class Label;
}  // namespace ui

// A person picks a tool here: Object Removal, Quick Repair, Line Removal or Clone Stamp. The menu
// lays the buttons out for a phone (either orientation) or a tablet, marks the chosen one with
// the chosen colour, the active state and a short pulse, and tells its delegate the tool type,
// the parameter id and whether the button was already active. The bottom container makes it,
// hosts its view and forwards the choice to the root menu.
class ToolsMenu : public CustomMenu {
 public:
  // What a button sends: the tool type and the parameter id.
  struct Choice {
    int toolType;
    int parameterId;
    bool operator==(const Choice&) const = default;
  };

  // The menu's view gets the frame and stretches with the root view's width; the button scroll
  // view fills it. The delegate (not owned) may be null.
  ToolsMenu(ui::View* rootView, ToolsMenuDelegate* delegate, const ui::Rect& frame);
  ~ToolsMenu() override;

  // Makes the buttons for the device and puts the menu's view at the bottom of the root view.
  void initControls() override;
  void toolButtonClicked(CustomTitleIconButton& button);

  // The last chosen button's frame; the zero rectangle before any choice.
  ui::Rect getActiveMenuBtnFrame() const { return m_activeMenuBtnFrame; }
  // The same with its origin in window coordinates: the tools menu has no root menu of its own
  // to convert to, and the root menu ignores the frame's place.
  ui::Rect getActiveMenuBtnFrameAccordingToRootView() const;
  // Five button widths; 0 before any choice.
  float getButtonsPanelWidth() const;

  // On a phone only: landscape lays the buttons out across the longer side, portrait the shorter.
  void updateiPhoneMainMenuBtnsForOrientation(ui::InterfaceOrientation orientation);
  void updateMainMenuBtnsForPortrait();
  void updateMainMenuBtnsForLandscape();
  void updateMainMenuToFitSize(const ui::Size& size);

  // Every tool button back to the normal state and colour.
  void resetButtons();
  // resetButtons, then the scroll offset back to the start.
  void resetMainMenuPanel();
  // Resets the buttons, then makes the button with the tag active.
  void setActiveButtonWithType(int tag);

  // Slides the menu's view up from below the root view (show) or down out of it (hide).
  void show() override;
  void hide() override;

  // Title fitting: the largest size, from maxFontSize down, at which the text wraps into the
  // rectangle; 4 when even 5 points do not fit. The label takes the rectangle as its frame.
  static int sizeLabel(ui::Label& label, const ui::Rect& rect, int maxFontSize);
  // The smallest of the sizes every title fits at in the language font; maxFontSize without titles.
  static int getFontSizeForStrings(const std::vector<std::string>& titles, const ui::Size& size, int maxFontSize);
  static Choice choiceForTag(int tag);
  // The largest title size of the interface language's look.
  static int maxTitleFontSize();

  MainMenuScrollView* scrollView() const { return m_scrollContentView; }
  const std::vector<std::string>& toolButtonTitles() const { return m_toolBtnTitles; }

  static constexpr int KTabletButtonsScrollTag = 1001;
  static constexpr double KTabletScrollHeight = 46;
  static constexpr double KTitleOffset = 5;
  static constexpr double KTabletButtonSpacing = 15;
  static constexpr double KTabletButtonsInset = 45;
  static constexpr double KShowHideDuration = 0.2;
  static constexpr double KPulseDuration = 0.2;
  static constexpr const char* KPulseKey = "pulsing";

 private:
  void createMainMenuButtons();
  void createMainButtonsForiPad();
  CustomTitleIconButton* makeToolButton(const ui::Rect& frame, size_t index, const ui::Font& font);
  std::vector<CustomTitleIconButton*> toolButtons() const;
  void resetButton(CustomTitleIconButton& button);
  // Lays the buttons out side by side, each width wide with spacing between them, and sets the
  // content width: 1 + the buttons' widths.
  void layOutButtonsSideBySide(double width, double spacing);
  void slideTo(const ui::Rect& frame);

  ToolsMenuDelegate* m_delegate;
  MainMenuScrollView* m_scrollContentView = nullptr;
  std::weak_ptr<const void> m_scrollLifetime;
  std::vector<std::string> m_toolBtnTitles;
  double m_panelOneScreenWidth = 0;
  ui::Rect m_activeMenuBtnFrame;
};
