// Collapsing and expanding the phone work panel on the virtual clock: the frames, the animation
// counter, the photo's margins, repeated requests, and the title strip's way back from its second
// view.
#include <gtest/gtest.h>

#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "tests/Retouch/UIMenu/WorkPanelRootMenu.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

using workpaneltest::KPhonePanelHeight;

// A phone crop panel at the bottom of a 320 x 568 parent, shown by the root menu.
class WorkPanelCollapseTest : public ::testing::Test {
 protected:
  WorkPanelCollapseTest() : root({320, 568}) {
    // The panel's bottom meets the bottom of the 568-point parent, and the parent takes ownership
    // of its view.
    panel = workpaneltest::makePanel(CustomWorkMenu::KToolCrop, {0, 568 - KPhonePanelHeight, 320, KPhonePanelHeight});
    view = root.parent().addSubview(panel->takeWorkPanelView());
    root.showWorkPanel(view);
  }

  // Dereferences without a check, so the tag must exist in the panel's view.
  ui::View& piece(int tag) { return *view->viewWithTag(tag); }
  std::vector<std::string> marginCalls() {
    std::vector<std::string> margins;
    for (const std::string& call : root.calls())
      if (call.rfind("setNewImageTopMargin", 0) == 0) margins.push_back(call);
    return margins;
  }

  testsupport::VirtualMainRunLoop loop;
  SysInfoTestApi::ScopedProfile profile{workpaneltest::phone()};
  WorkPanelRootMenu root;
  std::unique_ptr<CustomWorkMenu> panel;
  ui::View* view = nullptr;
};

TEST_F(WorkPanelCollapseTest, CollapseLeavesTheTitleAndApplyStripsAndExpandRestoresTheRow) {
  const int counter = g_ui_animation_counter;
  // The counter rises by one while the animation runs and falls back once the animation completes.
  panel->updatePanelForSwipeDown();
  EXPECT_EQ(g_ui_animation_counter, counter + 1);
  EXPECT_FALSE(piece(CustomWorkMenu::KTriangleTag).isHidden()) << "shown as the collapse starts";
  EXPECT_TRUE(panel->isPanelWholeVisible()) << "the flag changes when the animation completes";
  loop.advanceByFrames(CustomWorkMenu::KPanelAnimationDuration + 0.05);
  EXPECT_EQ(g_ui_animation_counter, counter);
  EXPECT_FALSE(panel->isPanelWholeVisible());

  // The collapsed panel is the 54-point title strip plus the 44-point apply strip.
  const double collapsed = 54 + 44;
  EXPECT_EQ(view->frame(), ui::Rect(0, 568 - collapsed, 320, collapsed));
  // The button row is squeezed to one point at the title strip's bottom and made transparent,
  // rather than removed.
  EXPECT_EQ(piece(CustomWorkMenu::KButtonRowTag).frame(), ui::Rect(0, 54, 320, 1));
  EXPECT_EQ(piece(CustomWorkMenu::KButtonRowTag).alpha(), 0);
  EXPECT_EQ(piece(CustomWorkMenu::KTriangleTag).alpha(), 1);
  EXPECT_EQ(piece(CustomWorkMenu::KApplyCancelPanelTag).frame(), ui::Rect(0, collapsed - 44, 320, 44));
  // The bottom margin given to the photo equals the panel's current height, 98 here.
  EXPECT_EQ(marginCalls(), (std::vector<std::string>{"setNewImageTopMargin:44,0,98,0"}))
      << "the toolbar above, the title and apply strips below";

  panel->updatePanelForSwipeUp();
  EXPECT_EQ(g_ui_animation_counter, counter + 1);
  loop.advanceByFrames(CustomWorkMenu::KPanelAnimationDuration + 0.05);
  EXPECT_EQ(g_ui_animation_counter, counter);
  EXPECT_TRUE(panel->isPanelWholeVisible());
  // Expanded, 54 + 60 + 44 = 158, which matches the bottom margin checked below.
  EXPECT_EQ(view->frame(), ui::Rect(0, 568 - KPhonePanelHeight, 320, KPhonePanelHeight))
      << "the first button's height, the 10-point margin and both strips";
  EXPECT_EQ(piece(CustomWorkMenu::KButtonRowTag).frame(), ui::Rect(0, 54, 320, 60));
  EXPECT_EQ(piece(CustomWorkMenu::KButtonRowTag).alpha(), 1);
  EXPECT_TRUE(piece(CustomWorkMenu::KTriangleTag).isHidden());
  EXPECT_EQ(marginCalls().back(), "setNewImageTopMargin:44,0,158,0");
}

TEST_F(WorkPanelCollapseTest, ARequestForTheStateThePanelIsInDoesNothing) {
  const int counter = g_ui_animation_counter;
  // The panel starts expanded, so a swipe up starts nothing.
  panel->updatePanelForSwipeUp();
  EXPECT_EQ(g_ui_animation_counter, counter);
  // handleStartDrawAction collapses the panel; the swipe down and the second start-draw that
  // follow then find it already collapsed.
  panel->handleStartDrawAction();
  loop.advanceByFrames(CustomWorkMenu::KPanelAnimationDuration + 0.05);
  const ui::Rect collapsed = view->frame();
  const size_t margins = marginCalls().size();
  panel->updatePanelForSwipeDown();
  panel->handleStartDrawAction();
  EXPECT_EQ(g_ui_animation_counter, counter);
  loop.advanceByFrames(CustomWorkMenu::KPanelAnimationDuration + 0.05);
  EXPECT_EQ(view->frame(), collapsed);
  EXPECT_EQ(marginCalls().size(), margins);
}

TEST_F(WorkPanelCollapseTest, ASecondRequestDuringTheAnimationRepeatsTheMove) {
  const int counter = g_ui_animation_counter;
  panel->updatePanelForSwipeDown();
  // After 0.1 seconds the first collapse is still running, and a second request starts another
  // animation, so the counter is 2 above its start.
  loop.advanceByFrames(0.1);
  panel->updatePanelForSwipeDown();
  EXPECT_EQ(g_ui_animation_counter, counter + 2);
  loop.advanceByFrames(CustomWorkMenu::KPanelAnimationDuration + 0.05);
  EXPECT_EQ(g_ui_animation_counter, counter) << "each animation lowers the counter once";
  EXPECT_EQ(view->frame(), ui::Rect(0, 568 - 98, 320, 98)) << "the same move, not a point further";
  EXPECT_EQ(piece(CustomWorkMenu::KButtonRowTag).frame(), ui::Rect(0, 54, 320, 1));
  EXPECT_EQ(piece(CustomWorkMenu::KButtonRowTag).alpha(), 0);
  EXPECT_EQ(marginCalls(), (std::vector<std::string>(2, "setNewImageTopMargin:44,0,98,0")));
  EXPECT_FALSE(panel->isPanelWholeVisible());
}

// One finger on the title strip from one point to another within a tenth of a second, handed to
// every recogniser of the strip as the touch dispatcher hands it.
void strokeOnWorkPanelTitleStrip(ui::View& strip, const ui::Point& from, const ui::Point& to, double now) {
  // The finger starts in the touch's default phase, and only its phase, place and time change
  // before the end.
  ui::Touch finger;
  finger.view = &strip;
  finger.windowLocation = strip.convertPoint(from, nullptr);
  finger.timestamp = now;
  for (const auto& recognizer : strip.gestureRecognizers()) recognizer->touchBegan(finger);
  finger.phase = ui::TouchPhase::Ended;
  finger.windowLocation = strip.convertPoint(to, nullptr);
  finger.timestamp = now + 0.1;
  for (const auto& recognizer : strip.gestureRecognizers()) recognizer->touchEnded(finger);
  // Resetting finished recognisers lets the next stroke be recognised afresh.
  for (const auto& recognizer : strip.gestureRecognizers()) recognizer->resetIfFinished();
}

TEST_F(WorkPanelCollapseTest, SwipesAndTapsOnTheTitleStripCollapseAndExpand) {
  struct Stroke {
    const char* name;
    ui::Point to;
    bool expanded;
  };
  // Each stroke starts at (100, 20). Down ends 70 points lower and up ends 70 points higher, while
  // the tap moves only (2, 1); on a collapsed panel the tap expands it.
  const Stroke strokes[] = {{"down", {100, 90}, false}, {"up", {100, -50}, true}, {"down again", {100, 90}, false},
                            {"tap", {102, 21}, true}};
  ui::View& strip = piece(CustomWorkMenu::KTitlePanelTag);
  for (const Stroke& stroke : strokes) {
    strokeOnWorkPanelTitleStrip(strip, {100, 20}, stroke.to, loop.clock.now());
    loop.advanceByFrames(CustomWorkMenu::KPanelAnimationDuration + 0.05);
    EXPECT_EQ(panel->isPanelWholeVisible(), stroke.expanded) << stroke.name;
    EXPECT_EQ(view->frame().size.height, stroke.expanded ? KPhonePanelHeight : 98) << stroke.name;
  }
}

TEST(WorkPanelCollapseLargePhone, TheExpandedRowHasNoMarginOnA55InchPhone) {
  testsupport::VirtualMainRunLoop loop;
  SysInfoTestApi::ScopedProfile profile(workpaneltest::largePhone());
  WorkPanelRootMenu root({414, 736});
  // The larger phone's panel is 136 high, with its bottom at the bottom of the 736-point parent.
  auto panel = workpaneltest::makePanel(CustomWorkMenu::KToolCrop, {0, 736 - 136, 414, 136});
  ui::View* view = root.parent().addSubview(panel->takeWorkPanelView());
  root.showWorkPanel(view);
  panel->updatePanelForSwipeDown();
  loop.advanceByFrames(CustomWorkMenu::KPanelAnimationDuration + 0.05);
  // Collapsed on the larger phone, the panel is a 42-point title strip plus a 34-point apply
  // strip.
  EXPECT_EQ(view->frame().size.height, 42 + 34);
  panel->updatePanelForSwipeUp();
  loop.advanceByFrames(CustomWorkMenu::KPanelAnimationDuration + 0.05);
  EXPECT_EQ(view->frame().size.height, 136) << "42 + 60 + 34, the row's buttons starting at its top";
  EXPECT_EQ(root.calls().back(), "setNewImageTopMargin:47,0,136,0") << "the 5.5-inch toolbar";
}

TEST_F(WorkPanelCollapseTest, TheBackButtonReturnsTheTitleStripToItsFirstHalf) {
  // Reassigning panel destroys the fixture's crop panel, whose view stays in the root's parent.
  // The new clone stamp panel keeps its own view.
  panel = workpaneltest::makePanel(CustomWorkMenu::KToolCloneStamp, {0, 410, 320, KPhonePanelHeight});
  ui::View& strip = *panel->getWorkPanelView()->viewWithTag(CustomWorkMenu::KTitlePanelTag);
  // A 640-point strip shifted to x -320 shows its second half; the back button animates it to x 0.
  strip.setFrame({-320, 0, 640, 54});
  auto* back = dynamic_cast<ui::Control*>(strip.viewWithTag(CustomWorkMenu::KBackButtonTag));
  ASSERT_NE(back, nullptr);
  const int counter = g_ui_animation_counter;
  back->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(g_ui_animation_counter, counter + 1);
  loop.advanceByFrames(CustomWorkMenu::KPanelAnimationDuration + 0.05);
  EXPECT_EQ(strip.frame(), ui::Rect(0, 0, 640, 54));
  EXPECT_EQ(g_ui_animation_counter, counter);
}

}  // namespace
