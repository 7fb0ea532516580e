// The tutorial list as the start screen presents it: its rows, their heights, what a chosen row
// opens, its bar in both language styles, and how it looks on a phone.
#include "HelpScreenFixture.h"
#include "Retouch/Help/TutorialsListVC.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ContentSizeCategory.h"
#include "platform/ui/LentView.h"
#include "tests/platform/ui/GoldenImage.h"

#include <gtest/gtest.h>

namespace {

// Each test opens the list on a simulated screen and drives it by taps and advancing time.
class TutorialsListVCTest : public HelpScreenTest {
 protected:
  // The list at the root of a navigation controller, presented over a plain screen, with an
  // article maker that records the content it is given.
  TutorialsListVC& presentList() {
    // The article maker records the content each row passes and returns an empty page, so tests
    // see what a row opens without building an article.
    auto list = std::make_unique<TutorialsListVC>([this](std::shared_ptr<const TutorialContent> content) {
      articleContents.push_back(content);
      return std::make_unique<ui::ViewController>();
    });
    // Taken before the move; the list is then owned by the navigation stack, and the reference
    // stays valid while the stack is presented.
    TutorialsListVC* shown = list.get();
    auto stack = std::make_unique<ui::NavigationController>(std::move(list));
    navigation = stack.get();
    presenter().presentViewController(std::move(stack), false);
    // Advances time so the presentation settles before cells are read.
    advance(0.1);
    return *shown;
  }

  // The table only gives cells for rows in view, so the row is scrolled to the top first; a row
  // still not shown throws.
  CustomListItemCell& cellAt(TutorialsListVC& list, int row) {
    list.tutListTable().scrollToRow({0, row}, ui::TableViewScrollPosition::Top, false);
    advance(0.1);
    auto* cell = dynamic_cast<CustomListItemCell*>(list.tutListTable().cellForRow({0, row}));
    if (!cell) throw std::runtime_error("row not in view");
    return *cell;
  }

  static ui::Button& doneButton(ui::ViewController& page) {
    // The Done button is the custom view of the first right bar item.
    return dynamic_cast<ui::Button&>(*page.navigationItem().rightBarButtonItems.at(0)->customView()->view());
  }
  static ui::Button& titleView(ui::ViewController& page) {
    return dynamic_cast<ui::Button&>(*page.navigationItem().titleView->view());
  }
  static std::string articleTitle(const std::shared_ptr<const TutorialContent>& content) {
    return content->at(TutorialsData::kHeaderSection).at(0).at(TutorialsData::kTitle).stringValue();
  }

  // Non-owning; set by presentList to the stack it presents.
  ui::NavigationController* navigation = nullptr;
  std::vector<std::shared_ptr<const TutorialContent>> articleContents;
};

// Row order differs from id order: rows 2 and 3 open ids 7 and 6; titles show lower-cased.
TEST_F(TutorialsListVCTest, RowsShowTheTutorialsInOrderAndOpenTheirArticles) {
  struct Case {
    int row;
    const char* number;
    const char* title;
    int tutorialId;
  };
  const Case cases[] = {{0, "Tutorial 1", "Removing Unwanted Objects", 4},
                        {1, "Tutorial 2", "Removing Lines", 5},
                        {2, "Tutorial 3", "Removing Small Objects Quickly", 7},
                        {3, "Tutorial 4", "Removing Blemishes", 6},
                        {4, "Tutorial 5", "Using Clone Stamp", 8}};
  usePhone();
  TutorialsListVC& list = presentList();
  EXPECT_EQ(list.tutListTable().numberOfRows(0), 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(TutorialsListVC::tutorialIdForRow(c.row), c.tutorialId);
    CustomListItemCell& cell = cellAt(list, c.row);
    EXPECT_EQ(cell.tutNumberLabel().text(), c.number);
    EXPECT_EQ(cell.tutTitleLabel().text(), utf8ChangeCase(c.title, false));
    EXPECT_NE(cell.bgImageView().image(), nullptr);
    EXPECT_EQ(cell.selectionStyle(), ui::TableViewCellSelectionStyle::None);
    // Only the last row hides its separator line.
    EXPECT_EQ(cell.separatorLine().isHidden(), c.row == 4);

    // The tap pushes the article, which gets its own Done item; popping it and clearing the record
    // lets each row start again from one article.
    tap(cell);
    ASSERT_EQ(articleContents.size(), 1u);
    EXPECT_EQ(articleTitle(articleContents[0]), c.title);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(navigation->topViewController()->navigationItem().rightBarButtonItem->isDone());
    navigation->popViewController(false);
    advance(0.5);
    articleContents.clear();
  }
}

// The tapped row is still selected 0.85 seconds later and deselected after 0.1 more, so
// deselection falls due about a second after the tap.
TEST_F(TutorialsListVCTest, AChosenRowStaysSelectedForASecond) {
  usePhone();
  TutorialsListVC& list = presentList();
  tap(cellAt(list, 1), 0.1);
  ASSERT_EQ(list.tutListTable().indexPathForSelectedRow(), (ui::IndexPath{0, 1}));
  advance(0.85);
  EXPECT_EQ(list.tutListTable().indexPathForSelectedRow(), (ui::IndexPath{0, 1}));
  advance(0.1);
  EXPECT_FALSE(list.tutListTable().indexPathForSelectedRow());
}

// The list is gone before its deselection comes due and before the next text-size change.
TEST_F(TutorialsListVCTest, AClosedListLeavesNoDelayedWorkOrObserverBehind) {
  // A size-change post, a tap that schedules deselection, then dismissal; waiting past the
  // deselection and posting again must run without touching the closed list.
  usePhone();
  TutorialsListVC& list = presentList();
  platform::NotificationCenter::defaultCenter().post({ui::kContentSizeCategoryDidChangeNotification, nullptr, {}});
  tap(cellAt(list, 0), 0.1);
  presenter().dismissViewController(false);
  advance(0.1);
  EXPECT_EQ(presenter().presentedViewController(), nullptr);
  advance(1.5);
  platform::NotificationCenter::defaultCenter().post({ui::kContentSizeCategoryDidChangeNotification, nullptr, {}});
}

// Each row is a third of the longer side unless its fitted texts need more; on 320×568 that third
// is 189.33.
TEST_F(TutorialsListVCTest, RowsAreAtLeastAThirdOfTheLongerSideElseTheirFittedHeightPlusOne) {
  usePhone();
  TutorialsListVC& list = presentList();
  list.view().setFrame({0, 0, 320, 568});
  list.tutListTable().reloadData();
  // Float, matching the height the table returns.
  const float third = 568.0f / 3;
  for (int row = 0; row < 5; ++row) EXPECT_EQ(list.tutListTable().rectForRow({0, row}).size.height, third) << row;
  EXPECT_NEAR(third, 189.33, 0.01);

  // In a view this small every row's texts need more than a third of it.
  list.view().setFrame({0, 0, 120, 150});
  list.tutListTable().reloadData();
  for (int row = 0; row < 5; ++row) {
    // A separate cell at the list's 120 width (44 is a placeholder) gets the row's texts and gives
    // the height the list should use.
    CustomListItemCell measured;
    measured.setBounds({0, 0, 120, 44});
    measured.tutNumberLabel().setText(cellAt(list, row).tutNumberLabel().text());
    measured.tutTitleLabel().setText(cellAt(list, row).tutTitleLabel().text());
    measured.descriptionLabel().setText(cellAt(list, row).descriptionLabel().text());
    const double fitted = measured.compressedFittingHeight();
    ASSERT_GT(fitted, 50);
    EXPECT_DOUBLE_EQ(list.tutListTable().rectForRow({0, row}).size.height, fitted + 1) << row;
  }
}

// The bar title, Done button and row labels follow the language style in text case and font; the
// bar colour and opacity stay the same in both.
TEST_F(TutorialsListVCTest, TheBarAndTheRowsFollowTheLanguageStyle) {
  struct Case {
    const char* language;
    const char* font;
    const char* title;
    const char* done;
    const char* rowFont;
    const char* rowTitle;
    const char* rowNumber;
  };
  const Case cases[] = {
      {"en", "BaronNeue", "tutorials", "done", "BaronNeue", "removing unwanted objects", "Tutorial 1"},
      {"ru", "Roboto-Regular", "УРОКИ", "ГОТОВО", "Roboto-Medium", "УДАЛЕНИЕ НЕНУЖНЫХ ОБЪЕКТОВ", "УРОК 1"}};
  usePhone();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    testsupport::ScopedEnvironment inLanguage("LANGUAGE", c.language);
    // A new list for each language, dismissed at the end of the iteration so the next one is
    // presented afresh.
    TutorialsListVC& list = presentList();
    EXPECT_EQ(titleView(list).currentTitle(), c.title);
    EXPECT_EQ(titleView(list).titleLabel().font().fontName(), c.font);
    EXPECT_EQ(navigation->navigationBar().titleLabel().font().fontName(), c.font);
    EXPECT_EQ(navigation->navigationBar().barTintColor(), ui::Color::rgb(1, 40, 55));
    EXPECT_FALSE(navigation->navigationBar().isTranslucent());
    ui::Button& done = doneButton(list);
    EXPECT_EQ(done.currentTitle(), c.done);
    EXPECT_EQ(done.titleLabel().font().fontName(), c.font);
    CustomListItemCell& row = cellAt(list, 0);
    EXPECT_EQ(row.tutTitleLabel().text(), c.rowTitle);
    EXPECT_EQ(row.tutTitleLabel().font().fontName(), c.rowFont);
    EXPECT_EQ(row.tutNumberLabel().text(), c.rowNumber);
    EXPECT_EQ(row.tutNumberLabel().font().fontName(), c.rowFont);
    presenter().dismissViewController(false);
    advance(0.5);
  }
}

// The list's Done and an article's Done both dismiss the whole navigation stack, not just the page
// they sit on.
TEST_F(TutorialsListVCTest, EitherDoneButtonClosesTheWholeStack) {
  usePhone();
  for (const bool fromArticle : {false, true}) {
    SCOPED_TRACE(fromArticle ? "article's Done" : "list's Done");
    TutorialsListVC& list = presentList();
    if (fromArticle) {
      tap(cellAt(list, 0));
      navigation->topViewController()->navigationItem().rightBarButtonItem->trigger();
    } else {
      tap(doneButton(list));
    }
    advance(1.0);
    EXPECT_EQ(presenter().presentedViewController(), nullptr);
  }
}

// Renders the settled list, saves the frame as PNG for inspection, and compares it with the stored
// reference image.
TEST_F(TutorialsListVCTest, TheListOnAPhone) {
  usePhone();
  presentList();
  advance(1.0);
  window->render();
  const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
  ASSERT_TRUE(frame);
  frame->writePNG(outputPath("tutorials_list_phone.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "tutorials_list_phone"));
}

}  // namespace
