// The tutorial article's overview block and its four table cells: their places for a width, their
// heights with and without icons, and the letter case and faces of each interface language.
#include "HelpScreenFixture.h"
#include "Retouch/Help/CustomArticleCell.h"
#include "Retouch/Help/CustomArticleDescriptionCell.h"
#include "Retouch/Help/CustomArticleSubStepCell.h"
#include "Retouch/Help/CustomShortStepsCell.h"
#include "Retouch/Help/TutorialDescriptionView.h"

#include <gtest/gtest.h>

namespace {

class TutorialArticleCellsTest : public HelpScreenTest {
 protected:
  void SetUp() override {
    HelpScreenTest::SetUp();
    usePhone();
  }
  // The cell at the width, as a table shows it: its own fitting height, then laid out.
  template <class Cell>
  double showAtWidth(Cell& cell, double width) {
    // The fitting height comes from a request with zero height, so the cell alone decides it; the
    // frame is set before layoutIfNeeded so that the label frames read afterwards belong to this
    // width and match the returned height.
    const double height = cell.sizeThatFits({width, 0}).height;
    cell.setFrame({0, 0, width, height});
    cell.layoutIfNeeded();
    return height;
  }
  // The text has to wrap onto several lines at 320 points, because the height checks below depend
  // on a paragraph taller than one line.
  static constexpr const char* kLongText =
      "Mark the line without precision: to remove a whole line, mark only a part of it and the application "
      "finds the rest of the line for you, however long and curved it is.";
};

TEST_F(TutorialArticleCellsTest, DescriptionViewStacksItsLabelsThirtyPointsApart) {
  TutorialDescriptionView empty({0, 0, 320, 100}, "", "");
  // With both texts empty, only the three 30-point gaps remain: 30 above the overview, 30 between
  // the labels and 30 below, which gives 90.
  EXPECT_EQ(empty.getTotalHeight(), 90);

  TutorialDescriptionView view({0, 0, 320, 100}, kLongText, "How to remove lines");
  const ui::Rect overview = view.overviewLabel()->frame();
  const ui::Rect howTo = view.howToLabel()->frame();
  // The overview label sits 15 points in from each side, so at width 320 its width is 320 − 2 × 15
  // = 290, and at 600 the same rule gives 570.
  EXPECT_EQ(overview.origin, (ui::Point{15, 30}));
  EXPECT_EQ(overview.size.width, 290);
  EXPECT_GT(overview.size.height, 30) << "the paragraph wraps";
  // The how-to label starts 30 points below the overview's bottom, so its y is 30 + overview
  // height + 30.
  EXPECT_EQ(howTo.origin, (ui::Point{15, static_cast<float>(overview.size.height + 60)}));
  EXPECT_EQ(view.howToLabel()->text(), "how to remove lines");
  EXPECT_EQ(view.howToLabel()->font().fontName(), "BaronNeue");
  EXPECT_FLOAT_EQ(view.getTotalHeight(), overview.size.height + howTo.size.height + 90);

  // Resizing reflows only the labels; the view's own frame stays at the width it was built with.
  view.updateControlsWithNewSize({600, 10});
  EXPECT_EQ(view.overviewLabel()->frame().size.width, 570);
  EXPECT_LT(view.overviewLabel()->frame().size.height, overview.size.height) << "fewer lines when wider";
  EXPECT_EQ(view.frame().size.width, 320) << "its own frame is the owner's";
}

TEST_F(TutorialArticleCellsTest, ShortStepCellKeepsAColumnOfFifteenPerCentAndTheSentenceBesideIt) {
  CustomShortStepsCell cell;
  cell.stepLabel()->setText("Step 1");
  cell.descriptionLabel()->setText(kLongText);
  const double height = showAtWidth(cell, 320);
  // The step column is 15% of the width, 0.15 × 320 = 48. The sentence starts at 88 and is 222
  // wide, so it ends at 310, ten points short of the right edge.
  EXPECT_EQ(cell.stepLabel()->frame().size.width, 48);
  EXPECT_EQ(cell.descriptionLabel()->frame().origin.x, 88);
  EXPECT_EQ(cell.descriptionLabel()->frame().size.width, 222);
  EXPECT_EQ(cell.stepLabel()->text(), "step 1");
  // The cell's height is the bottom of its taller label plus a 15-point margin, and the step line
  // reaches exactly to that height.
  EXPECT_NEAR(height, cell.descriptionLabel()->frame().maxY() + 15, 1e-9) << "taller label, margin and line";
  EXPECT_EQ(cell.stepLine()->frame().maxY(), height);
  EXPECT_EQ(cell.separatorLine()->frame().size.width, 320);
}

TEST_F(TutorialArticleCellsTest, UpperCaseLanguagesShowTitlesInRobotoMediumUpperCase) {
  // With the ru marker, titles become upper case in Roboto-Medium. The cells have applied this by
  // the time they are laid out, and the overview block applies it when it is built.
  useLanguageMarker("ru", "RU");
  CustomShortStepsCell shortStep;
  shortStep.stepLabel()->setText("step 2");
  showAtWidth(shortStep, 320);
  EXPECT_EQ(shortStep.stepLabel()->text(), "STEP 2");
  EXPECT_EQ(shortStep.stepLabel()->font().fontName(), "Roboto-Medium");

  CustomArticleDescriptionCell description;
  description.howToLabel()->setText("How to use Clone Stamp");
  showAtWidth(description, 320);
  EXPECT_EQ(description.howToLabel()->text(), "HOW TO USE CLONE STAMP");
  EXPECT_EQ(description.howToLabel()->font().fontName(), "Roboto-Medium");
  EXPECT_EQ(description.howToLabel()->font().pointSize(), 18);

  TutorialDescriptionView view({0, 0, 320, 100}, "", "How to use Clone Stamp");
  EXPECT_EQ(view.howToLabel()->text(), "HOW TO USE CLONE STAMP");
}

TEST_F(TutorialArticleCellsTest, DescriptionCellFitsAsTheOverviewBlockDoes) {
  CustomArticleDescriptionCell cell;
  cell.descriptionLabel()->setText(kLongText);
  cell.howToLabel()->setText("How to remove lines");
  const double height = showAtWidth(cell, 320);
  TutorialDescriptionView view({0, 0, 320, 100}, kLongText, "How to remove lines");
  // The cell and the standalone overview block use the same 30-point stacking, so at one width
  // they agree on the total height and on the how-to label's frame.
  EXPECT_FLOAT_EQ(height, view.getTotalHeight());
  EXPECT_EQ(cell.howToLabel()->frame(), view.howToLabel()->frame());
  EXPECT_EQ(CustomArticleDescriptionCell().sizeThatFits({320, 0}).height, 90) << "empty texts";
}

TEST_F(TutorialArticleCellsTest, StepCellWithoutAnIconShrinksItsIconAreaAndTheTextMovesLeft) {
  CustomArticleCell withIcon;
  withIcon.stepLabel()->setText("Step 1");
  withIcon.descriptionLabel()->setText("Tap Go.");
  withIcon.showIcon("go_quick_normal.png");
  const double iconHeight = showAtWidth(withIcon, 320);
  EXPECT_FALSE(withIcon.iconBgView()->isHidden());
  // With an icon, a 50 × 50 background holds it and the sentence starts at 110. A one-line text
  // leaves the icon as the tallest part, so the height is the icon's bottom plus 20.
  EXPECT_EQ(withIcon.iconBgView()->frame().size, (ui::Size{50, 50}));
  EXPECT_EQ(withIcon.descriptionLabel()->frame().origin.x, 110);
  EXPECT_EQ(iconHeight, withIcon.iconBgView()->frame().maxY() + 20) << "a one-line text beside the icon";

  CustomArticleCell without;
  without.stepLabel()->setText("Step 1");
  without.descriptionLabel()->setText("Tap Go.");
  without.showIcon(std::nullopt);
  const double plainHeight = showAtWidth(without, 320);
  // Without an icon, the size constraints drop to 1 rather than 0. The sentence moves left by 110
  // − 61 = 49, which is the icon's 50 minus the one point kept.
  EXPECT_EQ(without.widthConstraint().constant, 1);
  EXPECT_EQ(without.heightConstraint().constant, 1);
  EXPECT_TRUE(without.iconBgView()->isHidden());
  EXPECT_EQ(without.descriptionLabel()->frame().origin.x, 61);
  EXPECT_EQ(plainHeight, without.descriptionLabel()->frame().maxY() + 20);
  EXPECT_LT(plainHeight, iconHeight);
}

TEST_F(TutorialArticleCellsTest, SubStepCellIsAtLeastItsIconHigh) {
  CustomArticleSubStepCell shortText;
  shortText.descriptionLabel()->setText("In the Settings section, set the size of Eraser.");
  // A short sentence leaves the icon to decide the height: 10 above, 50 of icon and 10 below,
  // which gives 70.
  EXPECT_EQ(showAtWidth(shortText, 320), 70);
  EXPECT_EQ(shortText.iconImageView()->frame(), (ui::Rect{30, 10, 50, 50}));
  EXPECT_EQ(shortText.descriptionLabel()->frame().origin.x, 110);

  CustomArticleSubStepCell longText;
  longText.descriptionLabel()->setText(std::string(kLongText) + " " + kLongText);
  const double height = showAtWidth(longText, 320);
  EXPECT_GT(height, 70);
  // A text taller than the icon sets the height instead: its label's bottom plus the same 10.
  EXPECT_EQ(height, longText.descriptionLabel()->frame().maxY() + 10);
}

}  // namespace
