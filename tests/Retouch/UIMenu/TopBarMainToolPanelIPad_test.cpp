// The tablet's top bar of undo, redo and history buttons: its fixed height, the buttons' places and
// what they answer, and the bar as the screen shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/CreatorlessMenus/TopBarMainToolIPadDelegate.h"
#include "Retouch/UIMenu/CreatorlessMenus/TopBarMainToolPanelIPad.h"
#include "platform/ui/ViewSnapshot.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/ControlTouch.h"

namespace {

// Records the tag of each button that opens the action history.
class RecordingTopBarMainToolIPadDelegate : public TopBarMainToolIPadDelegate {
 public:
  void onActionHistoryOpen(ui::View& button) override { tags.push_back(button.tag()); }
  std::vector<int> tags;
};

// Returns the first direct subview that is a CustomButton with the given normal-state title, or
// nullptr if there is none; callers dereference the result without checking.
CustomButton* topBarIPadButton(TopBarMainToolPanelIPad& bar, const std::string& title) {
  for (const std::unique_ptr<ui::View>& subview : bar.subviews())
    if (auto* button = dynamic_cast<CustomButton*>(subview.get());
        button && button->titleForState(ui::kControlStateNormal) == title)
      return button;
  return nullptr;
}

// A touch that begins and ends at the control's centre, which counts as a tap inside it.
void topBarIPadTap(ui::Control& control) {
  const ui::Point middle{control.bounds().size.width / 2, control.bounds().size.height / 2};
  testsupport::touchControl(control, ui::TouchPhase::Began, middle);
  testsupport::touchControl(control, ui::TouchPhase::Ended, middle);
}

class TopBarMainToolPanelIPadTest : public uitest::ApplicationTest {};

TEST_F(TopBarMainToolPanelIPadTest, TheBarIsFiftyHighWhateverItsFrame) {
  // Every height tried, even zero and negative ones, becomes 50; the x, y and width stay as given.
  for (const double height : {0.0, 7.0, 50.0, 300.0, -20.0}) {
    TopBarMainToolPanelIPad bar({10, 20, 600, height});
    EXPECT_EQ(bar.frame(), ui::Rect(10, 20, 600, 50)) << height;
  }
}

TEST_F(TopBarMainToolPanelIPadTest, UndoAndRedoFlankTheMiddleAndHistoryButtonsKeepToTheRight) {
  TopBarMainToolPanelIPad bar({0, 0, 600, 30});
  struct Expected {
    const char* title;
    double x;
    int tag;
    unsigned mask;
  };
  // Undo and Redo stretch both side margins, so they keep their place around the middle. The
  // history buttons stretch only the left margin, so they keep their distance from the right edge.
  const unsigned centred = ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin;
  // On the 600-point bar the 46-point buttons step 56 points: S at 600 - 56 = 544, then 488, 432
  // and 376. Undo ends at 295 and Redo starts at 305, on either side of the middle at 300.
  const Expected expected[] = {
      {"Undo", 249, 0, centred},
      {"Redo", 305, 0, centred},
      {"S", 544, 3, ui::kAutoresizingFlexibleLeftMargin},
      {"I", 488, 2, ui::kAutoresizingFlexibleLeftMargin},
      {"H", 432, 0, ui::kAutoresizingFlexibleLeftMargin},
      {"ORG", 376, 1, ui::kAutoresizingFlexibleLeftMargin},
  };
  EXPECT_EQ(bar.subviews().size(), std::size(expected));
  for (const Expected& e : expected) {
    CustomButton* button = topBarIPadButton(bar, e.title);
    ASSERT_NE(button, nullptr) << e.title;
    EXPECT_EQ(button->frame(), ui::Rect(e.x, 2, 46, 46)) << e.title;
    EXPECT_EQ(button->tag(), e.tag) << e.title;
    EXPECT_EQ(button->autoresizingMask(), e.mask) << e.title;
  }

  // Widening the bar by 200 moves S by 200, from 544 to 744, and the middle moves to 400.
  bar.setFrame({0, 0, 800, 50});
  EXPECT_EQ(topBarIPadButton(bar, "S")->frame().origin.x, 744) << "the history buttons follow the right edge";
  EXPECT_LT(topBarIPadButton(bar, "Undo")->frame().maxX(), 400) << "Undo stays left of the middle";
  EXPECT_GT(topBarIPadButton(bar, "Redo")->frame().minX(), 400) << "Redo stays right of the middle";
}

TEST_F(TopBarMainToolPanelIPadTest, HistoryButtonsReachTheDelegateAndUndoAndRedoDoNothing) {
  TopBarMainToolPanelIPad bar({0, 0, 600, 50});
  RecordingTopBarMainToolIPadDelegate delegate;
  bar.setDelegate(&delegate);
  for (const char* title : {"Undo", "Redo", "ORG", "H", "I", "S"}) topBarIPadTap(*topBarIPadButton(bar, title));
  EXPECT_EQ(delegate.tags, (std::vector<int>{1, 0, 2, 3})) << "Undo and Redo carry no action";
}

TEST_F(TopBarMainToolPanelIPadTest, TheBarLooksAsAPersonApproved) {
  TopBarMainToolPanelIPad bar({0, 0, 600, 50});
  // The snapshot is written out for inspection and then compared with the stored golden image.
  const ui::ImagePtr image = ui::imageWithView(bar);
  ASSERT_TRUE(image);
  image->picture()->writePNG(outputPath("top_bar_main_tool_panel_ipad.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*image->picture(), "top_bar_main_tool_panel_ipad"));
}

}  // namespace
