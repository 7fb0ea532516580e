// Labels and fonts: the stand-in table, measuring with wrapping, line limits, spacing and kerning,
// fitting the font to the width, and glyphs drawn inside the label's frame only.
#include "ApplicationFixture.h"

#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

using ui::Font;
using ui::Label;

TEST(Font, NamesResolveToInstalledFacesOrTheirStandIns) {
  struct Case {
    const char* name;
    const char* installed;
  };
  for (const Case& c : {Case{"Roboto-Light", "Roboto-Light"}, Case{"BaronNeue", "Roboto-Black"},
                        Case{"Raleway-Regular", "Roboto-Light"}, Case{"HelveticaNeue-Bold", "Roboto-Bold"},
                        Case{"Arial", "Roboto-Regular"}, Case{"NeoSansW1G-Regular", "Roboto-Regular"},
                        Case{"DejaVuSans", "DejaVuSans"}}) {
    const auto font = Font::fontWithName(c.name, 12);
    ASSERT_TRUE(font) << c.name;
    EXPECT_EQ(font->installedName(), c.installed) << c.name;
    EXPECT_EQ(font->fontName(), c.name);
  }
  EXPECT_FALSE(Font::fontWithName("NoSuchFace-Regular", 12));
}

// The 300 x 40 frame plays no part in the sizes measured below, since sizeThatFits is given its
// own bounds. The font is dereferenced unchecked, so this face must resolve.
std::unique_ptr<Label> makeLabel(const std::string& text, double size = 16) {
  auto label = std::make_unique<Label>(ui::Rect{0, 0, 300, 40});
  label->setFont(*Font::fontWithName("Roboto-Regular", size));
  label->setText(text);
  return label;
}

TEST(Label, MeasuresOneLineOrWrapsWithinTheWidthUpToItsLineLimit) {
  auto owner = makeLabel("Remove unwanted objects from your photos");
  Label& label = *owner;
  // With the default line limit the text stays on one line, so its width goes past the 100 asked
  // for. A height between 16 and 24 is one line of a 16 point font.
  const ui::Size oneLine = label.sizeThatFits({100, 1000});
  EXPECT_GT(oneLine.width, 200) << "one line ignores the width";
  EXPECT_GT(oneLine.height, 16);
  EXPECT_LT(oneLine.height, 24);

  // Zero lifts the line limit, so the text wraps to at most 100 wide. At three lines or more its
  // height reaches three single-line heights, with 3 allowed for rounding.
  label.setNumberOfLines(0);
  const ui::Size wrapped = label.sizeThatFits({100, 1000});
  EXPECT_LE(wrapped.width, 100);
  EXPECT_GE(wrapped.height, 3 * oneLine.height - 3);

  label.setNumberOfLines(2);
  label.setLineBreakMode(ui::LineBreakMode::WordWrap);
  // A limit of 2 stops the height at two lines, within 2 of twice the single line, however many
  // lines the wrapped text would need.
  EXPECT_NEAR(label.sizeThatFits({100, 1000}).height, 2 * oneLine.height, 2);

  // Empty text measures zero by zero, not as one empty line.
  EXPECT_EQ(makeLabel("")->sizeThatFits({100, 100}), (ui::Size{0, 0}));
}

TEST(Label, LineSpacingAndKerningWidenTheText) {
  auto owner = makeLabel("Spacing test text that wraps");
  Label& plain = *owner;
  plain.setNumberOfLines(0);
  const ui::Size base = plain.sizeThatFits({80, 1000});

  // The trailing 10 goes only between lines, so the height gained depends on how many lines the
  // text wraps to at a width of 80.
  ui::AttributedText spaced{"Spacing test text that wraps", {}, 10};
  plain.setAttributedText(spaced);
  const ui::Size withSpacing = plain.sizeThatFits({80, 1000});
  EXPECT_GT(withSpacing.height, base.height + 10) << "at least two line gaps of 10";

  auto kernedOwner = makeLabel("ABCDEFGH");
  Label& kerned = *kernedOwner;
  // With the default single line the width is not limited, so the 0 x 0 bounds measure the full
  // run of text.
  const double before = kerned.sizeThatFits({0, 0}).width;
  // One run over characters 0 to 8 sets only the kerning of 2 and leaves both optional attributes
  // unset. Eight characters each gain 2, which adds 16; the tolerance of 2.5 also admits 14, with
  // no kerning after the last character.
  kerned.setAttributedText({"ABCDEFGH", {{0, 8, std::nullopt, std::nullopt, 2.0}}, 0});
  EXPECT_NEAR(kerned.sizeThatFits({0, 0}).width, before + 16, 2.5);
}

TEST(Label, FittingTheFontShrinksItToTheWidthButNotBelowTheMinimumScale) {
  auto owner = makeLabel("A rather long title for a narrow label", 20);
  Label& label = *owner;
  label.setFrame({0, 0, 150, 30});
  // Until fitting is turned on, fittedFont returns the 20 point font that was set, unchanged.
  EXPECT_EQ(label.fittedFont().pointSize(), 20) << "fitting is off by default";
  label.setAdjustsFontSizeToFitWidth(true);
  // A minimum scale of 0.3 puts the floor for the 20 point font at 6 points. Remeasuring the text
  // at the fitted size shows that it fits the 150 width.
  label.setMinimumScaleFactor(0.3);
  const Font fitted = label.fittedFont();
  EXPECT_LT(fitted.pointSize(), 20);
  EXPECT_GE(fitted.pointSize(), 6);
  EXPECT_LE(makeLabel("A rather long title for a narrow label", fitted.pointSize())->sizeThatFits({0, 0}).width, 150);

  label.setMinimumScaleFactor(0.9);
  // At 0.9 the floor is 18 points, above any size that would fit 150, so the font stops at the
  // floor.
  EXPECT_EQ(label.fittedFont().pointSize(), 18);
}

using LabelOnScreen = uitest::ApplicationTest;

TEST_F(LabelOnScreen, GlyphsAreDrawnInsideTheLabelsFrameOnly) {
  ui::Window& window = openWindow({240, 100});
  window.rootView().setBackgroundColor(ui::Color::white());
  // addSubview returns the added view through a base pointer, hence the cast back to Label.
  auto* label = static_cast<Label*>(window.rootView().addSubview(std::make_unique<Label>(ui::Rect{20, 30, 160, 40})));
  label->setFont(*Font::fontWithName("BaronNeue", 18));
  label->setText("Retouch your photos quickly");  // longer than the frame: truncated
  label->setTextColor(ui::Color::rgb(35, 40, 53));
  label->setTextAlignment(ui::TextAlignment::Center);
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  frame->writePNG(outputPath("label.png"));

  // A pixel counts as dark when its red channel is below 128, and the white background has none.
  // So any dark pixel outside x 20 to 180 and y 30 to 70 is a glyph drawn past the frame, and more
  // than 100 inside show that the truncated text was drawn.
  int inside = 0, outside = 0;
  for (int y = 0; y < frame->pixelHeight(); ++y) {
    for (int x = 0; x < frame->pixelWidth(); ++x) {
      const bool dark = frame->pixel(x, y)[0] < 128;
      const bool inFrame = x >= 20 && x < 180 && y >= 30 && y < 70;
      (inFrame ? inside : outside) += dark;
    }
  }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

}  // namespace
