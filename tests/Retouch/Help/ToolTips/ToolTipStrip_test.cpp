// The tool-tip strip as the root menu shows it: one strip kept a second after its last text, then
// rising and fading away; where it stands in the program and in the plug-in; its centred one-line
// label in the interface language's face and case; touches passing through it; and a strip the
// view hierarchy dropped, which the root menu no longer reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ToolTipsRootMenuTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/ScopedEnvironment.h"

namespace tool_tips_test {
namespace {

using ToolTipStrip = ToolTipsRootMenuTest;

TEST_F(ToolTipStrip, TwoShowsHalfASecondApartKeepOneStripUntilASecondAfterTheSecondThenItRisesAndGoes) {
  EditingRootMenu& menu = startRootMenu();
  menu.showQuickHintWithText("lasso");
  QuickHintLabelView* tip = onlyToolTip();
  ASSERT_NE(tip, nullptr);
  const ui::Rect shown = tip->frame();
  mainLoop.advance(0.5);
  EXPECT_EQ(tip->alpha(), 1) << "faded in over 0.3 s";

  menu.showQuickHintWithText("eraser");
  ASSERT_EQ(toolTips(), std::vector<QuickHintLabelView*>{tip});
  EXPECT_EQ(tip->hintLabel()->text(), "eraser");

  mainLoop.advanceByFrames(0.95);
  EXPECT_EQ(tip->alpha(), 1) << "the wait starts again at the second show";
  EXPECT_EQ(tip->frame(), shown);
  mainLoop.advanceByFrames(0.1);
  EXPECT_EQ(tip->alpha(), 0) << "fading out";
  EXPECT_EQ(tip->frame(), ui::Rect(shown.origin.x, shown.origin.y - 4, shown.size.width, shown.size.height));
  EXPECT_EQ(toolTips().size(), 1u) << "still on screen while it fades";
  mainLoop.advanceByFrames(EditingRootMenu::KQuickHintFadeDuration);
  EXPECT_TRUE(toolTips().empty()) << "removed once faded";

  // The slot was cleared: the next name makes a new strip where the first one stood.
  menu.showQuickHintWithText("brush");
  ASSERT_NE(onlyToolTip(), nullptr);
  EXPECT_EQ(onlyToolTip()->frame(), shown);
  EXPECT_EQ(onlyToolTip()->hintLabel()->text(), "brush");
}

TEST_F(ToolTipStrip, StandsRightUnderTheTopBarAsWideAsTheRootViewInTheProgramAndInThePlugIn) {
  struct Case {
    const char* name;
    BuildVariant variant;
    double hostBar;
    double width, height, scale;
    ui::Rect expected;
  };
  // A 5.5-inch phone's bar is 47 high; the plug-in's bar stands under the host's.
  for (const Case& c : {Case{"program", BuildVariant::Application, 0, 320, 568, 2, {0, 44, KRootWidth, 44}},
                        Case{"program, 5.5 inch", BuildVariant::Application, 0, 414, 736, 3, {0, 47, KRootWidth, 47}},
                        Case{"plug-in", BuildVariant::Extension, 44, 320, 568, 2, {0, 88, KRootWidth, 44}},
                        Case{"plug-in, no host bar", BuildVariant::Extension, 0, 320, 568, 2, {0, 44, KRootWidth, 44}}}) {
    SCOPED_TRACE(c.name);
    const SysInfoTestApi::ScopedProfile device(
        SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, c.width, c.height, c.scale));
    startRootMenu(c.variant, c.hostBar).showQuickHintWithText("lasso");
    QuickHintLabelView* tip = onlyToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->frame(), c.expected);
    EXPECT_EQ(tip->superview(), &rootView);
    EXPECT_EQ(tip->backgroundColor(), ui::Color::rgb(42, 46, 61, 0.53));
    // It widens with the root view.
    EXPECT_EQ(tip->autoresizingMask(), unsigned(ui::kAutoresizingFlexibleWidth));
    mainLoop.advanceByFrames(1.5);
    EXPECT_TRUE(toolTips().empty());
  }
}

// The label's width is its text's one line; it is centred in the strip and as high as the strip.
void expectToolTipLabelCentredOnOneLine(const QuickHintLabelView& tip) {
  const ui::Label& label = *tip.hintLabel();
  const double lineWidth = label.sizeThatFits({0, 0}).width;
  EXPECT_EQ(label.frame(), ui::Rect(std::trunc(tip.frame().size.width / 2 - lineWidth / 2), 0, lineWidth,
                                    tip.frame().size.height));
  EXPECT_EQ(label.numberOfLines(), 1);
  EXPECT_EQ(label.textAlignment(), ui::TextAlignment::Center);
}

TEST_F(ToolTipStrip, TheTextIsCentredOnOneLineAndALongTextRunsOverBothEdgesUnshrunk) {
  EditingRootMenu& menu = startRootMenu();
  const std::string longText =
      "a name far longer than the strip is wide, which is neither wrapped nor shortened nor shrunk at all, however "
      "far it runs past the strip's left and right edges";
  for (const std::string& text : {std::string("lasso"), std::string(), longText}) {
    SCOPED_TRACE("\"" + text + "\"");
    menu.showQuickHintWithText(text);
    QuickHintLabelView* tip = onlyToolTip();
    ASSERT_NE(tip, nullptr) << "an empty text shows the strip all the same";
    expectToolTipLabelCentredOnOneLine(*tip);
    EXPECT_EQ(tip->hintLabel()->font().pointSize(), QuickHintLabelView::KFontSize);
    mainLoop.advanceByFrames(1.5);
  }
  menu.showQuickHintWithText(longText);
  const ui::Rect label = onlyToolTip()->hintLabel()->frame();
  EXPECT_LT(label.minX(), 0);
  EXPECT_GT(label.maxX(), KRootWidth);

  // A retitle centres the new text in the strip, which keeps its frame.
  const ui::Rect strip = onlyToolTip()->frame();
  menu.showQuickHintWithText("lasso");
  expectToolTipLabelCentredOnOneLine(*onlyToolTip());
  EXPECT_EQ(onlyToolTip()->frame(), strip);
}

TEST_F(ToolTipStrip, TheCyrillicLanguagesShowRobotoInUpperCaseTheOthersBaronNeueInTheTextsOwnCase) {
  struct Case {
    const char* language;
    const char* font;
    const char* text;
    const char* shown;
  };
  for (const Case& c : {Case{"en", "Baron Neue", "Lasso Tool", "Lasso Tool"},
                        Case{"uk", "Roboto-Medium", "Lasso Tool", "LASSO TOOL"},
                        Case{"ru", "Roboto-Medium", "ласо", "ЛАСО"}}) {
    SCOPED_TRACE(c.language);
    const testsupport::ScopedEnvironment language("LANGUAGE", c.language);
    EditingRootMenu& menu = startRootMenu();
    menu.showQuickHintWithText(c.text);
    const ui::Label& label = *onlyToolTip()->hintLabel();
    EXPECT_EQ(label.font().fontName(), c.font);
    EXPECT_EQ(label.text(), c.shown);
    EXPECT_EQ(label.textColor(), ui::Color::white());
    // A retitled strip keeps its face and is cased like a new one.
    menu.showQuickHintWithText(c.text);
    EXPECT_EQ(label.font().fontName(), c.font);
    EXPECT_EQ(label.text(), c.shown);
    mainLoop.advanceByFrames(1.5);
  }
}

TEST_F(ToolTipStrip, ATouchOnTheStripReachesTheControlBeneathIt) {
  EditingRootMenu& menu = startRootMenu();
  const double bar = EditingRootMenu::topBarHeight();
  auto* beneath = static_cast<ui::Button*>(rootView.addSubview(std::make_unique<ui::Button>(ui::Rect(200, bar, 100, bar))));
  int presses = 0;
  beneath->addTarget(this, [&presses](ui::Control&) { ++presses; }, ui::kControlEventTouchUpInside);
  menu.showQuickHintWithText("lasso");
  QuickHintLabelView* tip = onlyToolTip();
  ASSERT_NE(tip, nullptr);
  mainLoop.advanceByFrames(0.3);

  ui::TouchDispatcher touches(rootView);
  const ui::Size text = tip->hintLabel()->bounds().size;
  const ui::Point onTheText = tip->hintLabel()->convertPoint({text.width / 2, text.height / 2}, nullptr);
  ASSERT_TRUE(beneath->frame().contains(onTheText));
  touches.touchBegan(1, onTheText, 0.3);
  touches.touchEnded(1, onTheText, 0.35);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(tip->isTapped());
}

// The touch handler, for a caller that lets the strip take touches again.
class ToolTipStripRecordingDelegate : public QuickHintDelegate {
 public:
  void hideQuickHint() override { ++hides; }
  int hides = 0;
};

TEST(ToolTipStripTouchHandler, TellsTheDelegateWhenThereIsOneAndRemembersTheTouch) {
  for (const bool withDelegate : {true, false}) {
    SCOPED_TRACE(withDelegate ? "with a delegate" : "without one");
    QuickHintLabelView tip("lasso", {320, 480}, {0, 44, 320, 44});
    ToolTipStripRecordingDelegate delegate;
    if (withDelegate) tip.setDelegate(&delegate);
    EXPECT_FALSE(tip.isTapped());
    tip.touchesBegan({});
    EXPECT_TRUE(tip.isTapped());
    EXPECT_EQ(delegate.hides, withDelegate ? 1 : 0);
  }
}

// The root view's hierarchy alone owns the strip; the root menu's slot only watches it.
TEST_F(ToolTipStrip, AStripTheHierarchyDroppedIsNeitherHiddenNorRetitledButReplaced) {
  EditingRootMenu& menu = startRootMenu();
  menu.showQuickHintWithText("lasso");
  ASSERT_NE(onlyToolTip(), nullptr);
  onlyToolTip()->removeFromSuperview();

  menu.hideQuickHint();
  mainLoop.advanceByFrames(0.5);
  menu.showQuickHintWithText("eraser");
  QuickHintLabelView* tip = onlyToolTip();
  ASSERT_NE(tip, nullptr) << "a new strip, not a retitle of the dropped one";
  EXPECT_EQ(tip->hintLabel()->text(), "eraser");
  // The second dropped too: its pending hide finds nothing.
  tip->removeFromSuperview();
  mainLoop.advanceByFrames(1.5);
  EXPECT_TRUE(toolTips().empty());
}

}  // namespace
}  // namespace tool_tips_test
