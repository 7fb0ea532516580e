// The quick hints and the help overlay the root menu shows through the installed makers: the tool
// tips' case, one hint kept a second after its last text, a tapped hint, the help button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditingRootMenuTransientTest.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/Bundle.h"
#include "platform/ui/Button.h"
#include "tests/support/ScopedEnvironment.h"

namespace editing_root_menu_test {
namespace {

class EditingRootMenuTransientHints : public EditingRootMenuTransientTest {
 protected:
  // Null before any hint was made; the tests also read null here once the newest hint has left the
  // root view.
  EditingRootMenuTransientHint* lastHint() { return makers.hints.empty() ? nullptr : makers.hints.back().get(); }
  // Lets the hint on screen go.
  void letTheHintGo() {
    // Waits past the showing time plus the fade, with 0.1 to spare, so a hint that nothing keeps
    // has faded and been removed.
    mainLoop.advanceByFrames(EditingRootMenu::KQuickHintDuration + EditingRootMenu::KQuickHintFadeDuration + 0.1);
  }
};

// Each case either chooses a tool, whose tool tip shows as a hint, or asks for a menu's own hint
// directly.
TEST_F(EditingRootMenuTransientHints, ToolTipsAreLowerCaseAndHintsUpperCaseInTheCyrillicLook) {
  struct Case {
    const char* language;
    int tool;
    int parameter;
    const char* key;  // null: a menu's own hint "Draw a Line"
  };
  // Only "en" keeps the text's own case; "uk" and "ru" take the Cyrillic look.
  for (const Case& c : {Case{"en", EditingRootMenu::KToolRemoval, 0, "Object Removal"},
                        Case{"en", EditingRootMenu::KToolRemoval, 2, "Quick Repair"},
                        Case{"en", EditingRootMenu::KToolCloneStamp, 0, "Clone Stamp"},
                        Case{"uk", EditingRootMenu::KToolRemoval, 0, "Object Removal"},
                        Case{"ru", EditingRootMenu::KToolCloneStamp, 0, "Clone Stamp"},
                        Case{"en", 0, 0, nullptr},
                        Case{"uk", 0, 0, nullptr}}) {
    // The scoped object restores LANGUAGE at the end of each pass, so the cases do not leak into
    // each other.
    const testsupport::ScopedEnvironment language("LANGUAGE", c.language);
    // Any language other than "en" counts as the Cyrillic look here.
    const bool cyrillic = std::string(c.language) != "en";
    SCOPED_TRACE(std::string(c.language) + " " + (c.key ? c.key : "a menu's hint"));
    std::string expected;
    if (c.key != nullptr) {
      choose(c.tool, c.parameter);
      // The expected tool tip is the localized key, upper-cased by utf8ChangeCase only when
      // cyrillic is true.
      expected = utf8ChangeCase(platform::Bundle::mainBundle().localizedString(c.key), cyrillic);
    } else {
      rootMenu.showQuickHintWithText("Draw a Line");
      // For example, "Draw a Line" is expected as "DRAW A LINE" in "uk" but unchanged in "en".
      expected = cyrillic ? "DRAW A LINE" : "Draw a Line";
    }
    ASSERT_NE(lastHint(), nullptr);
    // A single text, because the previous case's hint was let go; otherwise a new text joins the
    // hint still up.
    EXPECT_EQ(lastHint()->texts, (std::vector<std::string>{expected}));
    letTheHintGo();
  }
  const ui::Size root = screen->view().frame().size;
  // The first case's hint is long gone, so its held view reads null.
  EXPECT_EQ(makers.hints.front().get(), nullptr) << "a hint leaves the root view";
  // The last hint was made with the root view's size.
  EXPECT_EQ(makers.hintRootSizes.back(), root);
}

TEST_F(EditingRootMenuTransientHints, TwoHintsWithinASecondKeepOneHintUntilASecondAfterTheSecond) {
  rootMenu.showQuickHintWithText("first");
  EditingRootMenuTransientHint* hint = lastHint();
  ASSERT_NE(hint, nullptr);
  const double bar = EditingRootMenu::topBarHeight();
  // The hint spans the screen's width just under the top bar, as tall as the bar.
  EXPECT_EQ(hint->frame(), ui::Rect(0, bar, screen->view().frame().size.width, bar));
  EXPECT_EQ(hint->superview(), &screen->view());
  // Half a second on, still inside the first hint's showing time.
  mainLoop.advance(0.5);
  rootMenu.showQuickHintWithText("second");
  // Still one hint, because the second text arrived as a new title on it.
  EXPECT_EQ(makers.hints.size(), 1u);
  EXPECT_EQ(hint->texts, (std::vector<std::string>{"first", "second"}));

  // The showing time counts from "second": 0.05 before it ends, the hint is still opaque.
  mainLoop.advanceByFrames(EditingRootMenu::KQuickHintDuration - 0.05);
  EXPECT_EQ(hint->alpha(), 1);
  mainLoop.advance(0.1);
  // The alpha already reads the fade's end value while the fade runs.
  EXPECT_EQ(hint->alpha(), 0) << "fading";
  // The hint rises 4 points from under the bar as it fades.
  EXPECT_EQ(hint->frame().origin.y, bar - 4) << "rising";
  mainLoop.advanceByFrames(EditingRootMenu::KQuickHintFadeDuration + 0.05);
  EXPECT_EQ(lastHint(), nullptr) << "removed";
}

TEST_F(EditingRootMenuTransientHints, ATappedHintStaysUntilItsOwnTouchHidesIt) {
  rootMenu.showQuickHintWithText("hint");
  EditingRootMenuTransientHint* hint = lastHint();
  // The menu reads this flag through isTapped when the showing time runs out, and the hint stays
  // while it is true.
  hint->tapped = true;
  letTheHintGo();
  ASSERT_EQ(lastHint(), hint);
  EXPECT_EQ(hint->alpha(), 1);

  hint->tapped = false;
  ASSERT_NE(hint->delegate, nullptr);
  // Clearing the flag and calling the delegate acts as the hint's own touch ending; after that, a
  // plain fade removes it.
  hint->delegate->hideQuickHint();
  mainLoop.advanceByFrames(EditingRootMenu::KQuickHintFadeDuration + 0.05);
  EXPECT_EQ(lastHint(), nullptr);
}

TEST_F(EditingRootMenuTransientHints, AHintLeftByAGoneRootMenuNoLongerReports) {
  auto other = std::make_unique<EditingRootMenu>();
  // A second root menu over the same view, whose hint the test keeps after the menu is destroyed.
  other->initRootMenuWithView(screen->view(), *screen);
  other->showQuickHintWithText("hint");
  EditingRootMenuTransientHint* hint = lastHint();
  ASSERT_NE(hint, nullptr);
  other.reset();
  // Destroying the menu clears the hint's delegate, so the hint keeps no pointer to the freed
  // menu.
  EXPECT_EQ(hint->delegate, nullptr);
  letTheHintGo();
  EXPECT_EQ(lastHint(), hint) << "nothing hides it any more";
}

TEST_F(EditingRootMenuTransientHints, TheWorkToolbarsHelpButtonFadesTheToolHelpIn) {
  // The count of running UI animations, used to see the fade start and finish.
  const int counterBefore = g_ui_animation_counter;
  ui::Button help;
  // The help tag is what makes the work toolbar's press open the tool help.
  help.setTag(TopToolBarView::kHelpTag);
  rootMenu.onTopWorkToolbarBtnpressed(help);
  EXPECT_EQ(makers.helpTexts, (std::vector<std::string>{"Tool help"}));
  ui::View* overlay = makers.help.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->superview(), &screen->view());
  // Exactly one animation, the overlay's fade-in, is running.
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1);
  mainLoop.advanceByFrames(EditingRootMenu::KHelpViewFadeDuration + 0.05);
  EXPECT_EQ(overlay->alpha(), 1);
  // Once the fade has ended, the counter is back to where it started.
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

}  // namespace
}  // namespace editing_root_menu_test
