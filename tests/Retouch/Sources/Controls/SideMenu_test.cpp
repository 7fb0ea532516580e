// The side-panel base: its announcements, its dimming cover under the top toolbar, the tap that
// closes it, panels, covers and observers that outlive each other, a picture of the cover in a
// window; the top-bar tab rows.
#include "Retouch/Sources/Controls/SideMenuView.h"
#include "Retouch/Sources/Controls/TopBarToolPanel.h"

#include "tests/support/DefaultRootMenu.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "tests/Retouch/Sources/Controls/SideMenuViewTestApi.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A delegate whose startRetouching does nothing, so a root menu can be built without starting any
// editing.
class SideMenuNoRetouching : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
};

// Records as the stand-in root menu does, with a top toolbar that sits in the parent view.
class SideMenuRootMenu : public DefaultRootMenu {
 public:
  SideMenuRootMenu(ui::View& parent, ui::View& toolbar, RetouchViewControllerDelegate& delegate)
      : DefaultRootMenu(delegate), m_toolbar(&toolbar) {
    initRootMenuWithView(parent, delegate);
  }
  ui::View* getToolbarView() override { return m_toolbar; }

  // The calls after initialisation.
  std::vector<std::string> panelCalls() const {
    // Drops the first recorded call, the one from initialisation, so tests see only what panels
    // asked for. It expects at least that one call to have been recorded.
    std::vector<std::string> all = calls();
    return {all.begin() + 1, all.end()};
  }

 private:
  ui::View* m_toolbar;
};

// The editing screen's parent view: the picture, the top toolbar over it, the bottom strip.
class SideMenuViewTest : public ::testing::Test {
 protected:
  // The panel name is also the notification name the fixture listens for.
  static constexpr const char* KName = "HistoryViewiPad";

  // Installs this fixture's root menu globally. It records, in order, the boolean under
  // KShowSideMenuKey of every notification posted under KName.
  SideMenuViewTest() {
    RootMenu::setRootMenu(&rootMenu);
    platform::NotificationCenter::defaultCenter().addObserver(this, KName, [this](const platform::Notification& posted) {
      announcements.push_back(posted.userInfo[SideMenuView::KShowSideMenuKey].boolValue());
    });
  }
  // Undoes both steps, so later tests neither reach this fixture's observer nor its destroyed root
  // menu.
  ~SideMenuViewTest() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    RootMenu::setRootMenu(nullptr);
  }

  static ui::View* coverOf(const SideMenuView& panel) { return SideMenuViewTestApi(panel).cover(); }
  // Returns the subview count for a view that is not a child of parent, so a missing view never
  // matches a real index.
  size_t indexInParent(const ui::View* view) const {
    for (size_t i = 0; i < parent.subviews().size(); ++i)
      if (parent.subviews()[i].get() == view) return i;
    return parent.subviews().size();
  }
  // Down and up 0.05 s apart, then 0.05 s more, so work the run loop defers past the lift has run
  // before the checks.
  void tap(ui::Point at) {
    dispatcher.touchBegan(0, at, runLoop.clock.now());
    runLoop.advance(0.05);
    dispatcher.touchEnded(0, at, runLoop.clock.now());
    runLoop.advance(0.05);
  }

  // Members are built in declaration order: parent before the toolbar initialiser that adds to it,
  // and toolbar and delegate before rootMenu, which takes both.
  testsupport::VirtualMainRunLoop runLoop{1.0};
  ui::View parent{ui::Rect(0, 0, 1024, 768)};
  // Adds the picture at index 0, the 44-high toolbar at index 1 and the bottom strip from y 721 at
  // index 2, and returns the toolbar.
  ui::View* toolbar = [this] {
    parent.addSubview(std::make_unique<ui::View>(parent.bounds()));
    ui::View* bar = parent.addSubview(std::make_unique<ui::View>(ui::Rect(0, 0, 1024, 44)));
    parent.addSubview(std::make_unique<ui::View>(ui::Rect(0, 721, 1024, 47)));
    return bar;
  }();
  ui::TouchDispatcher dispatcher{parent};
  SideMenuNoRetouching delegate;
  SideMenuRootMenu rootMenu{parent, *toolbar, delegate};
  std::vector<bool> announcements;
};

TEST_F(SideMenuViewTest, ShowingPutsOneCoverJustBelowTheToolbarAndEachShowAndHideIsAnnounced) {
  // The panel is 250 wide from x 774, at the right edge of the 1024-wide parent, just under the
  // 44-high toolbar.
  SideMenuView panel({774, 44, 250, 724}, KName);
  panel.hideSideMenu();  // never shown: still announced
  EXPECT_EQ(announcements, std::vector<bool>{false});

  panel.showSideMenu();
  EXPECT_TRUE(panel.isVisible());
  ui::View* cover = coverOf(panel);
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->superview(), &parent);
  // The cover takes the toolbar's old index and pushes the toolbar up by one. It therefore lies
  // over the picture and the strip but under the toolbar.
  EXPECT_EQ(indexInParent(cover) + 1, indexInParent(toolbar)) << "directly below the toolbar";
  EXPECT_EQ(cover->frame(), parent.frame());
  EXPECT_EQ(cover->backgroundColor(), ui::Color::black().withAlpha(SideMenuView::KCoverAlpha));
  // Flexible width and height keep the cover over the whole parent if the parent resizes.
  EXPECT_EQ(cover->autoresizingMask(), unsigned(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight));

  // Showing the cover again (a panel replacing another) leaves one cover, in the same place.
  const size_t subviewsShown = parent.subviews().size();
  panel.showBgView();
  EXPECT_EQ(parent.subviews().size(), subviewsShown);
  EXPECT_EQ(indexInParent(coverOf(panel)) + 1, indexInParent(toolbar));

  panel.hideSideMenu();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(coverOf(panel), nullptr);
  // Hiding takes the cover out of parent, so the count drops by exactly one.
  EXPECT_EQ(parent.subviews().size(), subviewsShown - 1);
  EXPECT_EQ(announcements, (std::vector<bool>{false, true, false}));
  // The forwarded calls mirror the announcements: 1 for shown, 0 for hidden, in the same order.
  EXPECT_EQ(rootMenu.panelCalls(), (std::vector<std::string>{"onSideMenuNotificationCame:0", "onSideMenuNotificationCame:1",
                                                             "onSideMenuNotificationCame:0"}))
      << "the panel hands what it hears to the root menu";
}

TEST_F(SideMenuViewTest, ATapOnTheCoverAnnouncesTheCloseThenTellsTheRootMenuThePanelsToolbarTag) {
  SideMenuView panel({774, 44, 250, 724}, KName);
  // This panel type comes back as the tag of onTopToolbarBtnsPressediPad whenever the panel is
  // closed by a tap or by hideManuallySideMenu.
  panel.setPanelType(4002);
  panel.showSideMenu();

  tap({512, 20});  // on the toolbar, which the cover leaves alone
  EXPECT_TRUE(panel.isVisible());

  // A tap below the toolbar lands on the cover. The panel hides, posts false, and only then
  // reports its panel type.
  tap({300, 400});
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(coverOf(panel), nullptr);
  EXPECT_EQ(announcements, (std::vector<bool>{true, false}));
  EXPECT_EQ(rootMenu.panelCalls(), (std::vector<std::string>{"onSideMenuNotificationCame:1", "onSideMenuNotificationCame:0",
                                                             "onTopToolbarBtnsPressediPad:4002"}));

  panel.showSideMenu();
  // A manual hide ends the same way as a tap, with the panel type as the last call.
  panel.hideManuallySideMenu();
  EXPECT_EQ(rootMenu.panelCalls().back(), "onTopToolbarBtnsPressediPad:4002");
  EXPECT_FALSE(panel.isVisible());

  // A finger that came down on a cover replaced before it lifted closes nothing.
  panel.showSideMenu();
  dispatcher.touchBegan(0, {300, 400}, runLoop.clock.now());
  // Calling showBgView between press and lift must not turn the lift into a close: the panel stays
  // shown with a cover.
  panel.showBgView();
  dispatcher.touchEnded(0, {300, 400}, runLoop.clock.now());
  runLoop.advance(0.05);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_TRUE(coverOf(panel));
}

TEST_F(SideMenuViewTest, AnUnnamedPanelShowsAndHidesItsCoverWithoutAnnouncing) {
  // Built from a main-view frame and a background frame: the panel takes the background frame, and
  // its main view takes the first.
  SideMenuView panel({0, 0, 250, 700}, ui::Rect(774, 44, 250, 724));
  EXPECT_EQ(panel.frame(), ui::Rect(774, 44, 250, 724)) << "the panel covers the background frame";
  ASSERT_TRUE(panel.mainView());
  EXPECT_EQ(panel.mainView()->frame(), ui::Rect(0, 0, 250, 700));

  panel.showSideMenu();
  EXPECT_TRUE(panel.isVisible());
  EXPECT_TRUE(coverOf(panel));
  tap({300, 400});
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(coverOf(panel), nullptr);
  EXPECT_TRUE(announcements.empty());
  // Without a name the panel posts nothing, and its close reports panel type 0.
  EXPECT_EQ(rootMenu.panelCalls(), std::vector<std::string>{"onTopToolbarBtnsPressediPad:0"});

  // Nor does a panel given an empty name hear every other notification as its own.
  SideMenuView emptyName({774, 44, 250, 724}, std::string());
  emptyName.showSideMenu();
  EXPECT_TRUE(announcements.empty());
  // A post under KName with no user info must not reach this unnamed panel's forwarding, so only
  // the earlier tap's call remains.
  platform::NotificationCenter::defaultCenter().post(KName, nullptr, {});
  EXPECT_EQ(rootMenu.panelCalls().size(), 1u) << "another panel's announcement is not passed on";
}

TEST_F(SideMenuViewTest, APanelDestroyedWhileShownTakesItsCoverAndItsObserverWithIt) {
  const size_t subviewsBefore = parent.subviews().size();
  auto panel = std::make_unique<SideMenuView>(ui::Rect(774, 44, 250, 724), KName);
  panel->showSideMenu();
  // A finger comes down on the cover, and the panel goes before the finger lifts in the same
  // pass, while the cover it left is still alive.
  dispatcher.touchBegan(0, {300, 400}, runLoop.clock.now());
  // Destroying the panel mid-touch removes its cover from parent at once.
  panel.reset();
  EXPECT_EQ(parent.subviews().size(), subviewsBefore);
  dispatcher.touchEnded(0, {300, 400}, runLoop.clock.now());
  runLoop.advance(0.05);

  // The only forwarded call is the show, which shows that the destroyed panel's observer is gone.
  platform::NotificationCenter::defaultCenter().post(KName, nullptr, {});
  EXPECT_EQ(rootMenu.panelCalls(), std::vector<std::string>{"onSideMenuNotificationCame:1"})
      << "neither the tap nor a later announcement reaches the panel that went";
}

TEST_F(SideMenuViewTest, UnderTheStandInRootMenuWhoseToolbarIsNotOnScreenTheCoverTopsTheParentView) {
  DefaultRootMenu standIn(delegate);
  standIn.initRootMenuWithView(parent, delegate);
  RootMenu::setRootMenu(&standIn);
  SideMenuView panel({774, 44, 250, 724}, KName);
  panel.showBgView();
  EXPECT_EQ(coverOf(panel), parent.subviews().back().get());
  panel.hideBgView();
  // Puts the fixture's menu back before the fixture's destructor clears it.
  RootMenu::setRootMenu(&rootMenu);
}

TEST_F(SideMenuViewTest, APanelOutlivingTheParentViewThatHeldItsCover) {
  auto screen = std::make_unique<ui::View>(ui::Rect(0, 0, 1024, 768));
  ui::View* screenToolbar = screen->addSubview(std::make_unique<ui::View>(ui::Rect(0, 0, 1024, 44)));
  SideMenuRootMenu screenMenu(*screen, *screenToolbar, delegate);
  RootMenu::setRootMenu(&screenMenu);
  SideMenuView panel({774, 44, 250, 724}, KName);
  panel.showSideMenu();
  // The screen, and the cover inside it, are freed while the panel is still shown. The hide that
  // follows must cope with both being gone.
  screen.reset();
  panel.hideSideMenu();
  EXPECT_FALSE(panel.isVisible());
  RootMenu::setRootMenu(&rootMenu);
}

class SideMenuPixels : public uitest::ApplicationTest {
 protected:
  // Clears the global root menu so it does not go on pointing at a test's local menu.
  ~SideMenuPixels() override { RootMenu::setRootMenu(nullptr); }
};

TEST_F(SideMenuPixels, TheCoverDimsThePictureAndTheBottomStripButNotTheToolbarOrThePanel) {
  // The views are added in drawing order, so the toolbar and then the panel end up on top of the
  // picture and the strip.
  ui::Window& window = openWindow({512, 384});
  ui::View& screen = window.rootView();
  const auto add = [&](const ui::Rect& frame, const ui::Color& colour) {
    auto view = std::make_unique<ui::View>(frame);
    view->setBackgroundColor(colour);
    return screen.addSubview(std::move(view));
  };
  // The picture in two colours, the bottom strip, the top toolbar, then the panel the root menu slid in.
  add({0, 0, 256, 384}, ui::Color::rgb(240, 200, 60));
  add({256, 0, 256, 384}, ui::Color::rgb(60, 170, 220));
  add({0, 337, 512, 47}, ui::Color::rgb(90, 90, 90));
  ui::View* toolbar = add({0, 0, 512, 44}, ui::Color::rgb(200, 200, 200));
  SideMenuNoRetouching delegate;
  SideMenuRootMenu rootMenu(screen, *toolbar, delegate);
  RootMenu::setRootMenu(&rootMenu);
  auto panel = std::make_unique<SideMenuView>(ui::Rect(312, 44, 200, 340), "HistoryViewiPad");
  panel->setBackgroundColor(ui::Color::rgb(40, 40, 48));
  auto* shown = static_cast<SideMenuView*>(screen.addSubview(std::move(panel)));
  // Showing puts the cover just below the toolbar: above the picture and the strip, under the
  // toolbar and the panel.
  shown->showSideMenu();

  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  ASSERT_TRUE(frame);
  frame->writePNG(outputPath("side_menu_cover.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "side_menu_cover"));

  // Pixels are read at point coordinates times the window scale.
  const double scale = window.scale();
  const auto at = [&](double x, double y) { return frame->pixel(int(x * scale), int(y * scale)); };
  // The test expects 80% of each dimmed red value to remain, within 3, as black at an alpha of 0.2
  // over that colour would leave.
  EXPECT_NEAR(at(100, 200)[0], 240 * 0.8, 3) << "the picture is dimmed";
  EXPECT_NEAR(at(100, 360)[0], 90 * 0.8, 3) << "the bottom strip is dimmed";
  EXPECT_NEAR(at(100, 20)[0], 200, 3) << "the toolbar is not";
  EXPECT_NEAR(at(400, 200)[0], 40, 3) << "the panel is not";
}

// Both rows are built 7 high and come out 50 high. Each of the four buttons takes a quarter of the
// 300 width, so button i starts at 75 times i.
TEST(TopBarTabPanels, FourEqualButtonsAcrossTheWidthWithTheirTitlesAndTags) {
  struct Row {
    std::unique_ptr<ui::View> panel;
    std::vector<std::pair<std::string, int>> tabs;
  };
  Row rows[] = {
      {std::make_unique<TopBarToolPanel>(ui::Rect(10, 20, 300, 7)), {{"Original", 0}, {"Undo", 1}, {"Redo", 2}, {"Help", 3}}},
      {std::make_unique<TopBarMainToolPanel>(ui::Rect(10, 20, 300, 7)), {{"<", 0}, {"Original", 1}, {"Info", 3}, {"Export", 2}}},
  };
  // In the main row the tags do not follow the position: Info carries 3 and Export carries 2.
  for (const Row& row : rows) {
    EXPECT_EQ(row.panel->frame(), ui::Rect(10, 20, 300, 50)) << "the row's own height";
    EXPECT_EQ(row.panel->backgroundColor(), ui::Color::clear());
    ASSERT_EQ(row.panel->subviews().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      auto& button = static_cast<ui::Button&>(*row.panel->subviews()[i]);
      EXPECT_EQ(button.frame(), ui::Rect(75.0 * i, 0, 75, 50)) << row.tabs[i].first;
      EXPECT_EQ(button.titleForState(ui::kControlStateNormal), row.tabs[i].first);
      EXPECT_EQ(button.tag(), row.tabs[i].second) << row.tabs[i].first;
      EXPECT_EQ(button.titleColorForState(ui::kControlStateNormal), ui::Color::white());
      // This check shows only that the highlighted title colour differs from white, not what it
      // is.
      EXPECT_NE(button.titleColorForState(ui::kControlStateHighlighted), ui::Color::white());
    }
  }

  // Sets a phone profile of 414 by 736 at scale 3 until the end of the scope. Under it, each row
  // takes its own constant height whatever height it is given.
  SysInfoTestApi::ScopedProfile fiveAndAHalfInch(
      SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 414, 736, 3));
  EXPECT_EQ(TopBarToolPanel({0, 0, 414, 50}).frame().size.height, TopBarToolPanel::KHeight5_5Inch);
  EXPECT_EQ(TopBarMainToolPanel({0, 0, 414, 50}).frame().size.height, TopBarMainToolPanel::KHeight);
}

}  // namespace
