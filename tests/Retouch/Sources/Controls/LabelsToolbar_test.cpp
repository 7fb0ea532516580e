// The image-button toolbar: its slots as buttons come and go, images scaled into them, the
// selection marker, enabling, item frames, and indices outside the buttons.
#include "CustomToolbarTestApi.h"

#include "platform/ui/ImageContext.h"
#include "tests/support/ControlTouch.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

namespace labels_toolbar_test {
namespace {

// Checks CustomToolbar, a row of image buttons in a 300 x 50 frame. Its background view is the
// first subview, and its selection marker stays hidden until a button is selected. The fixture
// builds one toolbar with a 10 x 10 background image and appends buttons through add, whose
// callbacks record each button's index in pressed so touch tests can see which button fired.
// Frames are traced step by step: a new button is narrower than the slot the next re-layout gives
// it, removing the last button leaves the others in place, and removing any other button spreads
// the rest.
ui::ImagePtr toolbarTestImage(double width, double height) {
  auto context = ui::ImageContext::create({width, height}, 1);
  return context ? context->image() : nullptr;
}

class CustomToolbarTest : public ::testing::Test {
 protected:
  CustomToolbarTest() : toolbar({0, 30, 300, 50}, toolbarTestImage(10, 10)) {}
  void add(int count, double imageWidth = 20, double imageHeight = 20) {
    for (int i = 0; i < count; ++i) {
      // The index is read before the append, so the first button records 0 and the next records 1.
      // It is captured by value because the loop goes on to change it.
      const int index = int(toolbar.items().size());
      toolbar.AddToolbarItemWithImage(toolbarTestImage(imageWidth, imageHeight), this,
                                      [this, index](ui::Control&) { pressed.push_back(index); });
    }
  }
  // at() throws on an index past the buttons rather than reading beyond the list.
  ui::Rect frameAt(size_t index) const { return toolbar.items().at(index)->frame(); }
  ui::Size imageSizeAt(size_t index) const {
    return toolbar.items().at(index)->imageForState(ui::kControlStateNormal)->size();
  }

  // Declared before toolbar, so the run loop is constructed before the toolbar and destroyed after
  // it.
  testsupport::VirtualMainRunLoop runLoop;
  CustomToolbar toolbar;
  std::vector<int> pressed;
};

TEST_F(CustomToolbarTest, StartsEmptyWithTheBackgroundFirstAndTheMarkerHidden) {
  EXPECT_TRUE(toolbar.items().empty());
  EXPECT_DOUBLE_EQ(toolbar.alpha(), CustomToolbar::KAlpha);
  // Two subviews: the background at index 0 and the selection marker.
  ASSERT_EQ(toolbar.subviews().size(), 2u);
  EXPECT_EQ(toolbar.subviews()[0]->frame(), ui::Rect(0, 0, 300, 50));
  EXPECT_TRUE(CustomToolbarTestApi(toolbar).selectionMarker().isHidden());
  EXPECT_TRUE(CustomToolbarTestApi(toolbar).selectionMarker().image()) << "selected.png from the bundle";
  EXPECT_EQ(toolbar.AdjustExistingButtonsToFitWithCount(3), 0) << "no buttons: nothing laid out";
}

TEST_F(CustomToolbarTest, EachNewButtonIsNarrowerThanTheSlotTheNextLayoutGivesIt) {
  struct Step {
    int count;
    std::vector<ui::Rect> frames;
  };
  // W = 300, H = 50: slots (W - 5 (n - 1)) / n; a new button (W - 5 (c + 2)) / (c + 1) wide.
  const Step steps[] = {
      {1, {{0, 4, 290, 42}}},
      {2, {{0, 4, 147, 42}, {152, 4, 142, 42}}},
      {3, {{0, 4, 96, 42}, {101, 4, 96, 42}, {203, 4, 93, 42}}},
  };
  // Worked for the third step: with c = 2 buttons present, the new one is (300 - 20) / 3, about
  // 93, wide at x = 203. The two earlier buttons take slots of (300 - 10) / 3, about 96, at x = 0
  // and 101. Every button sits 4 below the top and is 42 high.
  for (const Step& step : steps) {
    add(1);
    ASSERT_EQ(toolbar.items().size(), size_t(step.count));
    for (size_t i = 0; i < step.frames.size(); ++i) EXPECT_EQ(frameAt(i), step.frames[i]) << step.count << " buttons, #" << i;
  }
  // The first button keeps a flexible right margin, while later buttons get flexible margins on
  // both sides.
  EXPECT_EQ(toolbar.items()[0]->autoresizingMask(), unsigned(ui::kAutoresizingFlexibleRightMargin));
  EXPECT_EQ(toolbar.items()[2]->autoresizingMask(),
            unsigned(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin));
  // The return value is three slots of 290 / 3 plus a 5-point gap each, about 305.
  EXPECT_DOUBLE_EQ(toolbar.AdjustExistingButtonsToFitWithCount(3), 3 * (290.0 / 3 + 5));
  EXPECT_EQ(frameAt(2), ui::Rect(203, 4, 96, 42)) << "the re-layout widens the newest";
}

TEST_F(CustomToolbarTest, RemovingTheLastLeavesTheOthersRemovingAnyOtherSpreadsThem) {
  add(3);
  const ui::Rect first = frameAt(0), second = frameAt(1);
  toolbar.RemoveButtonAtIndex(2);
  ASSERT_EQ(toolbar.items().size(), 2u);
  EXPECT_EQ(frameAt(0), first);
  EXPECT_EQ(frameAt(1), second);

  toolbar.RemoveButtonAtIndex(0);
  ASSERT_EQ(toolbar.items().size(), 1u);
  // The single remaining button spreads to the full 300 width, not the 290 a newly added single
  // button gets.
  EXPECT_EQ(frameAt(0), ui::Rect(0, 4, 300, 42));
  EXPECT_EQ(toolbar.items()[0]->superview(), &toolbar);
  EXPECT_EQ(toolbar.subviews().size(), 3u) << "removed buttons left the view";
}

TEST_F(CustomToolbarTest, ImagesAreScaledToTheSlotWidthThenToTheButtonHeight) {
  struct Case {
    double width, height;
    ui::Size shown;
  };
  // One button: 290 x 42.
  const Case cases[] = {
      {20, 20, {20, 20}},        // fits
      {580, 40, {290, 20}},      // wider: to the width
      {580, 200, {42 * 2.9, 42}}, // wider, then still too tall: to the height
      {30, 84, {15, 42}},        // taller only
  };
  // Case (580, 200) is first scaled to 290 wide and 100 high, which is still taller than 42, so it
  // is scaled again to 42 high and 42 x 2.9 wide.
  for (const Case& c : cases) {
    // A fresh toolbar per case, with no background image, so each image is measured as the only
    // button.
    CustomToolbar one({0, 0, 300, 50}, nullptr);
    one.AddToolbarItemWithImage(toolbarTestImage(c.width, c.height), nullptr, [](ui::Control&) {});
    const ui::Size shown = one.items()[0]->imageForState(ui::kControlStateNormal)->size();
    EXPECT_NEAR(shown.width, c.shown.width, 1) << c.width << "x" << c.height;
    EXPECT_NEAR(shown.height, c.shown.height, 1) << c.width << "x" << c.height;
  }
  // 280 x 28 fits the first 290 slot. When a second button shrinks that slot to 147.5, the image
  // becomes 147.5 wide and 28 x 147.5 / 280 = 14.75 high.
  add(1, 280, 28);
  add(1);
  EXPECT_NEAR(imageSizeAt(0).width, 147.5, 1) << "a re-layout scales an image wider than its new slot";
  EXPECT_NEAR(imageSizeAt(0).height, 14.75, 1);
}

TEST_F(CustomToolbarTest, EnablingSelectingAndItemFrames) {
  add(3);
  // The bool sets the button's enabled state, and its alpha follows: KDisabledAlpha when disabled,
  // 1 when enabled.
  toolbar.ButtonAtIndex(1, false);
  EXPECT_FALSE(toolbar.items()[1]->isEnabled());
  EXPECT_DOUBLE_EQ(toolbar.items()[1]->alpha(), CustomToolbar::KDisabledAlpha);
  toolbar.ButtonAtIndex(1, true);
  EXPECT_TRUE(toolbar.items()[1]->isEnabled());
  EXPECT_DOUBLE_EQ(toolbar.items()[1]->alpha(), 1);

  toolbar.SetSelectedButtonAtIndex(2);
  EXPECT_FALSE(CustomToolbarTestApi(toolbar).selectionMarker().isHidden());
  EXPECT_EQ(CustomToolbarTestApi(toolbar).selectionMarker().center(), toolbar.items()[2]->center());
  const ui::Point marked = CustomToolbarTestApi(toolbar).selectionMarker().center();
  toolbar.RemoveButtonAtIndex(2);
  EXPECT_EQ(CustomToolbarTestApi(toolbar).selectionMarker().center(), marked) << "stays where it was placed";

  // Measured from the right edge, vertically in the superview; the last removed, the others keep
  // their three-slot frames (0, 4, 96, 42) and (101, 4, 96, 42).
  EXPECT_EQ(toolbar.getToolbarItemFrameWithIndex(0), ui::Rect(300 - 0 - 96, 30 + 4, 96, 42));
  // Index 1 gives x = 300 - 101 - 96 = 103, and y is the toolbar's own 30 plus the button's 4.
  EXPECT_EQ(toolbar.getToolbarItemFrameWithIndex(1), ui::Rect(300 - 101 - 96, 34, 96, 42));
}

TEST_F(CustomToolbarTest, ButtonsReportTouchUpInside) {
  add(2);
  // Began alone does not fire the action; only Ended inside the button does.
  testsupport::touchControl(*toolbar.items()[1], ui::TouchPhase::Began, {5, 5});
  EXPECT_TRUE(pressed.empty());
  testsupport::touchControl(*toolbar.items()[1], ui::TouchPhase::Ended, {5, 5});
  EXPECT_EQ(pressed, std::vector<int>{1});
}

TEST_F(CustomToolbarTest, AnIndexOutsideTheButtonsIsIgnored) {
  add(2);
  const ui::Rect first = frameAt(0), second = frameAt(1);
  // -1, the count 2 and a far index 7 are passed to every method that takes an index.
  for (int index : {-1, 2, 7}) {
    toolbar.RemoveButtonAtIndex(index);
    toolbar.ButtonAtIndex(index, false);
    toolbar.SetSelectedButtonAtIndex(index);
    EXPECT_EQ(toolbar.getToolbarItemFrameWithIndex(index), ui::Rect()) << index;
  }
  ASSERT_EQ(toolbar.items().size(), 2u);
  EXPECT_EQ(frameAt(0), first);
  EXPECT_EQ(frameAt(1), second);
  for (ui::Button* button : toolbar.items()) EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(CustomToolbarTestApi(toolbar).selectionMarker().isHidden());

  // A toolbar with no buttons, where index 0 is already outside the buttons.
  CustomToolbar empty({0, 0, 100, 40}, nullptr);
  empty.SetSelectedButtonAtIndex(0);
  empty.ButtonAtIndex(0, true);
  EXPECT_EQ(empty.getToolbarItemFrameWithIndex(0), ui::Rect());
  EXPECT_TRUE(CustomToolbarTestApi(empty).selectionMarker().isHidden());
}

}  // namespace
}  // namespace labels_toolbar_test
