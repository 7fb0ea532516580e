// The back and Done buttons that the pushed help pages put in their navigation bar.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

// Both buttons are custom views of the bar, as high as the bar (44 points when the bar is lower
// than 36), titled in the interface language's style at 13 points. The back button stands behind a
// fixed space that pulls it 8 points towards the bar's edge (its arrow has room of its own); Done,
// exactly as wide as its title, keeps the bar's side margin, so that its last letter is never cut
// at the edge of a sheet.
struct HelpNavigationButtons {
  static constexpr double kDefaultBarHeight = 44;
  static constexpr double kShortestUsableBarHeight = 36;
  static constexpr double kEdgeSpace = -8;
  static constexpr double kFontSize = 13;
  static constexpr double kBackExtraWidth = 20;
  static constexpr const char* kBackImage = "back_thick_white_icon";
  static ui::Color doneTitleColor() { return ui::Color::rgb(109, 120, 149); }
  static ui::Color doneHighlightedColor() { return ui::Color::rgb(175, 184, 210); }

  // The height the buttons take in the page's navigation bar.
  static double barHeight(ui::ViewController& page);
  // The Done button: the localised "Done", fitted to its text, sending dismiss.
  static std::unique_ptr<ui::Button> makeDoneButton(double barHeight, std::function<void()> dismiss);
  // The back button: the image, then the localised title of the page beneath, sending back.
  static std::unique_ptr<ui::Button> makeBackButton(double barHeight, const std::string& backTitleKey,
                                                    std::function<void()> back);
};

// Installs the back button (titled with the localised backTitleKey, popping the page animated) on
// the left and the Done button (sending dismissController) on the right of the page's bar.
void addBackAndDoneBtn(ui::ViewController& page, const std::string& backTitleKey,
                       std::function<void()> dismissController);
// The Done button alone, for the root page of the help stack.
void addDoneBtn(ui::ViewController& page, std::function<void()> dismissController);
// Dismisses, animated, the modal presentation that holds the page: its navigation controller with
// the whole stack, or the page itself when it stands alone.
void dismissHelpPresentation(ui::ViewController& page);
// Pops the page off its navigation stack, animated; nothing when it is on none.
void backToPreviousViewController(ui::ViewController& page);
// The main window's interface orientation; portrait without a window.
ui::InterfaceOrientation helpWindowOrientation();
// Pops the page off its navigation stack, animated, then tells the first start screen beneath it the
// window's orientation (duration 0): a rotation while the page showed has not reached that screen.
// Nothing when the page is on no stack.
void popAndTellStartScreen(ui::ViewController& page);
