// The tool tip's bubble forms (nothing in the program shows them yet): their size around the one
// line of text, their place above the target, the pointer turned towards it, their looks; and the
// font shrinking that fits a label's text into a rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "Retouch/Help/ToolTips/QuickHintLabelView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLayout.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// The root size the bubbles place themselves in: a landscape phone, 568 by 320.
constexpr ui::Size kQuickHintBubbleRoot{568, 320};

// Selects the constructor: Dark uses the four arguments, and White adds a trailing 7.
enum class QuickHintBubbleForm { Dark, White };

std::unique_ptr<QuickHintLabelView> makeQuickHintBubble(QuickHintBubbleForm form, const std::string& text,
                                                        const ui::Rect& target, bool showInCenter) {
  if (form == QuickHintBubbleForm::Dark)
    return std::make_unique<QuickHintLabelView>(text, kQuickHintBubbleRoot, target, showInCenter);
  return std::make_unique<QuickHintLabelView>(text, kQuickHintBubbleRoot, target, showInCenter, 7);
}

// Returns the bubble's first ImageView subview as its pointer, or nullptr when the bubble has
// none.
ui::ImageView* quickHintBubblePointer(const QuickHintLabelView& bubble) {
  for (const auto& view : bubble.subviews())
    if (auto* pointer = dynamic_cast<ui::ImageView*>(view.get())) return pointer;
  return nullptr;
}

TEST(QuickHintBubbles, StandAboveTheTargetCentredOrAtItsLeftEdgeWithThePointerTurnedDown) {
  struct Case {
    const char* name;
    QuickHintBubbleForm form;
    bool showInCenter;
    ui::Rect target;
  };
  // Fractional target origins check that x and y are truncated, not rounded. The last target, near
  // the top, puts the bubble above the root view.
  for (const Case& c : {Case{"dark, centred", QuickHintBubbleForm::Dark, true, {100.6, 200, 40, 40}},
                        Case{"dark, at the target", QuickHintBubbleForm::Dark, false, {100.6, 200.7, 40, 40}},
                        Case{"white, at the target", QuickHintBubbleForm::White, false, {480, 150, 80, 10}},
                        Case{"dark, target at the top", QuickHintBubbleForm::Dark, false, {30, 10, 40, 40}}}) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<QuickHintLabelView> bubble = makeQuickHintBubble(c.form, "lasso", c.target, c.showInCenter);
    const ui::Label& label = *bubble->hintLabel();
    // The text's size on one unbounded line. The bubble is 20 wider and 16 higher than that line.
    const ui::Size line = label.sizeThatFits({0, 0});
    const double width = line.width + 20, height = line.height + 16;
    // A centred bubble takes its x from the root's midpoint; for example, a 60-wide bubble sits at
    // trunc(284 - 30) = 254. Any other bubble starts at the target's truncated left edge.
    const double x = c.showInCenter ? std::trunc(kQuickHintBubbleRoot.width / 2 - width / 2) : std::trunc(c.target.origin.x);
    // The bottom edge 0.3 bubble heights above the target's top, wherever that puts it.
    EXPECT_EQ(bubble->frame(), ui::Rect(x, std::trunc(c.target.origin.y - 1.3 * height), width, height));
    // The label is inset 10 from the left, is as wide as its line, and spans the bubble's full
    // height.
    EXPECT_EQ(label.frame(), ui::Rect(10, 0, line.width, height));
    EXPECT_EQ(bubble->layer().cornerRadius(), 10);
    EXPECT_EQ(bubble->layer().shadowOffset(), ui::Size(0, 2));
    EXPECT_FALSE(bubble->isUserInteractionEnabled());

    ui::ImageView* pointer = quickHintBubblePointer(*bubble);
    // A centred bubble has no pointer, so the pointer checks are skipped for it.
    if (c.showInCenter) {
      EXPECT_EQ(pointer, nullptr);
      continue;
    }
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(pointer->image(), nullptr);
    // The pointer art is mirrored downward, which turns it towards the target below the bubble.
    EXPECT_EQ(pointer->image()->imageOrientation(), platform::ImageOrientation::DownMirrored);
    const ui::Size art = pointer->image()->size();
    // Hanging from the bubble's bottom edge, centred on the bubble (not on the target), under the text.
    EXPECT_EQ(pointer->frame(), ui::Rect(width / 2 - art.width / 2, height, art.width, art.height));
    // The pointer is the first subview, so it is drawn behind every later subview.
    EXPECT_EQ(bubble->subviews().front().get(), pointer);
    EXPECT_EQ(pointer->layer().shadowOpacity(), bubble->layer().shadowOpacity());
  }
  // With the target at y = 10, the value 10 - 1.3 * height is negative for any height above about
  // 7.7. The bubble is not clamped into the root view.
  EXPECT_LT(makeQuickHintBubble(QuickHintBubbleForm::Dark, "lasso", {30, 10, 40, 40}, false)->frame().minY(), 0);
}

TEST(QuickHintBubbles, TheDarkBubbleFollowsTheLanguageAndTheWhiteOnesKeepRobotoLightAndTheTextsCase) {
  // With LANGUAGE set to uk, the dark bubble shows Roboto-Medium and upper-cases its text. Both
  // white forms keep Roboto-Light and the text as given.
  const testsupport::ScopedEnvironment language("LANGUAGE", "uk");
  const ui::Rect target{100, 200, 40, 40};
  struct Case {
    const char* name;
    std::unique_ptr<QuickHintLabelView> bubble;
    ui::Color background;
    ui::Color text;
    const char* font;
    const char* shown;
  };
  // The third case uses the two-argument constructor, which makes the centred white form.
  Case cases[] = {
      {"dark", makeQuickHintBubble(QuickHintBubbleForm::Dark, "Lasso", target, false), ui::Color::rgb(42, 46, 61, 0.53),
       ui::Color::white(), "Roboto-Medium", "LASSO"},
      {"white", makeQuickHintBubble(QuickHintBubbleForm::White, "Lasso", target, false), ui::Color::white(),
       ui::Color::black(), "Roboto-Light", "Lasso"},
      {"white, centred", std::make_unique<QuickHintLabelView>("Lasso", kQuickHintBubbleRoot), ui::Color::white(),
       ui::Color::black(), "Roboto-Light", "Lasso"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bubble->backgroundColor(), c.background);
    EXPECT_EQ(c.bubble->hintLabel()->textColor(), c.text);
    EXPECT_EQ(c.bubble->hintLabel()->font().fontName(), c.font);
    EXPECT_EQ(c.bubble->hintLabel()->text(), c.shown);
  }
}

TEST(QuickHintBubbles, TheWhiteCentredBubbleSitsInTheMiddleOfTheRootViewInWholePoints) {
  // Whole points: each free span is truncated through long before the integer halving. For
  // example, with a width of 135.5, long(432.5) = 432 gives an x of 216.
  const QuickHintLabelView bubble("a hint in the middle", kQuickHintBubbleRoot);
  const ui::Size line = bubble.hintLabel()->sizeThatFits({0, 0});
  const double width = line.width + 20, height = line.height + 16;
  EXPECT_EQ(bubble.frame(), ui::Rect(double(long(kQuickHintBubbleRoot.width - width) / 2),
                                     double(long(kQuickHintBubbleRoot.height - height) / 2), width, height));
  EXPECT_EQ(bubble.hintLabel()->frame(), ui::Rect(10, 0, line.width, height));
  EXPECT_EQ(quickHintBubblePointer(bubble), nullptr);
}

// The height of the text wrapped at width in the font.
double quickHintWrappedHeight(const std::string& text, const ui::Font& font, double width) {
  ui::TextStyle style;
  style.font = font;
  style.numberOfLines = 0;
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  // The text is laid out on its own, without a Label, so the measure does not depend on the label
  // under test.
  return ui::TextLayout({text, {}, 0}, style, width).size().height;
}

// sizeLabel gives the label the rectangle as its frame and picks a point size between 6 and 12,
// keeping the font's face.
TEST(QuickHintSizeLabel, ShrinksTheFontFromTwelveToTheFirstSizeThatFitsAndStopsAtSix) {
  const std::string text = "Mark a part of a line with one finger";
  struct Case {
    const char* name;
    ui::Rect rect;
    std::optional<double> expected;  // none: the largest size that fits, between 7 and 11
  };
  // The first rectangle fits the text at 12, the top of the range. The last fits it at no size, so
  // the font stops at the floor of 6. The middle case only checks that the chosen size is the
  // largest that fits.
  for (const Case& c : {Case{"room to spare", {5, 6, 400, 40}, 12.0},
                        Case{"a narrow box", {0, 0, 90, 36}, std::nullopt},
                        Case{"too small for any", {0, 0, 40, 2}, 6.0}}) {
    SCOPED_TRACE(c.name);
    // The label starts at 20 points, above the range, so a result of 12 shows the search begins at
    // 12 and not at the label's own size.
    QuickHintLabelView tip("", kQuickHintBubbleRoot, {0, 0, 320, 44});
    ui::Label label;
    label.setFont(*ui::Font::fontWithName("Roboto-Light", 20));
    label.setText(text);
    tip.sizeLabel(label, c.rect);
    EXPECT_EQ(label.frame(), c.rect);
    EXPECT_EQ(label.font().fontName(), "Roboto-Light");
    const double size = label.font().pointSize();
    if (c.expected) {
      EXPECT_EQ(size, *c.expected);
      continue;
    }
    EXPECT_GT(size, 6);
    EXPECT_LT(size, 12);
    // The chosen size fits the rectangle's height at its width and one point more would not, which
    // makes it the largest whole size that fits.
    EXPECT_LE(quickHintWrappedHeight(text, label.font(), c.rect.size.width), c.rect.size.height);
    EXPECT_GT(quickHintWrappedHeight(text, label.font().withSize(size + 1), c.rect.size.width), c.rect.size.height);
  }
}

}  // namespace
