// The bottom strip on the virtual clock: the slides between the tools menu and a work view, their
// delays and counted animations, the notification after a slide, and the choices it forwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "tests/support/DefaultRootMenu.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/BottomContainer/MainMenuScrollView.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

// Lets a test see the container as it is while its initialiser runs, before the menu exists.
class BottomContainerViewTestApi {
 public:
  // Drops the main menu, so a test can see what getMainMenuBtnsTotalWidth returns when no menu
  // exists.
  static void dropMainMenu(BottomContainerView& container) { container.m_mainMenu.reset(); }
};

namespace {

using platform::UserInterfaceIdiom;

class BottomContainerEditingScreen : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
};

// A work view of another kind, for the tablet's change of work view.
class BottomContainerOtherWorkView : public ui::View {
 public:
  using ui::View::View;
};

// Where a layer shows a property at a time: its opacity, or its frame's top edge.
double bottomContainerShown(const ui::Layer& layer, bool opacity, double time) {
  // A layer's position is its centre, so the frame's top edge is position.y - height / 2. For
  // example, a 47-high layer centred at 70.5 has its top at 47.
  const ui::Layer::Presentation shown = layer.presentation(time);
  return opacity ? shown.opacity : shown.position.y - shown.boundsSize.height / 2;
}

struct BottomContainerAnimationCase {
  const char* what;
  ui::View* view;
  bool opacity;
  double delay;
  double from;
};

// The property shows its starting value until the delay is over and moves right after.
void expectBottomContainerAnimationStarts(const BottomContainerAnimationCase& c, double start) {
  SCOPED_TRACE(c.what);
  EXPECT_NEAR(bottomContainerShown(c.view->layer(), c.opacity, start + c.delay - 0.005), c.from, 1e-9);
  EXPECT_GT(std::abs(bottomContainerShown(c.view->layer(), c.opacity, start + c.delay + 0.05) - c.from), 1e-3);
}

class BottomContainerTest : public ::testing::Test {
 protected:
  BottomContainerTest() {
    RootMenu::setRootMenu(&rootMenu);
    // The container is 47 high on the 568-point screen, so its top is at 568 - 47 = 521.
    container = static_cast<BottomContainerView*>(
        screen.addSubview(std::make_unique<BottomContainerView>(ui::Rect{0, 521, 320, 47})));
    // Every slide-end notification is checked to come from this container, and its time on the
    // virtual clock is recorded.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, BottomContainerView::KMainMenuBtnPressedNotification, [this](const platform::Notification& notification) {
          EXPECT_EQ(notification.object, container);
          notified.push_back(runLoop.clock.now());
        });
  }
  // The observer is removed and the build variant set back to Application, so neither the lambda
  // capturing this nor an Extension variant outlives the test.
  ~BottomContainerTest() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    RootMenu::setRootMenu(nullptr);
    setBuildVariant(BuildVariant::Application);
  }

  ui::View* showWorkView(double height = 47) {
    return container->setWorkView(std::make_unique<ui::View>(ui::Rect{0, 0, 320, height}));
  }
  // Collects the tool buttons in subview order. at() throws when the index is out of range rather
  // than reading past the end.
  CustomTitleIconButton& toolButton(size_t index) {
    std::vector<CustomTitleIconButton*> buttons;
    for (const auto& subview : container->getMainMenu()->scrollView()->subviews()) {
      if (auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get())) buttons.push_back(button);
    }
    return *buttons.at(index);
  }

  testsupport::VirtualMainRunLoop runLoop{5.0};
  testsupport::ScopedEnvironment english{"LANGUAGE", "en"};
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 320, 568, 2)};
  BottomContainerEditingScreen editingScreen;
  DefaultRootMenu rootMenu{editingScreen};
  ui::View screen{{0, 0, 320, 568}};
  BottomContainerView* container;
  std::vector<double> notified;
};

TEST_F(BottomContainerTest, StartsAtTheFirstLevelWithTheToolsMenuFillingIt) {
  EXPECT_EQ(container->getCurrentLevel(), 1);
  // Each level is 47 points, so three levels are 141.
  EXPECT_EQ(container->getHeightForLevel(3), 141);
  EXPECT_EQ(container->getToolsView()->superview(), container);
  EXPECT_EQ(container->getToolsView()->frame(), ui::Rect(0, 0, 320, 47));
  EXPECT_EQ(container->getToolsView()->backgroundColor(), ui::Color::rgb(35, 40, 53));
  EXPECT_EQ(container->backgroundColor(), ui::Color::rgb(35, 38, 44));
  EXPECT_TRUE(container->clipsToBounds());
  EXPECT_EQ(container->getWorkView(), nullptr);
}

TEST_F(BottomContainerTest, AWorkViewSlidesInWithFourCountedAnimationsAndTheMenusAreToldWhenItIsInPlace) {
  const int counterBefore = g_ui_animation_counter;
  const double start = runLoop.clock.now();
  ui::View* menu = container->getToolsView();
  ui::View* work = showWorkView(60);

  EXPECT_EQ(work->superview(), container);
  EXPECT_EQ(container->getCurrentLevel(), 2);
  // Level two is 2 × 47 = 94 points, whatever the height of the 60-point work view.
  EXPECT_EQ(container->getCurrentHeight(), 94);
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 4);
  // The four moves begin 0.02 seconds apart: the menu fades at 0.25, the menu moves up at 0.27,
  // the work view rises at 0.29 and fades in at 0.31.
  const BottomContainerAnimationCase cases[] = {
      {"menu fades", menu, true, 0.25, 1},
      {"menu moves up", menu, false, 0.27, 0},
      {"work view fades in", work, true, 0.31, 0},
      {"work view rises", work, false, 0.29, 47},
  };
  for (const auto& c : cases) expectBottomContainerAnimationStarts(c, start);

  // At 0.66 seconds nothing has been posted yet. The single notification comes at about 0.67
  // (within 0.03), once the rising work view is in place.
  runLoop.advanceByFrames(0.66);
  EXPECT_TRUE(notified.empty());
  EXPECT_GT(g_ui_animation_counter, counterBefore) << "the work view is still rising";
  runLoop.advanceByFrames(0.1);
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_NEAR(notified[0] - start, 0.67, 0.03);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  // The menu finishes above the container at y -47, outside the bounds, which the container clips.
  EXPECT_EQ(menu->frame(), ui::Rect(0, -47, 320, 47));
  EXPECT_EQ(menu->alpha(), 0);
  EXPECT_EQ(work->frame(), ui::Rect(0, 0, 320, 60));
  EXPECT_EQ(work->alpha(), 1);
}

TEST_F(BottomContainerTest, TheExtensionSlidesLaterAndTellsNobody) {
  // In the Extension variant each delay is 0.05 seconds later than in the application, and no
  // notification is posted.
  setBuildVariant(BuildVariant::Extension);
  const int counterBefore = g_ui_animation_counter;
  const double start = runLoop.clock.now();
  ui::View* menu = container->getToolsView();
  ui::View* work = showWorkView();
  const BottomContainerAnimationCase cases[] = {
      {"menu fades", menu, true, 0.3, 1},
      {"menu moves up", menu, false, 0.32, 0},
      {"work view fades in", work, true, 0.36, 0},
      {"work view rises", work, false, 0.34, 47},
  };
  for (const auto& c : cases) expectBottomContainerAnimationStarts(c, start);
  runLoop.advanceByFrames(1.5);
  EXPECT_TRUE(notified.empty());
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  EXPECT_EQ(work->frame().origin.y, 0);
}

TEST_F(BottomContainerTest, ANewWorkViewReplacesTheOldOneWhichGoes) {
  ui::View* first = showWorkView();
  // The weak lifetime shows whether the first work view was destroyed without keeping it alive.
  const std::weak_ptr<const void> firstAlive = first->lifetime();
  runLoop.advanceByFrames(1);
  ui::View* second = showWorkView();
  EXPECT_TRUE(firstAlive.expired());
  EXPECT_EQ(container->getWorkView(), second);
  runLoop.advanceByFrames(1);
  // Each of the two slides posts its own notification.
  EXPECT_EQ(notified.size(), 2u);
}

TEST_F(BottomContainerTest, AContainerGoneDuringTheSlidePostsNothingAndTheCounterComesBack) {
  const int counterBefore = g_ui_animation_counter;
  showWorkView();
  runLoop.advanceByFrames(0.3);
  // The container is the screen's last subview. Removing it mid-slide must not post anything, and
  // it must still bring the counter back down.
  screen.subviews().back()->removeFromSuperview();  // the container is destroyed mid-slide
  runLoop.advanceByFrames(1);
  EXPECT_TRUE(notified.empty());
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

TEST_F(BottomContainerTest, ShowPreviousMenuBringsTheMenuBackAndHidesTheWorkViewBelow) {
  // A touch down makes the tool button active. showPreviousMenu must set it back to normal.
  toolButton(0).sendActionsForControlEvents(ui::kControlEventTouchDown);
  ui::View* work = showWorkView();
  runLoop.advanceByFrames(1);
  const int counterBefore = g_ui_animation_counter;
  const double start = runLoop.clock.now();
  ui::View* menu = container->getToolsView();

  container->showPreviousMenu();
  EXPECT_EQ(toolButton(0).getCurrentState(), CustomButton::kStateNormal);
  // Four properties move but only three animations are counted, so the counter is not one per
  // property.
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 3);
  const BottomContainerAnimationCase cases[] = {
      {"work view drops", work, false, 0.22, 0},
      {"menu returns", menu, false, 0.27, -47},
      {"work view fades", work, true, 0.27, 1},
      {"menu fades in", menu, true, 0.27, 0},
  };
  for (const auto& c : cases) expectBottomContainerAnimationStarts(c, start);
  runLoop.advanceByFrames(1);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  EXPECT_EQ(menu->frame(), ui::Rect(0, 0, 320, 47));
  EXPECT_EQ(menu->alpha(), 1);
  EXPECT_EQ(work->frame().origin.y, 47);
  EXPECT_EQ(work->alpha(), 0);
  // The work view is kept, hidden below at y 47 with alpha 0, and the level stays at 2.
  EXPECT_EQ(container->getWorkView(), work) << "the work view stays, hidden below";
  EXPECT_EQ(container->getCurrentLevel(), 2);
}

TEST_F(BottomContainerTest, TheExtensionReturnsLater) {
  setBuildVariant(BuildVariant::Extension);
  ui::View* work = showWorkView();
  runLoop.advanceByFrames(1);
  const double start = runLoop.clock.now();
  ui::View* menu = container->getToolsView();
  container->showPreviousMenu();
  // The Extension's returns start later: the drop at 0.3 and the menu at 0.35, compared with 0.22
  // and 0.27.
  const BottomContainerAnimationCase cases[] = {
      {"work view drops", work, false, 0.3, 0},
      {"menu returns", menu, false, 0.35, -47},
      {"menu fades in", menu, true, 0.35, 0},
  };
  for (const auto& c : cases) expectBottomContainerAnimationStarts(c, start);
}

TEST_F(BottomContainerTest, ShowPreviousMenuWithoutAWorkViewOnlyResetsAndFadesTheMenu) {
  toolButton(2).sendActionsForControlEvents(ui::kControlEventTouchDown);
  const int counterBefore = g_ui_animation_counter;
  container->showPreviousMenu();
  EXPECT_EQ(toolButton(2).getCurrentState(), CustomButton::kStateNormal);
  // With no work view there is nothing to drop, so only two animations run.
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 2) << "no work view to drop";
  runLoop.advanceByFrames(1);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  EXPECT_EQ(container->getToolsView()->frame(), ui::Rect(0, 0, 320, 47));
  EXPECT_EQ(container->getToolsView()->alpha(), 1);
  EXPECT_EQ(container->getWorkView(), nullptr);
}

TEST_F(BottomContainerTest, ShowPreviousMenuQuicklyPlacesEverythingAtOnce) {
  // Without a work view, the quick return only puts the menu back at the origin.
  container->showPreviousMenuQuickly();  // without a work view: the menu alone
  EXPECT_EQ(container->getToolsView()->frame(), ui::Rect(0, 0, 320, 47));

  toolButton(1).sendActionsForControlEvents(ui::kControlEventTouchDown);
  ui::View* work = showWorkView();
  runLoop.advanceByFrames(1);
  const int counterBefore = g_ui_animation_counter;
  container->showPreviousMenuQuickly();
  // The quick return places everything at once and starts no counted animation.
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  EXPECT_EQ(toolButton(1).getCurrentState(), CustomButton::kStateNormal);
  EXPECT_EQ(container->getToolsView()->frame(), ui::Rect(0, 0, 320, 47));
  EXPECT_EQ(container->getToolsView()->alpha(), 1);
  EXPECT_EQ(work->frame().origin.y, 47);
  EXPECT_EQ(work->alpha(), 0);
}

TEST_F(BottomContainerTest, AChoiceGoesToTheRootMenuWithItsFrameInTheWindow) {
  toolButton(2).sendActionsForControlEvents(ui::kControlEventTouchDown);
  // The same button is touched down twice. The third value goes from 0 to 1, and
  // isPreviousToolActive is then true. The frame is in window coordinates: x 160 = 2 × 80 for the
  // third 80-wide button, y 521 the container's top.
  toolButton(2).sendActionsForControlEvents(ui::kControlEventTouchDown);
  const std::vector<std::string> calls = rootMenu.calls();
  EXPECT_EQ(calls, (std::vector<std::string>{"mainMenuBtnPressedWithType:3,1,0,160,521,80,47",
                                             "mainMenuBtnPressedWithType:3,1,1,160,521,80,47"}));
  EXPECT_TRUE(container->isPreviousToolActive());
}

TEST_F(BottomContainerTest, TheButtonsTotalWidthIsTheContainersBeforeTheMenuExists) {
  // Before any button is chosen the total is 0, and after a choice it is 400. With the menu
  // dropped it falls back to the container's own 320-point width.
  EXPECT_EQ(container->getMainMenuBtnsTotalWidth(), 0) << "no button chosen yet";
  toolButton(0).sendActionsForControlEvents(ui::kControlEventTouchDown);
  EXPECT_EQ(container->getMainMenuBtnsTotalWidth(), 400);
  BottomContainerViewTestApi::dropMainMenu(*container);
  EXPECT_EQ(container->getMainMenuBtnsTotalWidth(), 320);
}

TEST_F(BottomContainerTest, TurningPutsThePanelsBackAtTheTopLeftAndLaysTheButtonsOutAgain) {
  ui::View* work = showWorkView();
  runLoop.advanceByFrames(1);
  container->updatePanelsForPortraitOrientation(false);
  EXPECT_EQ(container->getToolsView()->frame().origin, ui::Point(0, 0));
  // In landscape the four buttons share 568 points at 142 each, so the fourth starts at 3 × 142 =
  // 426. Fitting to 400 gives 100 each, so it starts at 300.
  EXPECT_EQ(toolButton(3).frame(), ui::Rect(426, 0, 142, 47));
  EXPECT_EQ(work->frame().origin, ui::Point(0, 0));
  container->updatePanelsToFitSize({400, 47});
  EXPECT_EQ(toolButton(3).frame(), ui::Rect(300, 0, 100, 47));
}

TEST_F(BottomContainerTest, ATabletChangesItsWorkViewBehindAPictureOfTheOldOne) {
  // The first tablet work view appears at once with no slide.
  ui::View* first = container->showWorkViewiPad(std::make_unique<ui::View>(ui::Rect{0, 0, 320, 47}));
  EXPECT_EQ(first->frame(), ui::Rect(0, 0, 320, 47)) << "the first work view simply appears";
  // A view of the same kind as the current one returns the current view. The new one is dropped.
  EXPECT_EQ(container->showWorkViewiPad(std::make_unique<ui::View>(ui::Rect{0, 0, 320, 47})), first)
      << "a work view of the same kind changes nothing";

  const int counterBefore = g_ui_animation_counter;
  ui::View* second =
      container->showWorkViewiPad(std::make_unique<BottomContainerOtherWorkView>(ui::Rect{0, 0, 320, 47}));
  EXPECT_NE(second, first);
  // A work view of another kind starts four counted animations, with a picture of the old view
  // covering the change.
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 4);
  auto pictures = [&] {
    return std::count_if(container->subviews().begin(), container->subviews().end(),
                         [](const auto& view) { return dynamic_cast<ui::ImageView*>(view.get()) != nullptr; });
  };
  EXPECT_EQ(pictures(), 1);
  const auto* picture = dynamic_cast<ui::ImageView*>(
      std::find_if(container->subviews().begin(), container->subviews().end(), [](const auto& view) {
        return dynamic_cast<ui::ImageView*>(view.get()) != nullptr;
      })->get());
  ASSERT_TRUE(picture->image());
  EXPECT_EQ(picture->image()->size(), ui::Size(320, 47));
  EXPECT_EQ(picture->image()->scale(), ui::Screen::mainScreen().scale()) << "drawn at the main screen's scale";
  // At the current time the new view's top is at 47, so it starts at the strip's bottom and rises.
  EXPECT_EQ(bottomContainerShown(second->layer(), false, runLoop.clock.now()), 47) << "it rises from below";
  runLoop.advanceByFrames(1);
  EXPECT_EQ(pictures(), 0) << "the picture goes once the new view is in place";
  EXPECT_EQ(second->frame().origin.y, 0);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

TEST_F(BottomContainerTest, TheExtensionLiftsTheStripForItsFirstTabletWorkView) {
  setBuildVariant(BuildVariant::Extension);
  // The work view's {5, 5} origin is reset to the top left. In the Extension the strip is lifted
  // by one level: 521 - 47 = 474.
  container->showWorkViewiPad(std::make_unique<ui::View>(ui::Rect{5, 5, 320, 47}));
  EXPECT_EQ(container->getWorkView()->frame(), ui::Rect(0, 0, 320, 47));
  EXPECT_EQ(container->frame(), ui::Rect(0, 474, 320, 47));
}

TEST_F(BottomContainerTest, ASettingsViewMakesTheThirdLevelAndGrowsTheContentByWhatATallViewNeeds) {
  // This full-screen panel covers the strip. Setting a settings view must bring the container back
  // to the front.
  screen.addSubview(std::make_unique<ui::View>(ui::Rect{0, 0, 320, 568}));  // a panel over the strip
  ui::View* settings = container->setSettingsView(std::make_unique<ui::View>(ui::Rect{0, 0, 320, 100}));
  EXPECT_EQ(container->getCurrentLevel(), 3);
  // The settings view starts at 94, below two levels, and ends at 94 + 100 = 194. That is 53
  // points more than the three-level 141.
  EXPECT_EQ(container->getCurrentHeight(), 141 + 53);
  EXPECT_EQ(settings->frame(), ui::Rect(0, 94, 320, 100));
  EXPECT_EQ(container->contentSize(), ui::Size(320, 194));
  EXPECT_EQ(screen.subviews().back().get(), container);

  ui::View* small = container->setSettingsView(std::make_unique<ui::View>(ui::Rect{0, 0, 320, 30}));
  EXPECT_EQ(container->getSettingsView(), small);
  EXPECT_EQ(container->getCurrentHeight(), 141) << "a short settings view needs no more room";
  // A 30-point settings view fits within 141 and is placed against the bottom: 141 - 30 = 111.
  EXPECT_EQ(small->frame().origin.y, 111);
}

TEST_F(BottomContainerTest, ResizingTogglesBetweenOneAndThreeLevelsOverTheParentView) {
  const int counterBefore = g_ui_animation_counter;
  // Without a settings view, resizing leaves the frame unchanged and starts no animation.
  container->resizeBottomContainerView();
  EXPECT_EQ(container->frame(), ui::Rect(0, 521, 320, 47)) << "nothing to show without a settings view";
  EXPECT_EQ(g_ui_animation_counter, counterBefore);

  // The root menu needs the screen as its view before the strip can grow over it.
  rootMenu.initRootMenuWithView(screen, editingScreen);
  container->setSettingsView(std::make_unique<ui::View>(ui::Rect{0, 0, 320, 47}));
  container->resizeBottomContainerView();
  // The strip grows to three levels over the parent: 568 - 141 = 427. A second call shrinks it
  // back to one level.
  EXPECT_EQ(container->frame(), ui::Rect(0, 568 - 141, 320, 141));
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1);
  runLoop.advanceByFrames(0.5);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  container->resizeBottomContainerView();
  EXPECT_EQ(container->frame(), ui::Rect(0, 521, 320, 47));
}

TEST_F(BottomContainerTest, AToolTypeGoesToTheRootMenu) {
  // The tool type is not handled here. It is passed on unchanged to the root menu as setNewGlTool.
  container->addWorkViewWithToolType(4);
  EXPECT_EQ(rootMenu.calls(), std::vector<std::string>{"setNewGlTool:4"});
}

TEST_F(BottomContainerTest, TheApplicationReadsTheInterfaceOrientationAndTheExtensionTheScreensShape) {
  // The application reads the interface orientation, and no window has turned it, so it reads
  // portrait. The Extension reads the screen's shape, so a 568 by 320 profile is landscape.
  EXPECT_TRUE(BottomContainerView::isPortraitOrientation()) << "no window turns the application's interface";
  setBuildVariant(BuildVariant::Extension);
  EXPECT_TRUE(BottomContainerView::isPortraitOrientation());
  const SysInfoTestApi::ScopedProfile held(SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 568, 320, 2));
  EXPECT_FALSE(BottomContainerView::isPortraitOrientation());
  // The shorter side is returned for true and the longer one for false: 320 and 568 with this
  // profile.
  EXPECT_EQ(BottomContainerView::getSmallScreenSideWidth(true), 320);
  EXPECT_EQ(BottomContainerView::getSmallScreenSideWidth(false), 568);
}

// One case of the cancel test: a maker for the touched view, and whether a scroll should cancel a
// touch in it.
struct MainMenuScrollViewCase {
  const char* what;
  std::unique_ptr<ui::View> (*make)();
  bool cancels;
};

std::unique_ptr<ui::View> mainMenuScrollViewButton(const char* title) {
  auto button = std::make_unique<ui::Button>(ui::Rect{0, 0, 40, 40});
  button->setTitle(title, ui::kControlStateNormal);
  return button;
}

// Only a button titled with exactly one space cancels, tool buttons included. An empty title, two
// spaces, a label reading " " and a plain view all keep their touch.
TEST(MainMenuScrollView, AScrollCancelsOnlyATouchOnAButtonTitledWithASpace) {
  const MainMenuScrollViewCase cases[] = {
      {"spacer button", [] { return mainMenuScrollViewButton(" "); }, true},
      {"titled button", [] { return mainMenuScrollViewButton("Objects"); }, false},
      {"untitled button", [] { return mainMenuScrollViewButton(""); }, false},
      {"two spaces", [] { return mainMenuScrollViewButton("  "); }, false},
      {"tool button titled with a space",
       []() -> std::unique_ptr<ui::View> {
         return std::make_unique<CustomTitleIconButton>(ui::Rect{0, 0, 40, 40}, " ", "", "");
       },
       true},
      {"plain view",
       [] {
         return std::make_unique<ui::View>(ui::Rect{0, 0, 40, 40});
       },
       false},
      {"label with a space",
       []() -> std::unique_ptr<ui::View> {
         auto label = std::make_unique<ui::Label>(ui::Rect{0, 0, 40, 40});
         label->setText(" ");
         return label;
       },
       false},
  };
  MainMenuScrollView scroll({0, 0, 100, 40});
  for (const MainMenuScrollViewCase& c : cases) {
    const std::unique_ptr<ui::View> view = c.make();
    EXPECT_EQ(scroll.touchesShouldCancelInContentView(*view), c.cancels) << c.what;
  }
}

TEST(MainMenuScrollView, ADragFromASpacerTakesTheTouchAndFromAToolButtonLeavesIt) {
  // Builds a 200-point window holding a scroll view with 400 points of content and one button
  // between x 50 and 100, and reports whether the button got a touch-cancel event.
  testsupport::VirtualMainRunLoop runLoop;
  // Whether a drag that starts on a button titled so cancels the button's touch.
  auto dragCancels = [](const char* title) {
    ui::View window({0, 0, 200, 40});
    auto* scroll = static_cast<MainMenuScrollView*>(
        window.addSubview(std::make_unique<MainMenuScrollView>(ui::Rect{0, 0, 200, 40})));
    scroll->setContentSize({400, 40});
    auto* button = static_cast<ui::Button*>(scroll->addSubview(mainMenuScrollViewButton(title)));
    button->setFrame({50, 0, 50, 40});
    bool cancelled = false;
    button->addTarget(
        nullptr, [&cancelled](ui::Control&) { cancelled = true; }, ui::kControlEventTouchCancel);
    ui::TouchDispatcher dispatcher(window);
    // The touch starts inside the button at x 70 and drags 30 points left to x 40 before it ends.
    dispatcher.touchBegan(0, {70, 20}, 1.0);
    dispatcher.touchMoved(0, {40, 20}, 1.1);
    dispatcher.touchEnded(0, {40, 20}, 1.2);
    return cancelled;
  };
  // The drag takes the touch from the spacer titled " " but leaves it with a titled button.
  EXPECT_TRUE(dragCancels(" "));
  EXPECT_FALSE(dragCancels("Lines"));
}

}  // namespace
