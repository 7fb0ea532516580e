// The sub-menu container on the virtual clock: opening from parked with the margins and the
// triangle, closing on a second press of the tool, the cross-fade to another tool's strip and the
// delayed tool switch, the bounce, rotation, a tool without buttons, presses that reach the root
// menu, and a container that goes while its animations run.
#include "Retouch/UIMenu/SubMenu/SubMenuContainerView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "SubMenuRootMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

class SubMenuContainerViewTestApi {
 public:
  static size_t backdropViews(const SubMenuContainerView& container) { return container.m_backdropViews.size(); }
};

namespace {

using platform::UserInterfaceIdiom;

// Collects only the direct subviews that are strips, in subview order, so a strip added later
// comes after an older one; the cross-fade test relies on this when it takes the second entry as
// the new strip.
std::vector<SubMenuScrollView*> subMenuContainerStrips(const ui::View& container) {
  std::vector<SubMenuScrollView*> strips;
  for (const auto& subview : container.subviews()) {
    if (auto* strip = dynamic_cast<SubMenuScrollView*>(subview.get())) strips.push_back(strip);
  }
  return strips;
}

// Only direct children of the strip that are title-and-icon buttons are kept, so other views
// placed in the strip are skipped.
std::vector<CustomTitleIconButton*> subMenuContainerButtons(const ui::View& strip) {
  std::vector<CustomTitleIconButton*> buttons;
  for (const auto& subview : strip.subviews()) {
    if (auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get())) buttons.push_back(button);
  }
  return buttons;
}

// Builds the triangle call the root menu is expected to record: the active button's frame
// truncated to integers, then the triangle type. With the frame {100, 521, 64, 47} and type 1,
// this gives "animateTriangleOnPosition:100,521,64,47,1".
std::string subMenuTriangleCall(int type) {
  const ui::Rect frame = SubMenuRootMenu::activeButton();
  return "animateTriangleOnPosition:" + std::to_string(int(frame.origin.x)) + "," + std::to_string(int(frame.origin.y)) +
         "," + std::to_string(int(frame.size.width)) + "," + std::to_string(int(frame.size.height)) + "," +
         std::to_string(type);
}

// A phone in portrait: the parent view, the root menu over it, the container parked below it.
class SubMenuContainerViewTest : public ::testing::Test {
 protected:
  // The container starts parked. Its top of 568 is the screen's height, so it sits just below the
  // parent view, and 157 is the phone's portrait container height.
  SubMenuContainerViewTest() {
    container = static_cast<SubMenuContainerView*>(
        screen.addSubview(std::make_unique<SubMenuContainerView>(ui::Rect{0, 568, 320, 157})));
    // Pinned to the parent's bottom edge as the parent turns.
    container->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin);
  }

  // The top edge the container shows at the time.
  double shownTop(double time) const {
    // The presentation's position is the layer's centre. Taking away half the height gives the top
    // edge: a centre of 489.5 with a height of 157 gives a top of 411.
    const ui::Layer::Presentation shown = container->layer().presentation(time);
    return shown.position.y - shown.boundsSize.height / 2;
  }
  // Opens the container with the tool and lets it settle.
  void openWith(int tool) {
    // Triangle type 1 with the last argument false. The bounce test passes true and expects a
    // bounce, so this call slides without one.
    container->showSubMenuWithTriangleType(1, tool, false);
    // Runs a little past the slide so its animation has ended and the counter has dropped back.
    runLoop.advanceByFrames(SubMenuContainerView::KSlideDuration + 0.05);
  }
  // Only calls at or after the mark are compared, so each test checks just what its own step
  // caused.
  std::vector<std::string> callsSinceMark() const { return rootMenu.callsSince(mark); }
  // The mark starts at 1, so the first call the root menu records is left out until a test moves
  // the mark.
  void setMark() { mark = rootMenu.calls().size(); }

  testsupport::VirtualMainRunLoop runLoop{1.0};
  // Declared before the screen and the root menu, so the phone profile is in place when they are
  // built and is destroyed after them.
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 320, 568, 2)};
  ui::View screen{{0, 0, 320, 568}};
  SubMenuRootMenu rootMenu{screen, 320};
  SubMenuContainerView* container;
  // A snapshot of the global animation counter. Tests expect it back at this value once every
  // animation has finished.
  const int counterAtStart = g_ui_animation_counter;
  size_t mark = 1;
};

TEST_F(SubMenuContainerViewTest, APressWhileParkedSlidesTheToolsStripUpWithMarginsAndTriangle) {
  EXPECT_TRUE(container->isHidden());
  // The container's own hidden check reports parked while the base view's flag stays false, so
  // parking is judged by position and not by the view flag.
  EXPECT_FALSE(container->ui::View::isHidden()) << "the view layer's own flag is not the parked test";
  EXPECT_FALSE(container->isSubMenuScrollViewCreated());

  const double start = runLoop.clock.now();
  // The expected call order on opening is: submenu, engine tool, tool type, then the image margins
  // with a bottom of 157 (the container's height), then the triangle.
  container->showSubMenuWithTriangleType(1, 3, false);
  EXPECT_EQ(callsSinceMark(), (std::vector<std::string>{"setCurrentSubmenu:3", "setNewGlTool:3", "setCurrentToolType:3",
                                                        "setNewImageTopMargin:44,0,157,0", subMenuTriangleCall(1)}));
  // The frame moves at once to its end value, 568 − 157 = 411; only the presentation animates.
  EXPECT_EQ(container->frame(), ui::Rect(0, 411, 320, 157));
  EXPECT_FALSE(container->isHidden());
  EXPECT_TRUE(container->isSubMenuScrollViewCreated());
  EXPECT_EQ(g_ui_animation_counter, counterAtStart + 1);

  const std::vector<SubMenuScrollView*> strips = subMenuContainerStrips(*container);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0]->tag(), SubMenuScrollView::KBuiltTag);
  // The strip's height is 110, which is the container's 157 less the bottom bar's 47.
  EXPECT_EQ(strips[0]->frame(), ui::Rect(0, 0, 320, 110));
  EXPECT_EQ(strips[0]->subMenuScrollViewDelegate(), container);
  EXPECT_EQ(subMenuContainerButtons(*strips[0]).size(), 3u);

  EXPECT_EQ(shownTop(start), 568);
  const double halfway = shownTop(start + SubMenuContainerView::KSlideDuration / 2);
  // The midpoint of the slide is 489.5. With ease-out, the top at half time is already above it
  // but still below 411.
  EXPECT_LT(halfway, 411 + (568 - 411) / 2.0) << "ease-out: past half way at half time";
  EXPECT_GT(halfway, 411);
  runLoop.advanceByFrames(SubMenuContainerView::KSlideDuration + 0.05);
  EXPECT_EQ(shownTop(runLoop.clock.now()), 411);
  EXPECT_EQ(g_ui_animation_counter, counterAtStart);
}

TEST_F(SubMenuContainerViewTest, ShowingTheParkedContainerAgainSlidesItUpAndBringsTheTriangle) {
  openWith(3);
  // Parks the container first, so the next step shows a container that already has its strip.
  container->hideSubmenu();
  runLoop.advanceByFrames(SubMenuContainerView::KSlideDuration + 0.05);
  setMark();
  container->showHiddedSubMenu();
  // Showing again only brings the triangle back: no tool or margin calls are recorded.
  EXPECT_EQ(callsSinceMark(), std::vector<std::string>{subMenuTriangleCall(1)});
  EXPECT_EQ(container->frame(), ui::Rect(0, 411, 320, 157));
  runLoop.advanceByFrames(SubMenuContainerView::KSlideDuration + 0.05);
  EXPECT_EQ(shownTop(runLoop.clock.now()), 411);
  EXPECT_EQ(g_ui_animation_counter, counterAtStart);
}

TEST_F(SubMenuContainerViewTest, ASecondPressOfTheSameToolClosesItAndGivesTheBottomMarginBack) {
  openWith(3);
  setMark();
  container->showSubMenuWithTriangleType(1, 3, false);
  // Closing sets the bottom image margin back to 47, the bottom bar alone, and hides the triangle.
  // The engine tool is not set again.
  EXPECT_EQ(callsSinceMark(),
            (std::vector<std::string>{"setCurrentSubmenu:3", "setNewImageTopMargin:44,0,47,0", "hideTriangle"}));
  EXPECT_EQ(container->frame(), ui::Rect(0, 568, 320, 157));
  EXPECT_TRUE(container->isHidden());
  runLoop.advanceByFrames(SubMenuContainerView::KSlideDuration + 0.05);
  EXPECT_EQ(shownTop(runLoop.clock.now()), 568);
  EXPECT_EQ(g_ui_animation_counter, counterAtStart);

  // Opened again with the same tool: the same strip, its buttons back to normal, no tool switch.
  SubMenuScrollView* strip = subMenuContainerStrips(*container).at(0);
  // Marks a button active while parked, to check that reopening resets its state.
  subMenuContainerButtons(*strip).at(1)->setButtonState(CustomButton::kStateActive);
  setMark();
  openWith(3);
  EXPECT_EQ(subMenuContainerStrips(*container), std::vector<SubMenuScrollView*>{strip});
  EXPECT_EQ(subMenuContainerButtons(*strip).at(1)->getCurrentState(), CustomButton::kStateNormal);
  // rfind with position 0 tests for a prefix, so no recorded call may start with setNewGlTool when
  // the same tool reopens.
  for (const std::string& call : callsSinceMark()) EXPECT_EQ(call.rfind("setNewGlTool", 0), std::string::npos);
}

TEST_F(SubMenuContainerViewTest, AnotherToolCrossFadesTheStripsAndSwitchesTheEngineHalfASecondLater) {
  // A non-strip subview added before opening, to check that the cross-fade removes only the old
  // strip.
  ui::Label* caption = static_cast<ui::Label*>(container->addSubview(std::make_unique<ui::Label>()));
  openWith(3);
  SubMenuScrollView* old = subMenuContainerStrips(*container).at(0);
  // A weak handle on the old strip's lifetime shows when the container has destroyed that strip.
  const std::weak_ptr<const void> oldAlive = old->lifetime();
  setMark();

  const double start = runLoop.clock.now();
  container->showSubMenuWithTriangleType(1, 8, false);
  EXPECT_EQ(callsSinceMark(),
            (std::vector<std::string>{"setCurrentSubmenu:8", "setCurrentToolType:8", subMenuTriangleCall(2)}));
  EXPECT_EQ(container->frame(), ui::Rect(0, 411, 320, 157)) << "stays shown";
  const std::vector<SubMenuScrollView*> strips = subMenuContainerStrips(*container);
  ASSERT_EQ(strips.size(), 2u);
  SubMenuScrollView* fresh = strips[1];
  EXPECT_EQ(subMenuContainerButtons(*fresh).size(), 8u);
  // Three animations run at once: the old strip's fade-out, the new strip's fade-in, and the
  // delayed tool switch.
  EXPECT_EQ(g_ui_animation_counter, counterAtStart + 3) << "fade out, fade in, the delay";

  EXPECT_NEAR(old->layer().presentation(start + 0.1).opacity, 0.5, 0.15);
  EXPECT_EQ(fresh->layer().presentation(start).opacity, 0);
  EXPECT_GT(fresh->layer().presentation(start + 0.15).opacity, 0.5) << "ease-out";

  // After the fade-out ends the old strip must be gone, while the delayed switch is still pending.
  runLoop.advanceByFrames(SubMenuContainerView::KFadeOutDuration + 0.02);
  EXPECT_TRUE(oldAlive.expired()) << "the old strip goes at the end of its fade";
  // Advances to 0.45 s after the press, whatever time the fade step has already used.
  runLoop.advanceByFrames(0.45 - (runLoop.clock.now() - start));
  EXPECT_EQ(callsSinceMark().size(), 3u) << "no tool switch before half a second";
  // This reaches 0.55 s, past the half-second delay, so the engine switch is now the last recorded
  // call.
  runLoop.advanceByFrames(0.1);
  EXPECT_EQ(callsSinceMark().back(), "setNewGlTool:8");
  EXPECT_EQ(fresh->alpha(), 1);
  EXPECT_EQ(g_ui_animation_counter, counterAtStart);

  // The label and the backdrop stay.
  EXPECT_EQ(caption->superview(), container);
  // The container should hold the backdrop views, the caption and the new strip, and nothing else.
  EXPECT_EQ(container->subviews().size(), SubMenuContainerViewTestApi::backdropViews(*container) + 2);
}

TEST_F(SubMenuContainerViewTest, WithoutAnEarlierStripAChangeMakesNothingAndSwitchesNothing) {
  // Moved to the shown position by hand without ever opening, so a change of tool finds no earlier
  // strip to cross-fade from.
  container->setFrame({0, 411, 320, 157});  // shown, with no strip yet
  container->showSubMenuWithTriangleType(1, 8, false);
  runLoop.advanceByFrames(1);
  EXPECT_TRUE(subMenuContainerStrips(*container).empty());
  for (const std::string& call : rootMenu.calls()) EXPECT_EQ(call.rfind("setNewGlTool", 0), std::string::npos);
  EXPECT_EQ(g_ui_animation_counter, counterAtStart);
}

// The bounce's own slide finds the container shown already, so the bounce follows the first
// slide at once.
TEST_F(SubMenuContainerViewTest, TheBounceFollowsTheSlideAndHoldsItsEnd) {
  // The last argument true asks for the bounce after the slide.
  container->showSubMenuWithTriangleType(1, 3, true);
  runLoop.advanceByFrames(SubMenuContainerView::KSlideDuration - 0.02);
  EXPECT_FALSE(container->layer().hasAnimation(SubMenuContainerView::KBounceAnimationKey));
  runLoop.advanceByFrames(0.05);
  ASSERT_TRUE(container->layer().hasAnimation(SubMenuContainerView::KBounceAnimationKey));
  EXPECT_GT(g_ui_animation_counter, counterAtStart);
  // Samples the transform's vertical offset every 5 ms, from just before now until past the
  // bounce's end, and keeps the largest value as the depth.
  double deepest = 0;
  const double now = runLoop.clock.now();
  for (double t = now - 0.05; t < now + SubMenuContainerView::KBounceDuration; t += 0.005)
    deepest = std::max(deepest, container->layer().presentation(t).transform.ty);
  EXPECT_NEAR(deepest, 2, 0.05) << "down by two points half way";
  runLoop.advanceByFrames(SubMenuContainerView::KBounceDuration);
  // The bounce animation stays attached once finished, with an identity transform, so the
  // container rests at 411.
  EXPECT_TRUE(container->layer().hasAnimation(SubMenuContainerView::KBounceAnimationKey)) << "held at its end";
  EXPECT_TRUE(container->layer().presentation(runLoop.clock.now()).transform.isIdentity());
  EXPECT_EQ(shownTop(runLoop.clock.now()), 411);
  EXPECT_EQ(g_ui_animation_counter, counterAtStart);
}

TEST_F(SubMenuContainerViewTest, RotationResizesAShownPhoneContainerAndKeepsAParkedOnesTopEdge) {
  // Each case gives the container's state before the turn, the parent's new size, and the expected
  // height, top and triangle call.
  struct RotationCase {
    const char* what;
    bool shown;
    ui::InterfaceOrientation orientation;
    double parentWidth, parentHeight;
    double height, top;
    const char* triangle;
  };
  // Landscape gives a 74-high container, so a shown one has its top at 320 − 74 = 246. A parked
  // one keeps its top at the new bottom edge, 320.
  const RotationCase cases[] = {
      {"shown, to landscape", true, ui::InterfaceOrientation::LandscapeLeft, 568, 320, 74, 320 - 74,
       "updateTrianglePositionForPortrait:0"},
      {"shown, to portrait", true, ui::InterfaceOrientation::Portrait, 320, 568, 157, 568 - 157,
       "updateTrianglePositionForPortrait:1"},
      // The parent's turn brought it to the new bottom edge; it stays there.
      {"parked, to landscape", false, ui::InterfaceOrientation::LandscapeRight, 568, 320, 74, 320,
       "updateTrianglePositionForPortrait:0"},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the parent to portrait first, so one case's turn does not carry into the next.
    screen.setFrame({0, 0, 320, 568});
    container->setFrame({0, c.shown ? 411.0 : 568.0, 320, 157});
    // Because the container's top margin is flexible, turning the parent moves it with the bottom
    // edge before the update runs.
    screen.setFrame({0, 0, c.parentWidth, c.parentHeight});
    setMark();
    container->updateSubMenuPanelForInterfaceOrientation(c.orientation);
    EXPECT_EQ(container->frame().size.height, c.height);
    EXPECT_EQ(container->frame().origin.y, c.top);
    EXPECT_EQ(callsSinceMark(), std::vector<std::string>{c.triangle});
  }
}

// On a 414 × 736 phone, the shown portrait height is 122 instead of 157, so the top lands at 736 −
// 122 = 614. It starts from a 74-high container.
TEST(SubMenuContainerViewOn5_5Inch, AShownPortraitContainerIs122High) {
  testsupport::VirtualMainRunLoop runLoop{1.0};
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 414, 736, 3)};
  ui::View screen{{0, 0, 414, 736}};
  SubMenuRootMenu rootMenu{screen, 414};
  auto* container = static_cast<SubMenuContainerView*>(
      screen.addSubview(std::make_unique<SubMenuContainerView>(ui::Rect{0, 736 - 74, 414, 74})));
  container->updateSubMenuPanelForInterfaceOrientation(ui::InterfaceOrientation::Portrait);
  EXPECT_EQ(container->frame(), ui::Rect(0, 736 - 122, 414, 122));
}

TEST_F(SubMenuContainerViewTest, AToolWithoutDescriptionsGivesAnEmptyStrip) {
  // Tool 5 yields no buttons: the strip is still built, and the container still slides up to 411.
  openWith(5);
  const std::vector<SubMenuScrollView*> strips = subMenuContainerStrips(*container);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_TRUE(subMenuContainerButtons(*strips[0]).empty());
  EXPECT_EQ(strips[0]->contentSize().width, 0);
  EXPECT_EQ(container->frame().origin.y, 411);
  EXPECT_EQ(g_ui_animation_counter, counterAtStart);
}

TEST_F(SubMenuContainerViewTest, APressMakesItsButtonActiveAndReachesTheRootMenu) {
  openWith(3);
  CustomTitleIconButton* lines = subMenuContainerButtons(*subMenuContainerStrips(*container).at(0)).at(1);
  setMark();
  ui::TouchDispatcher dispatcher{screen};
  // The button's centre is converted to window coordinates (a null target view), which the touch
  // dispatcher uses.
  const ui::Point at = lines->convertPoint({lines->bounds().size.width / 2, lines->bounds().size.height / 2}, nullptr);
  dispatcher.touchBegan(0, at, runLoop.clock.now());
  runLoop.advance(0.05);
  dispatcher.touchEnded(0, at, runLoop.clock.now());
  runLoop.advance(0.05);
  EXPECT_EQ(lines->getCurrentState(), CustomButton::kStateActive);
  // The press is reported with the button's tag, 1, and its title.
  EXPECT_EQ(callsSinceMark(), std::vector<std::string>{"onSubMenuButtonPressed:1,Lines"});
}

// The views and the counter survive a container that goes in the middle of a change of tool.
TEST_F(SubMenuContainerViewTest, AContainerRemovedWhileItsAnimationsRunLeavesTheCountBalanced) {
  // Opens with a bounce, then changes tool within 0.1 s, so the slide, fades and delayed switch
  // are all pending when the container is removed.
  container->showSubMenuWithTriangleType(1, 3, true);
  runLoop.advanceByFrames(0.1);
  container->showSubMenuWithTriangleType(1, 8, false);
  runLoop.advanceByFrames(0.1);
  setMark();
  container->removeFromSuperview();
  runLoop.advanceByFrames(1.5);
  // After removal, the delayed engine switch must not reach the root menu, and every started
  // animation must still bring the counter back.
  EXPECT_TRUE(callsSinceMark().empty()) << "no tool switch after the container went";
  EXPECT_EQ(g_ui_animation_counter, counterAtStart);
}

}  // namespace
