// The "Retouching Basics" page: its eight rows and their heights, the sample picture's caption
// toggle (built anew on the before side), the link row's read button that does nothing, and Back.
#include "OlderTutorialFixture.h"
#include "Retouch/Help/TutorialRemovalViewController.h"

#include <gtest/gtest.h>

namespace {

class RetouchingBasicsTest : public OlderTutorialTest {
 protected:
  TutorialRemovalViewController& pushBasics() {
    return push(std::make_unique<TutorialRemovalViewController>(OlderTutorialLayout::getScreenSize()));
  }
  ui::TableViewCell* showRow(TutorialRemovalViewController& page, int row) {
    page.tutorialTable()->scrollToRow({0, row}, ui::TableViewScrollPosition::Middle, false);
    advance(0.1);
    return page.tutorialTable()->cellForRow({0, row});
  }
};

TEST_F(RetouchingBasicsTest, EightRowsWithPictureRowsAsHighAsTheHeaderPicture) {
  usePhone();
  TutorialRemovalViewController& page = pushBasics();
  ui::TableView& table = *page.tutorialTable();
  ASSERT_EQ(table.numberOfRows(0), TutorialRemovalViewController::kRowCount);
  EXPECT_EQ(table.frame().minY(), TutorialRemovalViewController::kBarHeight);
  EXPECT_EQ(page.backButton()->frame().size.height, TutorialRemovalViewController::kBarHeight);
  // Rows 0, 5 and 7 take the height of "element1" (100 points), the link row too although its
  // picture is "element3".
  for (int row : {0, 5, 7}) EXPECT_EQ(table.rectForRow({0, row}).size.height, 100) << row;
  // A text row is its title and body with 30 points to spare; "Whats next?" has no body.
  const double stepOne = table.rectForRow({0, 1}).size.height, whatsNext = table.rectForRow({0, 6}).size.height;
  EXPECT_GT(stepOne, whatsNext);
  EXPECT_EQ(whatsNext, page.getLableCellHeight("Whats next?", nullptr));
  EXPECT_GT(table.rectForRow({0, 2}).size.height, stepOne) << "the long lasso step wraps onto more lines";

  const std::vector<std::pair<int, std::string>> titles{{0, "Retouching Basics"}, {1, "Step1"}, {2, "Step2"},
                                                        {3, "Step3"}, {4, "Sample usage"}, {6, "Whats next?"},
                                                        {7, "Working with Local Adjustments"}};
  for (const auto& [row, title] : titles) {
    ui::TableViewCell* cell = showRow(page, row);
    ASSERT_TRUE(cell) << row;
    EXPECT_TRUE(showsText(*cell, title)) << row;
  }
}

TEST_F(RetouchingBasicsTest, TheSamplePictureTogglesItsCaptionAndStartsOverWhenBuiltAgain) {
  // A short phone, so that the sample row leaves the view at the top of the page.
  usePhone(480);
  TutorialRemovalViewController& page = pushBasics();
  ASSERT_TRUE(showRow(page, TutorialRemovalViewController::kSampleRow));
  ui::Button& sample = *page.beforeAfterButton();
  EXPECT_EQ(page.beforeAfterLabel()->text(), TutorialRemovalViewController::kBefore);
  tap(sample);
  EXPECT_EQ(page.beforeAfterLabel()->text(), TutorialRemovalViewController::kAfter);
  tap(sample);
  EXPECT_EQ(page.beforeAfterLabel()->text(), TutorialRemovalViewController::kBefore);
  EXPECT_EQ(sample.imageForState(ui::kControlStateNormal), ui::Image::imageNamed("field")) << "the picture stays";
  tap(sample);
  EXPECT_EQ(page.beforeAfterLabel()->text(), TutorialRemovalViewController::kAfter);

  // The link row's read button acts on nothing: the caption keeps its side, no page is pushed.
  ui::TableViewCell* link = showRow(page, 7);
  ASSERT_TRUE(link);
  ui::Button* read = firstOf<ui::Button>(link->contentView());
  ASSERT_TRUE(read);
  tap(*read);
  EXPECT_EQ(navigation().topViewController(), &page);

  // Scrolled out of view and back, the row is built anew on the before side.
  showRow(page, 0);
  ASSERT_FALSE(page.tutorialTable()->cellForRow({0, TutorialRemovalViewController::kSampleRow}));
  ASSERT_TRUE(showRow(page, TutorialRemovalViewController::kSampleRow));
  ASSERT_TRUE(page.beforeAfterLabel());
  EXPECT_EQ(page.beforeAfterLabel()->text(), TutorialRemovalViewController::kBefore);
}

TEST_F(RetouchingBasicsTest, BackPops) {
  usePhone();
  TutorialRemovalViewController& page = pushBasics();
  tap(*page.backButton());
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
}

}  // namespace
