// The help overlay as the root menu shows it: the dimmed layer over the root view, the hint line,
// the box of centred text growing downward for a long text, the shared animation count while it
// fades in, and a tap anywhere fading it out and removing it.
#include <gtest/gtest.h>

#include <string>

#include "ToolTipsRootMenuTest.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/TouchDispatcher.h"

namespace tool_tips_test {
namespace {

using HelpOverlay = ToolTipsRootMenuTest;

// Showing a short text covers the root view in 20% black, takes touches, and raises the shared
// animation counter by one until the fade-in is over.
TEST_F(HelpOverlay, FadesInOverTheRootViewWhileCountedWithTheBoxCentredAndTheHintLineAtTheTop) {
  EditingRootMenu& menu = startRootMenu();
  // The counter is global, so the test compares it with its value before the show rather than with
  // zero.
  const int counterBefore = g_ui_animation_counter;
  menu.showHelpViewWithText("Tool help");
  HelpView* help = helpOverlay();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->frame(), rootView.bounds());
  EXPECT_EQ(help->backgroundColor(), ui::Color::rgb(0, 0, 0, 0.2));
  EXPECT_TRUE(help->isUserInteractionEnabled());
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1);
  // After one fade duration plus a margin of 0.05 s, alpha is 1 and the counter is back where it
  // started.
  mainLoop.advanceByFrames(HelpView::KFadeOutDuration + 0.05);
  EXPECT_EQ(help->alpha(), 1);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);

  // (568 - 200) / 2, (320 - 100) / 2.
  EXPECT_EQ(help->textBox()->frame(), ui::Rect(184, 110, 200, 100));
  // The text sits 10 in from the box's corner and is 180 wide, which is the 200-wide box less 10
  // on each side; zero lines lets it wrap.
  const ui::Label& text = *help->textLabel();
  EXPECT_EQ(text.text(), "Tool help");
  EXPECT_EQ(text.frame().origin, ui::Point(10, 10));
  EXPECT_EQ(text.frame().size.width, 180);
  EXPECT_EQ(text.font().fontName(), "Roboto-Light");
  EXPECT_EQ(text.numberOfLines(), 0);

  // The hint line is found as the overlay's direct Label subview; if there were several, the last
  // one found would win.
  const ui::Label* line = nullptr;
  for (const auto& view : help->subviews())
    if (auto* label = dynamic_cast<const ui::Label*>(view.get())) line = label;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), "Tap anywhere to hide Hint");
  // The hint line is 284 wide and centred, since (568 - 284) / 2 = 142, and it stands 50 from the
  // top.
  EXPECT_EQ(line->frame(), ui::Rect(142, 50, 284, 50));
}

// When the fitted text is taller than KTextHeight, the box keeps its origin and grows by fitted -
// 80; for example, a text 122 high gives a box 142 high.
TEST_F(HelpOverlay, ALongTextMakesTheBoxTallerDownwardByTheExcess) {
  EditingRootMenu& menu = startRootMenu();
  const std::string longText =
      "Pick a tool below, mark what should go with a finger and lift it: the marked part is removed and the "
      "picture around it fills the place. Undo brings it back.";
  menu.showHelpViewWithText(longText);
  HelpView* help = helpOverlay();
  ASSERT_NE(help, nullptr);
  const double fitted = help->textLabel()->frame().size.height;
  ASSERT_GT(fitted, HelpView::KTextHeight);
  EXPECT_EQ(help->textLabel()->frame(), ui::Rect(10, 10, 180, fitted));
  EXPECT_EQ(help->textBox()->frame(), ui::Rect(184, 110, 200, 100 + fitted - 80)) << "the top edge stays";
}

TEST_F(HelpOverlay, ATapAnywhereFadesItOutAndRemovesItAfterAFifthOfASecond) {
  EditingRootMenu& menu = startRootMenu();
  menu.showHelpViewWithText("Tool help");
  mainLoop.advanceByFrames(0.25);
  HelpView* help = helpOverlay();
  ASSERT_NE(help, nullptr);
  // The weak pointer to the overlay's lifetime token shows when the overlay is destroyed, without
  // keeping it alive.
  const std::weak_ptr<const void> alive = help->lifetime();

  ui::TouchDispatcher touches(rootView);
  touches.touchBegan(1, {20, 300}, 0.25);
  touches.touchEnded(1, {20, 300}, 0.3);
  // The tap at (20, 300) is far from the box, and it still sets alpha to 0 at once. The view stays
  // for the fifth of a second the fade takes, so it is alive at 0.15 s and gone by 0.25 s.
  EXPECT_EQ(help->alpha(), 0) << "fading out";
  mainLoop.advanceByFrames(0.15);
  EXPECT_FALSE(alive.expired()) << "still fading";
  mainLoop.advanceByFrames(0.1);
  EXPECT_TRUE(alive.expired());
  EXPECT_EQ(helpOverlay(), nullptr);
}

}  // namespace
}  // namespace tool_tips_test
