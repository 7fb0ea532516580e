// The self-sizing label, the gallery's text measure and the small bar's centred title, the
// stack's bar that draws nothing, the plain screen controller, the blurred scroll view's backdrop.
#include "LabelsPixels.h"
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"
#include "Retouch/Sources/Controls/BlurScrollView.h"
#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/Controls/CustomViewController.h"
#include "Retouch/Sources/Controls/HiddenNavigationBar.h"
#include "Retouch/Sources/Controls/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextLayout.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace labels_test {
namespace {

// Checks the self-sizing label and the bars against sizes measured independently through
// labelsTextSize, which word-wraps text over any number of lines at a given width and line
// spacing. CustomLabel sizes its frame to its text at the frame's origin, capped by a maximum
// width, and adds its own spacing between wrapped lines. NavigationBar centres its title label
// using the one-line measure from VisualSettings. The hidden-bar cases render a red backdrop
// through LabelsPicture and read the pixel under the bar. BlurScrollView keeps its blurred
// backdrop beneath the content, sized to the content size.
ui::Size labelsTextSize(const std::string& text, const ui::Font& font, double width, double lineSpacing) {
  ui::TextStyle style;
  style.font = font;
  // numberOfLines 0 lets the text wrap over as many lines as the width needs.
  style.numberOfLines = 0;
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  return ui::TextLayout(ui::AttributedText{text, {}, lineSpacing}, style, width).size();
}

TEST(CustomLabel, AnEmptyTextLeavesNoRoomAtTheOrigin) {
  // An empty text collapses the frame to zero size but keeps the origin (10, 20).
  const CustomLabel label("", "Arial", 16, {10, 20, 100, 100}, 150);
  EXPECT_EQ(label.frame(), ui::Rect(10, 20, 0, 0));
  EXPECT_EQ(label.getMinimumWidth(), 0);

  // A label built from a frame alone has no text, and its minimum width starts at the frame's 120.
  CustomLabel measuring({0, 0, 120, 40});
  EXPECT_EQ(measuring.getMinimumWidth(), 120) << "starts as the frame's width";
  EXPECT_EQ(measuring.OptimizeUILabel(measuring), CustomLabel::KMeasureHeightLimit) << "an empty text measures the limit high";
  EXPECT_EQ(measuring.getMinimumWidth(), 120) << "and as wide as the label";
}

TEST(CustomLabel, AShortTextGivesANarrowLabelAsWideAsItsText) {
  const CustomLabel label("Back", "Arial", 16, {5, 6, 100, 100}, 160);
  // Measured with no width and no extra line spacing, then rounded up, which is how the label's
  // own frame is expected to come out.
  const ui::Size text = labelsTextSize("Back", *ui::Font::fontWithName("Arial", 16), 0, 0);
  EXPECT_EQ(label.frame(), ui::Rect(5, 6, std::ceil(text.width), std::ceil(text.height)));
  EXPECT_LT(label.frame().size.width, 160);
  EXPECT_EQ(label.getMinimumWidth(), float(std::ceil(text.width)));
  EXPECT_EQ(label.font().fontName(), "Arial");
  EXPECT_EQ(label.text(), "Back");
}

TEST(CustomLabel, ALongTextWrapsWithinTheMaximumWidthWithTheLabelsLineSpacing) {
  const std::string text = "Where the mask is black the colour is painted fully, where it is white nothing is painted";
  const CustomLabel label(text, "Arial", 14, {0, 0, 100, 100}, 120);
  const ui::Font font = *ui::Font::fontWithName("Arial", 14);
  const ui::TextStyle oneLine{font};
  const double lineHeight = ui::TextLayout(ui::AttributedText{"A", {}, 0}, oneLine, 0).size().height;
  const ui::Size plain = labelsTextSize(text, font, 120, 0);
  // The line count comes from dividing the wrapped height by the height of one line and rounding.
  // For example, 48 points of text with 16-point lines gives 3.
  const int lines = int(std::lround(plain.height / lineHeight));
  ASSERT_GT(lines, 2);
  EXPECT_LE(label.frame().size.width, 120);
  // Each of the lines - 1 gaps gains KLabelLineSpacing, so three lines add two gaps.
  EXPECT_EQ(label.frame().size.height, std::ceil(plain.height + (lines - 1) * CustomLabel::KLabelLineSpacing))
      << "three points more between each two lines";
  EXPECT_EQ(label.attributedText().lineSpacing, CustomLabel::KLabelLineSpacing) << "kept on the text after the font is set";
  EXPECT_EQ(label.numberOfLines(), 0);
}

TEST(CustomLabel, AttributedStringsCarryTheirFontAndLineSpacing) {
  // One run covers all six characters of the text. The font name asked for is reported, while a
  // different installed face draws it.
  const ui::AttributedText standard = CustomLabel::getAttributedStringForLabel("Export", 13);
  EXPECT_EQ(standard.lineSpacing, CustomLabel::KDefaultLineSpacing);
  ASSERT_EQ(standard.runs.size(), 1u);
  EXPECT_EQ(standard.runs[0].font->fontName(), "NeoSansW1G-Regular");
  EXPECT_EQ(standard.runs[0].font->installedName(), "Roboto-Regular");
  EXPECT_EQ(standard.runs[0].length, 6u);
  // An unknown face falls back to the system font at the size asked, and the line spacing of 2 is
  // kept.
  const ui::AttributedText unknown = CustomLabel::getAttributedStringForLabelWithText("x", 12, 2, "NoSuchFace-Regular");
  ASSERT_EQ(unknown.runs.size(), 1u);
  EXPECT_EQ(unknown.runs[0].font, ui::Font::systemFont(12)) << "as the label draws it";
  EXPECT_EQ(unknown.lineSpacing, 2);
}

TEST(VisualSettings, MeasuresOneLineRoundedUpAndNothingWithoutAFontOrText) {
  const ui::Font font = ui::Font::systemFont(18);
  const ui::Size measured = VisualSettings::getTextBoundsUsingFont(font, "Albums");
  const ui::Size exact = labelsTextSize("Albums", font, 0, 0);
  EXPECT_EQ(measured, ui::Size(std::ceil(exact.width), std::ceil(exact.height)));
  EXPECT_GT(measured.width, 0);
  // A missing font or an empty text measures as a zero size.
  EXPECT_EQ(VisualSettings::getTextBoundsUsingFont(std::nullopt, "Albums"), ui::Size());
  EXPECT_EQ(VisualSettings::getTextBoundsUsingFont(font, ""), ui::Size());
}

TEST(LabelsNavigationBar, CentresTheTitleInTheSystemFontOfEighteenPoints) {
  NavigationBar bar({0, 0, 320, 44});
  bar.setTitleText("ignored without a title label");
  auto* title = static_cast<ui::Label*>(bar.addSubview(std::make_unique<ui::Label>()));
  bar.setTitle(title);
  // The title is the text width plus KTitlePadding, centred at x = (320 - width) / 2 so that its
  // midpoint is 160, and at y = (44 - height) / 2.
  bar.setTitleText("Camera Roll");
  const ui::Size text = VisualSettings::getTextBoundsUsingFont(ui::Font::systemFont(18), "Camera Roll");
  const double width = text.width + NavigationBar::KTitlePadding;
  EXPECT_EQ(title->frame(), ui::Rect((320 - width) / 2, (44 - text.height) / 2, width, text.height));
  EXPECT_DOUBLE_EQ(title->frame().midX(), 160);
  EXPECT_EQ(title->text(), "Camera Roll");
  EXPECT_EQ(title->font(), ui::Font::systemFont(18));
}

// A red backdrop under a navigation stack whose bar is shown; the bar's middle pixel.
std::array<uint8_t, 4> labelsPixelUnderTheBar(std::unique_ptr<ui::NavigationController> navigation,
                                              const std::function<void(ui::NavigationBar&)>& restyle) {
  // The stack's view fills the 200 x 120 red backdrop, so any pixel its bar leaves undrawn shows
  // red.
  ui::View backdrop({0, 0, 200, 120});
  backdrop.setBackgroundColor(ui::Color::rgb(255, 0, 0));
  navigation->view().setFrame(backdrop.bounds());
  // The restyle runs before the stack's view joins the backdrop and is drawn.
  restyle(navigation->navigationBar());
  backdrop.addSubview(navigation->takeView());
  const LabelsPicture picture(backdrop);
  EXPECT_TRUE(picture.valid());
  // Detaching the view hands ownership back here, so the stack's view is released by this local
  // and not together with the backdrop.
  std::unique_ptr<ui::View> view = backdrop.subviews().back()->removeFromSuperview();
  return picture.at(100, 22);
}

std::unique_ptr<ui::NavigationController> labelsStack(bool hiddenBar) {
  if (!hiddenBar) return std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>());
  // The factory builds a HiddenNavigationBar for whatever frame the stack gives its bar.
  return std::make_unique<ui::NavigationController>(
      [](const ui::Rect& frame) { return std::make_unique<HiddenNavigationBar>(frame); }, std::make_unique<ui::ViewController>());
}

TEST(HiddenNavigationBar, WhatLiesUnderTheBarShowsWhateverTintOrTranslucencyItIsGiven) {
  const std::array<uint8_t, 4> red{255, 0, 0, 255};
  EXPECT_NE(labelsPixelUnderTheBar(labelsStack(false), [](ui::NavigationBar&) {}), red) << "the standard bar paints itself";
  EXPECT_EQ(labelsPixelUnderTheBar(labelsStack(true), [](ui::NavigationBar&) {}), red);
  EXPECT_EQ(labelsPixelUnderTheBar(labelsStack(true),
                                   [](ui::NavigationBar& bar) {
                                     // Even with a blue tint and translucency, the pixel under the
                                     // bar must stay red.
                                     bar.setBarTintColor(ui::Color::rgb(0, 0, 255));
                                     bar.setTranslucent(true);
                                   }),
            red);
  HiddenNavigationBar bar({0, 0, 100, 44});
  bar.setTranslucent(true);
  EXPECT_EQ(bar.layer().backdropBlurRadius(), 0) << "nothing blurred either";
}

TEST(CustomViewController, HidesTheStatusBarAndWhitensTheStacksBarItems) {
  testsupport::VirtualMainRunLoop runLoop;
  ui::NavigationController navigation(std::make_unique<ui::ViewController>());
  // The red tint set on the stack does not reach the pushed screen's Done button, whose title ends
  // up white.
  navigation.navigationBar().setTintColor(ui::Color::rgb(255, 0, 0));
  auto screen = std::make_unique<CustomViewController>();
  EXPECT_TRUE(screen->prefersStatusBarHidden());
  screen->setTitle("Settings");
  screen->navigationItem().rightBarButtonItem =
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, [] {});
  navigation.pushViewController(std::move(screen), false);
  ui::Button* done = navigation.navigationBar().rightButton();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->titleColorForState(ui::kControlStateNormal), ui::Color::white());
}

TEST(BlurScrollView, TheBackdropCoversTheFrameThenTheContentItIsGiven) {
  for (BlurScrollView::Style style : {BlurScrollView::Style::Dark, BlurScrollView::Style::Light, BlurScrollView::Style::VisualEffect}) {
    BlurScrollView scroll({0, 0, 300, 80}, style);
    ui::View* backdrop = scroll.blurSubView();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(scroll.subviews().front().get(), backdrop) << "beneath the content";
    EXPECT_GT(backdrop->layer().backdropBlurRadius(), 0);
    EXPECT_EQ(backdrop->frame(), ui::Rect(0, 0, 300, 80));

    // Widening the content to 900 widens the backdrop with it.
    scroll.updateContentSize({900, 80});
    EXPECT_EQ(scroll.contentSize(), ui::Size(900, 80));
    EXPECT_EQ(backdrop->frame(), ui::Rect(0, 0, 900, 80));
    // An offset of 600 with a bounds width of 300 puts the bounds' right edge at 900, which is the
    // backdrop's right edge.
    scroll.setContentOffset({600, 0});
    EXPECT_EQ(backdrop->frame().maxX(), scroll.bounds().maxX()) << "still under the far end";

    // Only the dark style adds a veil view inside the backdrop, at KDarkVeilAlpha.
    const bool veiled = style == BlurScrollView::Style::Dark;
    ASSERT_EQ(backdrop->subviews().size(), veiled ? 1u : 0u);
    if (veiled) {
      // Layout must run before the check so the veil is resized to the 900-wide backdrop.
      backdrop->layoutIfNeeded();
      EXPECT_EQ(backdrop->subviews()[0]->frame(), ui::Rect(0, 0, 900, 80)) << "the veil follows the backdrop";
      EXPECT_DOUBLE_EQ(backdrop->subviews()[0]->backgroundColor().alpha, BlurScrollView::KDarkVeilAlpha);
    }
  }
}

}  // namespace
}  // namespace labels_test
