// Alerts: presented over the window without taking the presenter off screen; a tap on a button
// dismisses the alert and runs its handler; an action sheet puts its cancel action last.
#include "ApplicationFixture.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace {

using ui::AlertAction;
using ui::AlertController;

// The buttons of the alert's box, top to bottom, left to right.
std::vector<ui::Button*> buttonsOf(ui::ViewController& alert) {
  // Walks exactly two levels: each direct subview of the alert's view is taken as a box, and each
  // Button among that box's children is collected in subview order. Buttons placed straight in the
  // alert's view, or nested deeper, are not found, and the result is then empty.
  std::vector<ui::Button*> buttons;
  for (const auto& box : alert.view().subviews()) {
    for (const auto& child : box->subviews()) {
      if (auto* button = dynamic_cast<ui::Button*>(child.get())) buttons.push_back(button);
    }
  }
  return buttons;
}

// Each test gets a 400 by 300 window whose root is a plain view controller, which serves as the
// presenter for the alerts.
class Alerts : public uitest::ApplicationTest {
 protected:
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    window = &openWindow({400, 300});
    presenter = window->setRootViewController(std::make_unique<ui::ViewController>());
  }
  ui::Window* window = nullptr;
  ui::ViewController* presenter = nullptr;
};

// The Delete handler logs whether the presenter still has a presented controller. Getting "delete"
// rather than "delete while shown" proves the alert was dismissed before its handler ran.
TEST_F(Alerts, ATapOnAButtonDismissesTheAlertThenRunsItsHandler) {
  std::vector<std::string> ran;
  auto alert = std::make_unique<AlertController>("Delete session?", "The edits cannot be restored.", ui::AlertControllerStyle::Alert);
  alert->addAction({"Cancel", ui::AlertActionStyle::Cancel, [&] { ran.push_back("cancel"); }});
  alert->addAction({"Delete", ui::AlertActionStyle::Destructive, [&] {
                      ran.push_back(presenter->presentedViewController() ? "delete while shown" : "delete");
                    }});
  // The raw pointer is taken before ownership moves into presentViewController, and it is only
  // used before the tap dismisses the alert.
  AlertController* shown = alert.get();
  presenter->presentViewController(std::move(alert), false);
  EXPECT_TRUE(presenter->isAppeared()) << "an alert leaves its presenter on screen";

  const std::vector<ui::Button*> buttons = buttonsOf(*shown);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->frame().minY(), buttons[1]->frame().minY()) << "two actions side by side";
  const ui::Rect box = buttons[1]->superview()->frame();
  // The box is centred in the window: 400 / 2 = 200 and 300 / 2 = 150, within a point.
  EXPECT_NEAR(box.midX(), 200, 1);
  EXPECT_NEAR(box.midY(), 150, 1);

  // The centre of the Delete button, converted from its own bounds into window coordinates
  // (nullptr as target), which is what the touch dispatcher takes.
  const ui::Point deleteButton = buttons[1]->convertPoint({buttons[1]->bounds().midX(), buttons[1]->bounds().midY()}, nullptr);
  // Begin and end at the same point 0.05 s apart, a short tap that stays inside the button.
  window->touchDispatcher().touchBegan(0, deleteButton, clock.now());
  window->touchDispatcher().touchEnded(0, deleteButton, clock.now() + 0.05);
  EXPECT_EQ(ran, std::vector<std::string>{"delete"});
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  // The alert's views are gone from the root view once it is dismissed.
  EXPECT_EQ(window->rootView().subviews().size(), 1u) << "only the presenter's view is left";
}

TEST_F(Alerts, AnActionSheetStacksItsActionsWithCancelLastAtTheBottom) {
  auto sheet = std::make_unique<AlertController>("", "", ui::AlertControllerStyle::ActionSheet);
  // Cancel is added first but must come out last: the first button is the first non-cancel action.
  sheet->addAction({"Cancel", ui::AlertActionStyle::Cancel, {}});
  sheet->addAction({"Save to library", ui::AlertActionStyle::Default, {}});
  sheet->addAction({"Share", ui::AlertActionStyle::Default, {}});
  AlertController* shown = sheet.get();
  presenter->presentViewController(std::move(sheet), false);
  const std::vector<ui::Button*> buttons = buttonsOf(*shown);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0]->currentTitle(), "Save to library");
  EXPECT_EQ(buttons[2]->currentTitle(), "Cancel");
  EXPECT_LT(buttons[0]->frame().minY(), buttons[2]->frame().minY());
  // The cancel button's bottom edge, in window coordinates, is 300 − 10 = 290.
  EXPECT_NEAR(buttons[2]->convertPoint({0, buttons[2]->bounds().maxY()}, nullptr).y, 290, 1) << "ten points above the bottom";
  // The action's handler is empty, yet pressing it still dismisses the sheet.
  shown->pressAction(0);
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

// A sheet without a title or a message has no header row: its first action starts at the top of
// its box, in a popover and over the window alike; a titled one keeps the title above its actions.
TEST_F(Alerts, ASheetWithoutTitleOrMessageStartsWithItsFirstAction) {
  struct Case {
    const char* title;
    ui::ModalPresentationStyle style;
    bool header;
  };
  // Two untitled sheets, one in a popover and one over full screen, plus one titled sheet in a
  // popover.
  for (const Case& c : {Case{"", ui::ModalPresentationStyle::Popover, false},
                        Case{"", ui::ModalPresentationStyle::OverFullScreen, false},
                        Case{"Revert?", ui::ModalPresentationStyle::Popover, true}}) {
    SCOPED_TRACE(c.title);
    // The sheet is never presented; its layout is read straight from the controller's view.
    AlertController sheet(c.title, "", ui::AlertControllerStyle::ActionSheet);
    sheet.addAction({"Revert to Original", ui::AlertActionStyle::Destructive, {}});
    sheet.addAction({"Cancel", ui::AlertActionStyle::Cancel, {}});
    sheet.setModalPresentationStyle(c.style);
    const std::vector<ui::Button*> buttons = buttonsOf(sheet);
    std::vector<ui::Button*> inBox = buttons;
    // buttonsOf finds nothing when the buttons sit directly in the sheet's view, so this fallback
    // reads one level down.
    if (inBox.empty()) {
      // The popover's view is the box itself.
      for (const auto& child : sheet.view().subviews())
        if (auto* button = dynamic_cast<ui::Button*>(child.get())) inBox.push_back(button);
    }
    ASSERT_EQ(inBox.size(), 2u);
    if (c.header) {
      // With a title, the first action sits below a header row that is more than 30 points tall.
      EXPECT_GT(inBox[0]->frame().minY(), 30);
    } else {
      EXPECT_EQ(inBox[0]->frame().minY(), 0);
    }
    const ui::View& box = *inBox[0]->superview();
    // The box height equals the last button's bottom edge, so there is no footer or padding below
    // the actions.
    EXPECT_EQ(box.bounds().size.height, inBox[1]->frame().maxY()) << "the box ends with its last action";
  }
}

}  // namespace
