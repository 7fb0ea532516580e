/*
 * Exercises the phone brush settings panel: how count and type pick its kind and controls, its
 * value label text, what slider moves and choice presses report to the recording delegate, how
 * current values move choices and sliders, the delayed close after a choice, silence once the
 * panel is released, per-language fonts, and the helpers that fit text to a box. makePanel puts
 * every panel at y 541 on the root, 375 × 126 unless a size is passed.
 */
#include "BrushSettingsTestSupport.h"

#include "Retouch/Sources/Controls/CustomButton.h"
#include "platform/ui/TextLayout.h"

#include <memory>

namespace {

using brushsettingstest::moveBrushSlider;
using brushsettingstest::RecordingBrushSettingsDelegate;

class BrushSettingsPanelViewTest : public brushsettingstest::BrushPanelsTest {
 protected:
  std::unique_ptr<BrushSettingsPanelView> makePanel(int count, int type, double width = 375, double height = 126) {
    return std::make_unique<BrushSettingsPanelView>(ui::Rect{0, 541, width, height}, &root, &delegate, count, type,
                                                    "Brush Settings");
  }

  RecordingBrushSettingsDelegate delegate;
};

// Counts the sliders for parameters 0, 1 and 2; slider() gives null for a parameter the panel
// lacks.
int brushSettingsPanelSliderCount(const BrushSettingsPanelView& panel) {
  int count = 0;
  for (int parameter = 0; parameter < 3; ++parameter) count += panel.slider(parameter) != nullptr;
  return count;
}

// Returns the choice buttons' normal-state titles in order, and an empty list for the slider
// kinds.
std::vector<std::string> brushSettingsPanelTitles(const BrushSettingsPanelView& panel) {
  std::vector<std::string> titles;
  for (CustomButton* button : panel.choiceButtons()) titles.push_back(button->titleForState(ui::kControlStateNormal));
  return titles;
}

TEST_F(BrushSettingsPanelViewTest, TheCountAndTypeChooseTheKindAndItsControls) {
  struct Case {
    int count, type;
    BrushSettingsKind kind;
    int sliders;
    std::vector<std::string> titles;
  };
  const std::vector<std::string> lines{"thin", "medium line", "thick"};
  const std::vector<std::string> mirroring{"no", "horizontal", "vertical", "diagonal"};
  // Counts 3 and 2 give the three-slider adjust panel, and counts 1 and -1 give the one-slider
  // remove panel, whatever the type. At count 0, type 3 gives the four mirroring choices, and
  // types 2 and 0 give the three line choices.
  for (const Case& c : {Case{3, 1, BrushSettingsKind::Adjust, 3, {}}, Case{2, 3, BrushSettingsKind::Adjust, 3, {}},
                        Case{1, 0, BrushSettingsKind::Remove, 1, {}}, Case{1, 3, BrushSettingsKind::Remove, 1, {}},
                        Case{-1, 2, BrushSettingsKind::Remove, 1, {}},
                        Case{0, 3, BrushSettingsKind::StampMirroring, 0, mirroring},
                        Case{0, 2, BrushSettingsKind::Lines, 0, lines}, Case{0, 0, BrushSettingsKind::Lines, 0, lines}}) {
    auto panel = makePanel(c.count, c.type);
    EXPECT_EQ(panel->kind(), c.kind) << c.count << "," << c.type;
    EXPECT_EQ(brushSettingsPanelSliderCount(*panel), c.sliders) << c.count << "," << c.type;
    EXPECT_EQ(brushSettingsPanelTitles(*panel), c.titles) << c.count << "," << c.type;
    EXPECT_EQ(panel->getView()->superview(), &root);
  }
}

TEST_F(BrushSettingsPanelViewTest, ValueLabelsPrintWholeNumbersRightAlignedInThreePlaces) {
  // Sizes round to whole points and are padded to three places before " px": 79.6 becomes " 80 px"
  // and 6 becomes "  6 px".
  for (const auto& [size, text] : {std::pair{50.f, " 50 px"}, std::pair{6.f, "  6 px"}, std::pair{79.6f, " 80 px"}}) {
    EXPECT_EQ(brushSizeValueText(size), text);
  }
  // Fractions show as percent the same way: 0.5 gives " 50 %" and 1 gives "100 %".
  for (const auto& [fraction, text] : {std::pair{0.5f, " 50 %"}, std::pair{1.f, "100 %"}, std::pair{0.f, "  0 %"}}) {
    EXPECT_EQ(brushPercentValueText(fraction), text);
  }
}

TEST_F(BrushSettingsPanelViewTest, ASliderReportsItsValueUnderItsIdAndItsLabelFollows) {
  auto panel = makePanel(3, 1);
  // Each move is reported as (value, parameter id) in the order made, and the label beside the
  // slider follows it; the size label is expected at alpha 0.
  moveBrushSlider(*panel->slider(kBrushParameterHardness), 0.5f);
  moveBrushSlider(*panel->slider(kBrushParameterSize), 31.f);
  ASSERT_EQ(delegate.values.size(), 2u);
  EXPECT_EQ(delegate.values[0], std::pair(0.5f, 1));
  EXPECT_EQ(delegate.values[1], std::pair(31.f, 0));
  EXPECT_EQ(panel->valueLabel(kBrushParameterHardness)->text(), " 50 %");
  EXPECT_EQ(panel->valueLabel(kBrushParameterSize)->text(), " 31 px");
  EXPECT_EQ(panel->valueLabel(kBrushParameterSize)->alpha(), 0);
}

TEST_F(BrushSettingsPanelViewTest, CurrentValuesMoveTheActiveChoiceOrTheSliders) {
  // On a lines panel the single value names the choice by tag, so the button tagged 2 becomes
  // active and every other button stays normal.
  auto lines = makePanel(0, 2, 375, 42);
  lines->setCurrentSliderValues({2});
  for (CustomButton* button : lines->choiceButtons()) {
    EXPECT_EQ(button->getCurrentState(), button->tag() == 2 ? CustomButton::kStateActive : CustomButton::kStateNormal)
        << button->tag();
  }

  auto adjust = makePanel(3, 1);
  // Three values set size, hardness and opacity in that order, and the labels follow: 0.9 shows "
  // 90 %".
  adjust->setCurrentSliderValues({40, 0.2f, 0.9f});
  EXPECT_FLOAT_EQ(adjust->slider(0)->getCurrentValue(), 40);
  EXPECT_FLOAT_EQ(adjust->slider(1)->getCurrentValue(), 0.2f);
  EXPECT_FLOAT_EQ(adjust->slider(2)->getCurrentValue(), 0.9f);
  EXPECT_EQ(adjust->valueLabel(2)->text(), " 90 %");
}

// An empty array used to be read at its first place, a two-number one at its third.
TEST_F(BrushSettingsPanelViewTest, AnEmptyArrayChangesNothingAndTwoNumbersSetOnlyTheSize) {
  auto adjust = makePanel(3, 1);
  adjust->setCurrentSliderValues({40, 0.2f, 0.9f});
  adjust->setCurrentSliderValues({});
  EXPECT_FLOAT_EQ(adjust->slider(0)->getCurrentValue(), 40);

  // With two numbers the size and its label take 60, while hardness stays 0.2 with its label at "
  // 20 %".
  adjust->setCurrentSliderValues({60, 0.7f});
  EXPECT_FLOAT_EQ(adjust->slider(0)->getCurrentValue(), 60);
  EXPECT_FLOAT_EQ(adjust->slider(1)->getCurrentValue(), 0.2f);
  EXPECT_FLOAT_EQ(adjust->slider(2)->getCurrentValue(), 0.9f);
  EXPECT_EQ(adjust->valueLabel(0)->text(), " 60 px");
  EXPECT_EQ(adjust->valueLabel(1)->text(), " 20 %");

  auto lines = makePanel(0, 2, 375, 42);
  lines->setCurrentSliderValues({1});
  lines->setCurrentSliderValues({});
  EXPECT_EQ(lines->choiceButtons()[1]->getCurrentState(), CustomButton::kStateActive);
}

TEST_F(BrushSettingsPanelViewTest, AChoiceIsReportedAtOnceAndTheCloseIsAskedForAFifthOfASecondLater) {
  struct Case {
    int type, tag, id;
  };
  for (const Case& c : {Case{3, 2, kBrushParameterStampMirroring}, Case{3, 3, kBrushParameterStampMirroring},
                        Case{2, 0, kBrushParameterLineThickness}}) {
    delegate = {};
    auto panel = makePanel(0, c.type, 375, 42);
    CustomButton* pressed = panel->choiceButtons()[c.tag];
    // A press reports (tag, id) at once, marks the button active with a 0.5 shadow opacity, and
    // leaves the others normal.
    pressed->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
    ASSERT_EQ(delegate.values.size(), 1u);
    EXPECT_EQ(delegate.values[0], std::pair(static_cast<float>(c.tag), c.id));
    EXPECT_EQ(pressed->getCurrentState(), CustomButton::kStateActive);
    EXPECT_DOUBLE_EQ(pressed->layer().shadowOpacity(), 0.5);
    for (CustomButton* other : panel->choiceButtons()) {
      if (other != pressed) {
        EXPECT_EQ(other->getCurrentState(), CustomButton::kStateNormal);
      }
    }
    // The close request comes after 0.2 seconds: none at 0.19, one by 0.21.
    advance(0.19);
    EXPECT_EQ(delegate.hideRequests, 0);
    advance(0.02);
    EXPECT_EQ(delegate.hideRequests, 1);
  }
}

// The panel may be closed another way before its delayed close fires, and its view may still
// fade in the root view after the panel went: neither may reach the gone panel.
TEST_F(BrushSettingsPanelViewTest, AGonePanelHearsNeitherItsDelayedCloseNorItsControls) {
  auto mirroring = makePanel(0, 3, 375, 42);
  mirroring->choiceButtons()[1]->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  CustomButton* left = mirroring->choiceButtons()[2];
  // The panel is released after its press but before the close is due. So 0.5 seconds later no
  // close has been asked for, and a press on a button it made adds no value.
  mirroring.reset();
  advance(0.5);
  EXPECT_EQ(delegate.hideRequests, 0);
  left->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(delegate.values.size(), 1u);

  auto adjust = makePanel(3, 1);
  CustomSliderView* slider = adjust->slider(0);
  adjust.reset();
  moveBrushSlider(*slider, 30);
  EXPECT_EQ(delegate.values.size(), 1u);
}

TEST_F(BrushSettingsPanelViewTest, CyrillicLanguagesAskForUpperCaseRobotoAndTheOthersLowerCaseBaronNeue) {
  struct Case {
    const char* language;
    const char* caption;
    const char* font;
    int captionMax, buttonMax;
  };
  // The LANGUAGE variable picks the text. Ukrainian and Russian get the upper-case caption in
  // Roboto-Medium, capped at 10 points for both caption and buttons; English gets the lower-case
  // caption in Baron Neue, capped at 12 for the caption and 11 for buttons.
  for (const Case& c : {Case{"uk", "РОЗМІР", "Roboto-Medium", 10, 10}, Case{"ru", "РАЗМЕР", "Roboto-Medium", 10, 10},
                        Case{"en", "size", "Baron Neue", 12, 11}}) {
    const testsupport::ScopedEnvironment language("LANGUAGE", c.language);
    auto adjust = makePanel(3, 1);
    ui::Label* caption = adjust->captionLabel(kBrushParameterSize);
    EXPECT_EQ(caption->text(), c.caption) << c.language;
    EXPECT_EQ(caption->font().fontName(), c.font) << c.language;
    EXPECT_LE(caption->font().pointSize(), c.captionMax) << c.language;
    // On a wide panel only the caption box's height (the largest size + 2) bounds the size: a
    // line of the largest size is a little taller than that with our fonts.
    auto wide = makePanel(3, 1, 1024, 126);
    EXPECT_LE(wide->captionLabel(0)->font().pointSize(), c.captionMax) << c.language;
    EXPECT_GE(wide->captionLabel(0)->font().pointSize(), c.captionMax - 1) << c.language;
    auto mirroring = makePanel(0, 3, 1024, 42);
    CustomButton* button = mirroring->choiceButtons()[0];
    EXPECT_EQ(button->titleLabel().font().pointSize(), c.buttonMax) << c.language;
    EXPECT_EQ(button->titleLabel().font().fontName(), c.font) << c.language;
  }
}

// Gives the height of text wrapped at word boundaries to the given width, with no line limit. It
// is used to check that a chosen size fits and that the next size up does not.
double brushSettingsPanelTextHeight(const std::string& text, const ui::Font& font, double width) {
  ui::TextStyle style;
  style.font = font;
  style.numberOfLines = 0;
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  return ui::TextLayout(ui::AttributedText{text, {}, 0}, style, width).size().height;
}

TEST_F(BrushSettingsPanelViewTest, FittingStepsDownByWholePointsToTheLargestSizeThatFitsAndNeverBelowFive) {
  struct Case {
    const char* text;
    double width, height;
  };
  for (const Case& c : {Case{"hardness", 200, 14}, Case{"medium line horizontal", 40, 14},
                        Case{"medium line horizontal", 30, 24}, Case{"diagonal diagonal diagonal", 4, 3}}) {
    ui::Label label;
    label.setText(c.text);
    label.setFont(*ui::Font::fontWithName("Baron Neue", 12));
    // sizeLabel returns the size it chose and must leave the label's frame as the box passed in.
    const int size = BrushSettingsPanelView::sizeLabel(label, {0, 0, c.width, c.height}, 12);
    ASSERT_GE(size, 5) << c.text << " " << c.width;
    EXPECT_EQ(label.frame(), ui::Rect(0, 0, c.width, c.height));
    // At the starting 12 there is nothing to compare. Otherwise size + 1 must be taller than the
    // box, and size itself must fit unless it was held at the floor of 5.
    if (size == 12) continue;
    const ui::Font font = *ui::Font::fontWithName("Baron Neue", 1);
    EXPECT_GT(brushSettingsPanelTextHeight(c.text, font.withSize(size + 1), c.width), c.height) << c.text;
    if (size > 5) {
      EXPECT_LE(brushSettingsPanelTextHeight(c.text, font.withSize(size), c.width), c.height) << c.text;
    }
  }
  ui::Label tiny;
  tiny.setText("diagonal diagonal diagonal");
  tiny.setFont(*ui::Font::fontWithName("Baron Neue", 12));
  // A box 4 points wide and 3 high fits no size, so the floor of 5 is returned.
  EXPECT_EQ(BrushSettingsPanelView::sizeLabel(tiny, {0, 0, 4, 3}, 12), 5);
}

TEST_F(BrushSettingsPanelViewTest, TheSmallestFittedSizeOfSeveralTextsOrTheLargestForNone) {
  auto panel = makePanel(1, 0);
  // With no strings the largest size, 12, comes back. Adding a long string lowers the result below
  // the 11 that "no" alone gets, so the smallest fitting size across the strings wins.
  EXPECT_EQ(panel->getFontSizeForStrings({}, {10, 10}, 12), 12);
  const int shortOnly = panel->getFontSizeForStrings({"no"}, {60, 13}, 11);
  const int withLong = panel->getFontSizeForStrings({"no", "horizontal mirroring"}, {60, 13}, 11);
  EXPECT_EQ(shortOnly, 11);
  EXPECT_LT(withLong, shortOnly);
}

}  // namespace
