// The older feature list: one untouchable 87-point row, and a feature's page in the languages that
// move its title.
#include "HelpScreenFixture.h"
#include "Retouch/Help/FeatureList.h"
#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

namespace {

// Each test gets the help fixture's window on the virtual clock, with LANGUAGE set to "en" unless
// a test changes it.
class FeatureListTest : public HelpScreenTest {};

TEST_F(FeatureListTest, TheListShowsOneRowThatNeitherScrollsNorTakesTouches) {
  usePhone();
  auto list = std::make_unique<WhatsNewViewController>();
  WhatsNewViewController* shown = list.get();
  presenter().presentViewController(std::make_unique<ui::NavigationController>(std::move(list)), false);
  // Half a second lets the presentation finish and lays the window out, so the table's rows and
  // cells exist before they are queried.
  advance(0.5);
  ui::TableView& table = shown->tableView();
  ASSERT_EQ(table.numberOfRows(0), 1);
  EXPECT_EQ(table.rectForRow({0, 0}).size.height, 87);
  ui::TableViewCell* cell = table.cellForRow({0, 0});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->textLabel().text(), "Minor bug fixes and enhancements");
  EXPECT_TRUE(cell->imageView().image()) << "performance.png";
  EXPECT_FALSE(table.isScrollEnabled());
  EXPECT_FALSE(table.isUserInteractionEnabled());

  // The tap goes through the window's touch dispatcher like a finger would, so a table that takes
  // no touches must leave the stack at its single list.
  tap(*cell);
  EXPECT_EQ(shown->navigationController()->viewControllers().size(), 1u) << "a tap reaches nothing";
}

// One language's expected page; marker is the value useLanguageMarker writes for the key "EN" in
// that language's strings table.
struct FeaturePageCase {
  const char* language;
  const char* marker;
  ui::Rect titleFrame;
  int titleLines;
  double descriptionSize;
};

class FeaturePageTest : public HelpScreenTest, public ::testing::WithParamInterface<FeaturePageCase> {};

// The name lambda makes each case's name its language code; en keeps the title at x 87, 8 points
// past the icon's right edge at 10 + 69 = 79, while ru and fr move it to 95 and narrow it to 190.
INSTANTIATE_TEST_SUITE_P(Languages, FeaturePageTest,
                         ::testing::Values(FeaturePageCase{"en", "EN", {87, 10, 200, 69}, 1, 14},
                                           FeaturePageCase{"ru", "RU", {95, 10, 190, 69}, 2, 13},
                                           FeaturePageCase{"fr", "FR", {95, 10, 190, 69}, 3, 14}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_P(FeaturePageTest, TheTitleMovesForTheLanguageAndAnEmptyDescriptionTakesNoRoom) {
  // The bundle copy and LANGUAGE must be in place before the page is built, or it would read the
  // build's strings.
  useLanguageMarker(GetParam().language, GetParam().marker);
  usePhone();
  FeatureDescriptionController page(
      {{"ImageName", "performance.png"}, {"Title", "Minor bug fixes"}, {"ShortDescription", ""}, {"LongDescription", ""}});
  // Asking for the view loads and lays it out, so the frames below are set.
  page.view();
  EXPECT_EQ(page.iconView()->frame(), (ui::Rect{10, 10, 69, 69}));
  EXPECT_EQ(page.titleLabel()->frame(), GetParam().titleFrame);
  EXPECT_EQ(page.titleLabel()->numberOfLines(), GetParam().titleLines);
  EXPECT_EQ(page.descriptionLabel()->font().pointSize(), GetParam().descriptionSize);
  EXPECT_EQ(page.descriptionLabel()->frame().size.height, 0) << "only the icon and the title show";
}

}  // namespace
