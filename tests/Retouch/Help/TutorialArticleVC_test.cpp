// The tutorial article screen: the collapsed article's heights and centring gaps on phones and
// tablets, "Read more" opening and closing the full article, a rotation while it is open, the dark
// tips group, the video in the background, and the table's answers for the rows it never shows.
#include "TutorialArticleFixture.h"
#include "Retouch/Help/CustomArticleCell.h"
#include "Retouch/Help/CustomArticleDescriptionCell.h"
#include "Retouch/Help/CustomArticleSubStepCell.h"
#include "Retouch/Help/CustomShortStepsCell.h"
#include "Retouch/Help/CustomVideoCell.h"
#include "Retouch/Help/TutorialDescriptionView.h"
#include "Retouch/Help/TutorialStepContainerView.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentSizeCategory.h"

#include <gtest/gtest.h>

namespace {

// These tests run on a single device each, and each one picks its device profile before showing
// the article.
class TutorialArticleScreen : public TutorialArticleTest {};

// One device case: name labels the instantiated test, tablet picks the idiom, screen is the window
// size, and table and videoRow are the expected collapsed table height and video row height for
// the default article.
struct TutorialArticleDevice {
  const char* name;
  bool tablet;
  ui::Size screen;
  float table;
  float videoRow;
};

class TutorialArticleOnDevice : public TutorialArticleTest,
                                public testing::WithParamInterface<TutorialArticleDevice> {};

TEST_P(TutorialArticleOnDevice, CollapsedArticleTableHeightsAndCentringGaps) {
  const TutorialArticleDevice& device = GetParam();
  useDevice(device.tablet ? platform::UserInterfaceIdiom::Pad : platform::UserInterfaceIdiom::Phone, device.screen);
  TutorialArticleVC& article = showArticle();
  ui::TableView& table = *article.testTable();
  const ui::Size size = article.view().bounds().size;
  EXPECT_FLOAT_EQ(table.frame().size.height, device.table);
  EXPECT_FLOAT_EQ(article.heightForRow(table, {0, 0}), device.videoRow);
  // The header stays 50 and the footer 5 on each listed device, while the table and video row
  // heights vary per device.
  EXPECT_EQ(article.heightForHeader(table, 0), 50);
  EXPECT_EQ(article.heightForFooter(table, 0), 5);
  // A tablet's video rises 50 points into the header's space; the title stays drawn over it.
  const std::vector<std::unique_ptr<ui::View>>& views = table.subviews();
  // The video cell is found by identity among the table's subviews, and the header by its
  // full-width, 50-high frame at the top. Comparing the two iterators compares their places in the
  // subview order.
  const auto video = std::find_if(views.begin(), views.end(),
                                  [&](const auto& view) { return view.get() == table.cellForRow({0, 0}); });
  const auto header = std::find_if(views.begin(), views.end(), [&](const auto& view) {
    return view->frame() == ui::Rect{0, 0, size.width, 50};
  });
  ASSERT_NE(video, views.end());
  ASSERT_NE(header, views.end());
  EXPECT_LT(video, header);

  const double shortSteps = article.shortStepsContainerView()->frame().size.height;
  // The collapsed content is the table, the short-steps block and the 44-point button. Any spare
  // screen height is split into two equal gaps, one above the short steps and one above the
  // button. For example, a 568-high screen with 500 of content gives gaps of 34, so the short
  // steps start at table + 34 and the button at table + 68 + shortSteps.
  const double content = device.table + shortSteps + 44;
  const double gap = std::max(0.0, (size.height - content) / 2);
  EXPECT_NEAR(article.shortStepsDeltaHeight(), gap, 1e-3);
  EXPECT_NEAR(article.shortStepsContainerView()->frame().minY(), device.table + gap, 1e-3);
  EXPECT_NEAR(article.readMoreButton()->frame().minY(), device.table + 2 * gap + shortSteps, 1e-3);
  EXPECT_EQ(article.readMoreButton()->frame().size.height, 44);
  // tableSmallHeight is the content plus both gaps, so whenever a gap exists it equals the screen
  // height.
  EXPECT_NEAR(article.tableSmallHeight(), content + 2 * gap, 1e-3);
  // A positive gap means everything fits and the scroll content just fills the screen. At zero the
  // content overflows; after the scroll animation, the offset brings the content's bottom, where
  // the button ends, to the screen's bottom.
  if (gap > 0) {
    EXPECT_NEAR(article.scrollView()->contentSize().height, size.height, 1e-3) << "fills the screen";
  } else {
    advance(1.0);
    EXPECT_NEAR(article.scrollView()->contentOffset().y, article.tableSmallHeight() - size.height, 1e-3)
        << "scrolled to the button";
  }
}

// Test names come from each case's name field, so a failure reads as, for example, phone_320x480.
INSTANTIATE_TEST_SUITE_P(Devices, TutorialArticleOnDevice,
                         testing::Values(TutorialArticleDevice{"phone_320x568", false, {320, 568}, 264.4f, 215.4f},
                                         TutorialArticleDevice{"phone_320x480", false, {320, 480}, 264.4f, 215.4f},
                                         TutorialArticleDevice{"tablet_768", true, {768, 1024}, 514.56f, 515.56f}),
                         [](const testing::TestParamInfo<TutorialArticleDevice>& info) { return std::string(info.param.name); });

TEST_F(TutorialArticleScreen, ReadMoreBuildsTheFullArticleOnceAndBackToVideoClosesIt) {
  usePhone();
  TutorialArticleVC& article = showArticle();
  // The full article is not built until Read more is first pressed.
  EXPECT_FALSE(article.moreStepsContainer());
  EXPECT_EQ(article.readMoreButton()->currentTitle(), "read more");
  const float small = article.tableSmallHeight();

  tap(*article.readMoreButton());
  ui::View* container = article.moreStepsContainer();
  ASSERT_TRUE(container);
  EXPECT_TRUE(article.isReadModeActive());
  EXPECT_EQ(article.stepContainers().size(), 5u) << "article 4 has five step groups";
  // The table grows to cover the whole collapsed height, and the full article starts exactly where
  // it ends.
  EXPECT_EQ(container->frame().minY(), small);
  EXPECT_FLOAT_EQ(article.testTable()->frame().size.height, small);
  EXPECT_EQ(container->alpha(), 1);
  // The button ends at small, so scrolling by small − 44 brings its top to the screen's top. This
  // is paired with a top inset of 44 − small, and the content size adds the full article's height
  // below.
  EXPECT_NEAR(article.scrollView()->contentOffset().y, small - 44, 1e-3);
  EXPECT_NEAR(article.scrollView()->contentInset().top, 44 - small, 1e-3);
  EXPECT_NEAR(article.scrollView()->contentSize().height, small + container->frame().size.height, 1e-3);
  EXPECT_EQ(article.readMoreButton()->currentTitle(), "back to video");
  // The step groups stack with no gaps, starting at the description view's bottom, and the
  // container's height equals the last group's bottom.
  double y = article.descriptionView()->frame().maxY();
  for (TutorialStepContainerView* group : article.stepContainers()) {
    EXPECT_NEAR(group->frame().minY(), y, 1e-3);
    y += group->frame().size.height;
  }
  EXPECT_NEAR(container->frame().size.height, y, 1e-3);

  // The button now stands at the top of the screen.
  const ui::Point buttonOnScreen = article.readMoreButton()->convertPoint({0, 0}, &article.view());
  EXPECT_NEAR(buttonOnScreen.y, 0, 1e-3);
  // Closing fades the full article to alpha 0, clears the inset and shrinks the content back to
  // small, but keeps the container.
  tap(*article.readMoreButton());
  EXPECT_FALSE(article.isReadModeActive());
  EXPECT_EQ(article.moreStepsContainer(), container) << "kept for the next press";
  EXPECT_EQ(container->alpha(), 0);
  EXPECT_EQ(article.scrollView()->contentInset().top, 0);
  EXPECT_NEAR(article.scrollView()->contentSize().height, small, 1e-3);
  EXPECT_EQ(article.readMoreButton()->currentTitle(), "read more");

  // A second opening reuses the same container and does not add the step groups again.
  tap(*article.readMoreButton());
  EXPECT_EQ(article.moreStepsContainer(), container);
  EXPECT_EQ(article.stepContainers().size(), 5u) << "built once";
  EXPECT_EQ(container->alpha(), 1);
}

TEST_F(TutorialArticleScreen, ClosingOnATallScreenReturnsToTheTop) {
  useTablet();
  TutorialArticleVC& article = showArticle(6);
  // Precondition: article 6 fits within the tablet's screen, with 1e-3 of slack for rounding, so
  // nothing overflows below the button.
  ASSERT_LT(article.tableSmallHeight(), article.view().bounds().size.height + 1e-3);
  // The press is called directly instead of through a tap, with half a second after each call for
  // the animation to end.
  article.readMoreBtnPressed();
  advance(0.5);
  article.readMoreBtnPressed();
  advance(0.5);
  // On a screen the content fits, closing returns to offset 0 rather than keeping the button in
  // view.
  EXPECT_EQ(article.scrollView()->contentOffset().y, 0);
}

TEST_F(TutorialArticleScreen, RotationInReadModeKeepsTheButtonAtTheTopAndRemeasuresTheGroups) {
  usePhone();
  TutorialArticleVC& article = showArticle();
  tap(*article.readMoreButton());
  // The portrait heights are kept so they can be compared with the wider landscape layout.
  std::vector<double> portraitHeights;
  for (TutorialStepContainerView* group : article.stepContainers()) portraitHeights.push_back(group->frame().size.height);

  // Turning the window to landscape while reading keeps read mode, and the button is pinned at the
  // top again from the new tableSmallHeight.
  window->setSize({568, 320});
  advance(1.0);
  EXPECT_TRUE(article.isReadModeActive());
  const double width = article.view().bounds().size.width;
  EXPECT_EQ(article.moreStepsContainer()->frame().size.width, width);
  const float small = article.tableSmallHeight();
  EXPECT_NEAR(article.scrollView()->contentOffset().y, small - 44, 1e-3);
  EXPECT_NEAR(article.scrollView()->contentInset().top, 44 - small, 1e-3);
  EXPECT_NEAR(article.moreStepsContainer()->frame().minY(), small, 1e-3);
  for (size_t i = 0; i < portraitHeights.size(); ++i) {
    TutorialStepContainerView* group = article.stepContainers()[i];
    EXPECT_EQ(group->frame().size.width, width);
    // Each group's height is remeasured at the new width rather than kept from portrait.
    EXPECT_FLOAT_EQ(group->frame().size.height, group->getTotalHeight());
  }
  EXPECT_LT(article.stepContainers()[0]->frame().size.height + article.stepContainers()[1]->frame().size.height,
            portraitHeights[0] + portraitHeights[1])
      << "wider lines wrap less";
}

TEST_F(TutorialArticleScreen, OnlyTheTipsGroupIsDark) {
  usePhone();
  TutorialArticleVC& article = showArticle();
  article.readMoreBtnPressed();
  const std::vector<TutorialStepContainerView*>& groups = article.stepContainers();
  ASSERT_EQ(groups.size(), 5u);
  for (size_t i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE(i);
    // The tips group is the last of the five, and only it takes the dark background.
    const bool tips = i + 1 == groups.size();
    EXPECT_EQ(groups[i]->backgroundColor() == ui::Color::rgb(1, 40, 50), tips);
  }
}

TEST_F(TutorialArticleScreen, BackgroundPausesAndForegroundPlaysTheVideo) {
  useBundleWithArticleVideo(true);
  usePhone();
  TutorialArticleVC& article = showArticle();
  // The video sits in row 0 of section 0, the only row the table reports.
  auto* cell = dynamic_cast<CustomVideoCell*>(article.testTable()->cellForRow({0, 0}));
  ASSERT_TRUE(cell);
  ui::MoviePlayer& player = *cell->movie();
  EXPECT_EQ(player.playbackState(), ui::MoviePlaybackState::Playing);
  // The player must become playable before the background transition. The pipeline loads on the
  // wall clock, so this waits in real time rather than on the virtual clock.
  ASSERT_TRUE(runUntil([&] { return (player.loadState() & ui::kMovieLoadStatePlayable) != 0; }));
  application->launch(std::nullopt);
  application->enterBackground();
  // Going to the background pauses playback, and coming back to the foreground resumes it.
  EXPECT_EQ(player.playbackState(), ui::MoviePlaybackState::Paused);
  application->enterForeground();
  EXPECT_EQ(player.playbackState(), ui::MoviePlaybackState::Playing);
}

TEST_F(TutorialArticleScreen, AnArticleClosedMidVideoHearsNothingAfterwards) {
  useBundleWithArticleVideo(true);
  usePhone();
  // Only a weak handle to the article's lifetime is kept, so the article can be destroyed with its
  // stack. The 300 ms of wall time lets the video start loading first.
  const std::weak_ptr<const void> alive = showArticle().lifetime();
  runUntil([] { return false; }, std::chrono::milliseconds(300));
  presenter().dismissViewController(false);
  advance(0.5);
  ASSERT_TRUE(alive.expired()) << "the article went with its stack";
  // Nothing below has an expectation of its own: background, foreground and text-size
  // notifications are posted, and the loop runs for 300 ms, so any callback still aimed at the
  // closed article would run during the test.
  application->launch(std::nullopt);
  application->enterBackground();
  application->enterForeground();
  platform::NotificationCenter::defaultCenter().post(ui::kContentSizeCategoryDidChangeNotification);
  runUntil([] { return false; }, std::chrono::milliseconds(300));
}

TEST_F(TutorialArticleScreen, TableAnswersForTheRowsNoSectionShows) {
  usePhone();
  TutorialArticleVC& article = showArticle();
  ui::TableView& table = *article.testTable();
  // The table reports only the video section with its one row, yet cellForRow and heightForRow
  // still answer for sections 1 to 3, which this test calls directly.
  EXPECT_EQ(article.numberOfSections(table), 1);
  EXPECT_EQ(article.numberOfRows(table, 0), 1);

  // Section 1 holds the short steps. Each one shows a separator except the last, row 2, which
  // hides both its separator and its step line.
  std::unique_ptr<ui::TableViewCell> first = article.cellForRow(table, {1, 0});
  auto* shortStep = dynamic_cast<CustomShortStepsCell*>(first.get());
  ASSERT_TRUE(shortStep);
  EXPECT_EQ(shortStep->descriptionLabel()->text(), "Mark an object with Lasso or Brush.");
  EXPECT_FALSE(shortStep->separatorLine()->isHidden());
  std::unique_ptr<ui::TableViewCell> last = article.cellForRow(table, {1, 2});
  EXPECT_TRUE(dynamic_cast<CustomShortStepsCell&>(*last).separatorLine()->isHidden());
  EXPECT_TRUE(dynamic_cast<CustomShortStepsCell&>(*last).stepLine()->isHidden());

  // Section 2 is the full article: row 0 is the lower-cased overview, followed by steps with or
  // without an icon and then sub-steps.
  std::unique_ptr<ui::TableViewCell> overview = article.cellForRow(table, {2, 0});
  EXPECT_EQ(dynamic_cast<CustomArticleDescriptionCell&>(*overview).howToLabel()->text(),
            "how to remove unwanted objects");
  std::unique_ptr<ui::TableViewCell> step = article.cellForRow(table, {2, 1});
  EXPECT_FALSE(dynamic_cast<CustomArticleCell&>(*step).iconBgView()->isHidden());
  std::unique_ptr<ui::TableViewCell> iconless = article.cellForRow(table, {2, 2});
  EXPECT_TRUE(dynamic_cast<CustomArticleCell&>(*iconless).iconBgView()->isHidden()) << "Step 2 has no icon";
  std::unique_ptr<ui::TableViewCell> subStep = article.cellForRow(table, {2, 3});
  EXPECT_TRUE(dynamic_cast<CustomArticleSubStepCell*>(subStep.get()));

  // Step rows have a floor of 137 and sub-step rows a floor of 90; longer texts take their fitted
  // height plus a small margin instead.
  EXPECT_EQ(article.heightForRow(table, {2, 1}), 137) << "a short step keeps the minimum";
  EXPECT_EQ(article.heightForRow(table, {2, 8}), 90) << "so does a short sub-step";
  EXPECT_GT(article.heightForRow(table, {2, 6}), 90) << "a long sub-step: fitted plus 11";
  EXPECT_GT(article.heightForRow(table, {2, 0}), 90) << "the overview: fitted plus 1";
  EXPECT_GT(article.heightForRow(table, {1, 0}), 21);
  // Section 3's row answers a fixed height of 44.
  EXPECT_EQ(article.heightForRow(table, {3, 0}), 44);
}

}  // namespace
