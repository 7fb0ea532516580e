// The older tutorials menu: its eight rows and their sizes, the read and play buttons by tag, the
// landscape separator before row 0 is measured, and Back to the start screen.
#include "OlderTutorialFixture.h"
#include "Retouch/Help/TutorialsMenu.h"
#include "Retouch/Help/TutorialsViewController.h"
#include "Retouch/Help/TutorialsViewControllerIPad.h"
#include "platform/AppAddresses.h"
#include "platform/UserDefaults.h"
#include "tests/Retouch/Sources/UserInterface/FirstScreenViewControllerTestApi.h"
#include "tests/support/InstalledPortalStandIn.h"

#include <gtest/gtest.h>


namespace {

using platform::UserInterfaceIdiom;

// Fixture for the menu on the older-tutorial stack; the helpers below reach a row's buttons by
// their tag after scrolling the row into view, since only rows in view have a cell.
class TutorialsMenuTest : public OlderTutorialTest {
 protected:
  // The menu goes onto the fixture's navigation stack, which owns it; the reference stays valid
  // only while the menu is on that stack.
  TutorialsMenu& pushMenu() { return push(std::make_unique<TutorialsMenu>()); }

  // The row's button with the tag, the row scrolled into view first.
  ui::Button& rowButton(TutorialsMenu& menu, int row, int tag) {
    // Without this scroll, a row below the fold has no cell and cellForRow returns null. The 0.1 s
    // advance lets the table lay the scrolled-to cells out.
    menu.tutorialTable()->scrollToRow({0, row}, ui::TableViewScrollPosition::Middle, false);
    advance(0.1);
    ui::TableViewCell* cell = menu.tutorialTable()->cellForRow({0, row});
    EXPECT_TRUE(cell);
    for (const auto& subview : cell->contentView().subviews())
      if (auto* button = dynamic_cast<ui::Button*>(subview.get()); button && button->tag() == tag) return *button;
    // The failure is recorded, and the back button is returned so that the caller still gets a
    // live button to use as a reference.
    ADD_FAILURE() << "row " << row << " has no button tagged " << tag;
    return *menu.backButton();
  }
  // Tags are the row plus a base, so each row's read and play buttons differ: row 2's read button
  // is tagged kReadTagBase + 2 and its play button kPlayTagBase + 2.
  ui::Button& readButton(TutorialsMenu& menu, int row) { return rowButton(menu, row, row + TutorialsMenu::kReadTagBase); }
  ui::Button& playButton(TutorialsMenu& menu, int row) { return rowButton(menu, row, row + TutorialsMenu::kPlayTagBase); }

  // Whether the row is marked: selected, with a selection style that shows it.
  static bool shownSelected(TutorialsMenu& menu, int row) {
    ui::TableViewCell* cell = menu.tutorialTable()->cellForRow({0, row});
    // Being selected is not enough to count as marked. A selected cell whose style is not Default
    // does not count either.
    return cell && cell->isSelected() && cell->selectionStyle() == ui::TableViewCellSelectionStyle::Default;
  }
};

// Rows 3 to 7 repeat the titles of rows 0 to 4 in turn, so there are eight rows built from three
// tutorials.
TEST_F(TutorialsMenuTest, EightRowsRepeatTheThreeTutorials) {
  usePhone();
  TutorialsMenu& menu = pushMenu();
  ASSERT_EQ(menu.numberOfRows(*menu.tutorialTable(), 0), 8);
  const std::vector<std::string> top{"Tutorial1", "Tutorial2", "Tutorial3", "Tutorial1",
                                     "Tutorial2", "Tutorial3", "Tutorial1", "Tutorial2"};
  EXPECT_EQ(menu.topTexts(), top);
  EXPECT_EQ(menu.bottomTexts()[1], "Removing unwantend content");
  EXPECT_EQ(menu.bottomTexts()[5], "Working with local adjustments");
  EXPECT_EQ(menu.bottomTexts()[6], "Retouching Basics");
  ui::TableViewCell* row0 = menu.tutorialTable()->cellForRow({0, 0});
  ASSERT_TRUE(row0);
  EXPECT_TRUE(showsText(*row0, "Tutorial1"));
  EXPECT_TRUE(showsText(*row0, "Retouching Basics"));
}

// One device setup: bar is both the back button's height and the table's top edge, and rowHeight
// is the height of row 4.
struct TutorialsMenuSizeCase {
  const char* name;
  UserInterfaceIdiom idiom;
  ui::Size window;
  double scale;
  double bar;
  double rowHeight;
};

// Makes gtest print the case by its name rather than as raw bytes.
void PrintTo(const TutorialsMenuSizeCase& size, std::ostream* out) { *out << size.name; }

class TutorialsMenuSizesTest : public TutorialsMenuTest, public ::testing::WithParamInterface<TutorialsMenuSizeCase> {};

// Only the scale-3 phone gets a 34-point bar. Only the landscape phone gets 60-point rows.
TEST_P(TutorialsMenuSizesTest, BarAndRowHeightsFollowTheDevice) {
  const TutorialsMenuSizeCase& size = GetParam();
  useDevice(size.idiom, size.window, size.scale);
  TutorialsMenu& menu = pushMenu();
  EXPECT_EQ(menu.backButton()->frame().size.height, size.bar);
  // The table starts right where the bar ends.
  EXPECT_EQ(menu.tutorialTable()->frame().minY(), size.bar);
  EXPECT_EQ(menu.tutorialTable()->rectForRow({0, 4}).size.height, size.rowHeight);
}

// The rows are as high as "element1" (100 points), a phone's landscape rows 0.6 of it.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TutorialsMenuSizesTest,
    ::testing::Values(TutorialsMenuSizeCase{"PhonePortrait", UserInterfaceIdiom::Phone, {320, 568}, 2, 44, 100},
                      TutorialsMenuSizeCase{"PhoneAtScale3", UserInterfaceIdiom::Phone, {414, 736}, 3, 34, 100},
                      TutorialsMenuSizeCase{"PhoneLandscape", UserInterfaceIdiom::Phone, {568, 320}, 2, 44, 60},
                      TutorialsMenuSizeCase{"TabletLandscape", UserInterfaceIdiom::Pad, {1024, 768}, 3, 44, 100}),
    [](const ::testing::TestParamInfo<TutorialsMenuSizeCase>& info) { return std::string(info.param.name); });

// The phone is in landscape, so each tutorial that opens must be the phone screen laid out in
// landscape. Only the first kActingRows rows act.
TEST_F(TutorialsMenuTest, ReadButtonsOfTheFirstThreeRowsPushTheirTutorialLaidOutForTheMenusOrientation) {
  usePhoneLandscape();
  TutorialsMenu& menu = pushMenu();
  const char* titles[] = {"Tutorial 1", "Tutorial 2", "Tutorial 3"};
  for (int row = 0; row < TutorialsMenu::kActingRows; ++row) {
    SCOPED_TRACE(row);
    tap(readButton(menu, row));
    // The stack holds three controllers: the one below the menu, the menu, and the pushed
    // tutorial.
    ASSERT_EQ(navigation().viewControllers().size(), 3u);
    auto* tutorial = dynamic_cast<TutorialsViewController*>(navigation().topViewController());
    ASSERT_TRUE(tutorial) << "the phone's screen on a phone";
    EXPECT_FALSE(tutorial->isPortrait());
    EXPECT_TRUE(showsText(*tutorial->titleLandscapeView(), titles[row]));
    // The row stays marked while its tutorial covers the menu.
    EXPECT_TRUE(shownSelected(menu, row));

    // Back on the menu no row shows marked.
    tap(*tutorial->backButton());
    ASSERT_EQ(navigation().topViewController(), &menu);
    // Back clears the mark from every acting row, not only the one just read.
    for (int acting = 0; acting < TutorialsMenu::kActingRows; ++acting) EXPECT_FALSE(shownSelected(menu, acting));
  }
  // The repeated rows' buttons do nothing.
  for (int row = TutorialsMenu::kActingRows; row < 8; ++row) {
    tap(readButton(menu, row));
    tap(playButton(menu, row));
  }
  EXPECT_EQ(navigation().topViewController(), &menu);
}

TEST_F(TutorialsMenuTest, ATabletReadsInTheTabletScreen) {
  useTablet();
  TutorialsMenu& menu = pushMenu();
  tap(readButton(menu, 2));
  auto* tutorial = dynamic_cast<TutorialsViewControllerIPad*>(navigation().topViewController());
  ASSERT_TRUE(tutorial);
  EXPECT_TRUE(tutorial->isPortrait());
  EXPECT_TRUE(showsText(*tutorial->tutorialsTableView(), "Brush Basics"));
}

// Turning to landscape while row 0 is scrolled away leaves widthTopLabel at 0. Rows built then
// place their separator at 54 alone; once row 0 is laid out, they place it at widthTopLabel + 54.
TEST_F(TutorialsMenuTest, LandscapeRowsBuiltBeforeRowZeroPutTheSecondSeparatorAt54) {
  usePhone();
  TutorialsMenu& menu = pushMenu();
  // Row 0 out of view when the menu turns: the rows shown are laid out before it is measured.
  menu.tutorialTable()->setContentOffset({0, 400});
  advance(0.1);
  menu.willRotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight, 0);
  EXPECT_EQ(menu.widthTopLabel(), 0);
  // Returns the smallest x among the cell's separator images, or −1 when the row has no cell, so a
  // missing row fails the comparison instead of crashing.
  auto secondSeparatorX = [&](int row) {
    ui::TableViewCell* cell = menu.tutorialTable()->cellForRow({0, row});
    double leftmost = -1;
    if (!cell) return leftmost;
    for (const auto& subview : cell->contentView().subviews())
      if (auto* image = dynamic_cast<ui::ImageView*>(subview.get());
          image && image->image() == ui::Image::imageNamed(TutorialsMenu::kSeparatorPicture) &&
          (leftmost < 0 || image->frame().minX() < leftmost))
        leftmost = image->frame().minX();
    return leftmost;
  };
  // Checks the premise of the test: row 0 really has no cell while the other rows are built.
  ASSERT_FALSE(menu.tutorialTable()->cellForRow({0, 0}));
  EXPECT_EQ(secondSeparatorX(7), 54);

  // Once row 0 is laid out in landscape its small label's width places every row's separator.
  menu.tutorialTable()->scrollToRow({0, 0}, ui::TableViewScrollPosition::Top, false);
  // The second rotation happens with row 0 in view. The advance lets it lay out and measure its
  // small label.
  menu.willRotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight, 0);
  advance(0.1);
  EXPECT_GT(menu.widthTopLabel(), 0);
  EXPECT_EQ(secondSeparatorX(1), menu.widthTopLabel() + 54);
}

// Back pops the menu and has the start screen beneath lay itself out for the present orientation,
// which also stops its pending first-time animation.
class TutorialsMenuOverStartScreenTest : public TutorialsMenuTest {
 protected:
  // When a start screen was presented, its manager's load is waited for before the base fixture
  // tears down.
  void TearDown() override {
    if (m_start) {
      EXPECT_TRUE(m_manager.waitForLoad());
    }
    TutorialsMenuTest::TearDown();
  }

  // The record of a played animation is cleared first, so this start screen begins with its
  // first-time animation due. The Back test then sees that animation stopped.
  FirstScreenViewController& presentStartScreen() {
    FirstScreenViewControllerTestApi::forgetPlayedAnimation();
    auto start = std::make_unique<FirstScreenViewController>(m_manager, m_help, m_defaults);
    // Raw pointers are kept before ownership moves into the stack and then to the presenter.
    m_start = start.get();
    auto stack = std::make_unique<ui::NavigationController>(std::move(start));
    stack->setNavigationBarHidden(true);
    m_navigation = stack.get();
    presenter().presentViewController(std::move(stack), false);
    return *m_start;
  }

  ui::NavigationController* m_navigation = nullptr;

 private:
  // Declaration order matters here. Members are built in this order, and m_defaults is built from
  // a file inside m_folder, so the folder must come first.
  testsupport::TemporaryFolder m_folder;
  platform::UserDefaults m_defaults{m_folder.file("defaults")};
  RecordingFirstScreenManager m_manager;
  RecordingHelpScreens m_help;
  FirstScreenViewController* m_start = nullptr;
};

// The menu is pushed straight onto the start screen's own stack. The one-second advance lets the
// pop finish before the stack is counted.
TEST_F(TutorialsMenuOverStartScreenTest, BackPopsAndTheStartScreenHearsTheOrientation) {
  useTablet();
  FirstScreenViewController& start = presentStartScreen();
  FirstScreenViewControllerTestApi api(start);
  auto menu = std::make_unique<TutorialsMenu>();
  TutorialsMenu* shown = menu.get();
  m_navigation->pushViewController(std::move(menu), false);
  // The animation must not count as disrupted before Back, or the last check would prove nothing.
  ASSERT_FALSE(api.animationDisrupted());
  shown->onActionBack();
  advance(1);
  EXPECT_EQ(m_navigation->viewControllers().size(), 1u);
  EXPECT_FALSE(api.animationDue());
  EXPECT_TRUE(api.animationDisrupted());
}

// The play buttons hand the other photo editor's store page to the desktop through the program's
// portal client, on a session bus of the test's own.
class TutorialsMenuStorePageTest : public TutorialsMenuTest {
 protected:
  void SetUp() override {
    if (!testsupport::InstalledPortalStandIn::available()) GTEST_SKIP() << testsupport::InstalledPortalStandIn::reason();
    TutorialsMenuTest::SetUp();
    ASSERT_TRUE(m_desktop.start()) << "the session bus or the stand-in portal did not start";
  }

  // The stand-in's calls once count of them have arrived (or ten seconds).
  std::vector<std::string> portalCalls(size_t count) { return m_desktop.calls(count); }

 private:
  testsupport::InstalledPortalStandIn m_desktop;
};

// Play on row 2 and on row 0 both mark row 1 and leave the tapped row unmarked. Each tap must
// reach the portal as a call carrying the store address in single quotes.
TEST_F(TutorialsMenuStorePageTest, EveryPlayButtonMarksRowOneAndOpensTheStorePage) {
  usePhone();
  TutorialsMenu& menu = pushMenu();
  const std::string store = platform::appAddress(platform::AppAddress::OtherProductStorePage);
  ASSERT_FALSE(store.empty());
  for (int row : {2, 0}) {
    tap(playButton(menu, row));
    EXPECT_TRUE(shownSelected(menu, 1)) << "row " << row << "'s play marks row 1";
    EXPECT_FALSE(shownSelected(menu, row));
  }
  // Waits until both calls have arrived. The menu must still be on top, because opening the store
  // page pushes nothing.
  const std::vector<std::string> calls = portalCalls(2);
  ASSERT_EQ(calls.size(), 2u);
  for (const std::string& call : calls) EXPECT_NE(call.find("'" + store + "'"), std::string::npos) << call;
  EXPECT_EQ(navigation().topViewController(), &menu);
}

}  // namespace
