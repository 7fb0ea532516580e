/*
 * Checks three shared look helpers. LanguageLook turns a language marker into a font choice and a
 * title case. BlurView builds its layers from a style and keeps them sized to its own frame. The
 * build variant is a shared setting that tests can switch and read back.
 */
#include <gtest/gtest.h>

#include "Retouch/Sources/Controls/BlurView.h"
#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/Controls/LanguageLook.h"

namespace {

TEST(LanguageLook, CyrillicMarkersAskForRobotoAndUpperCaseOthersForBaronNeueAndLowerCase) {
  struct Case {
    const char* marker;
    const char* font;
    const char* title;
  };
  // Only the upper-case markers UK and RU count as Cyrillic. Lower-case uk, an empty marker and EN
  // all get Baron Neue and lower-case titles, e.g. "Видалення Object" becomes "видалення object".
  for (const Case& c : {Case{"UK", "Roboto-Medium", "ВИДАЛЕННЯ OBJECT"}, Case{"RU", "Roboto-Medium", "ВИДАЛЕННЯ OBJECT"},
                        Case{"EN", "Baron Neue", "видалення object"}, Case{"", "Baron Neue", "видалення object"},
                        Case{"uk", "Baron Neue", "видалення object"}}) {
    const LanguageLook look = LanguageLook::forMarker(c.marker);
    EXPECT_EQ(look.fontName(), c.font) << c.marker;
    EXPECT_EQ(look.titleCase("Видалення Object"), c.title) << c.marker;
  }
  // The two-argument fontName returns its first name for a Cyrillic marker and its second
  // otherwise.
  EXPECT_EQ(LanguageLook::forMarker("RU").fontName("Roboto-Light", "BaronNeue"), "Roboto-Light");
  EXPECT_EQ(LanguageLook::forMarker("EN").fontName("Roboto-Light", "BaronNeue"), "BaronNeue");
}

TEST(BlurView, TheDarkStyleVeilsTheBackdropAndBothFollowTheViewsSize) {
  BlurView dark({0, 0, 200, 100});
  // The dark style builds two layers: index 0 blurs what lies behind, and index 1 dims it with
  // KDimmingAlpha. The light style builds only one.
  ASSERT_EQ(dark.subviews().size(), 2u);
  ui::View& backdrop = *dark.subviews()[0];
  EXPECT_GT(backdrop.layer().backdropBlurRadius(), 0);
  EXPECT_DOUBLE_EQ(dark.subviews()[1]->backgroundColor().alpha, BlurView::KDimmingAlpha);

  // The frames are read after layoutIfNeeded, so they must show the new 300 by 50 size rather than
  // the old 200 by 100.
  dark.setFrame({0, 0, 300, 50});
  dark.layoutIfNeeded();
  for (const auto& layer : dark.subviews()) EXPECT_EQ(layer->frame(), ui::Rect(0, 0, 300, 50));

  BlurView light({0, 0, 200, 100}, BlurView::Style::Light);
  EXPECT_EQ(light.subviews().size(), 1u);
}

TEST(BuildVariant, TheApplicationUnlessTheProgramSaysOtherwise) {
  EXPECT_FALSE(isExtensionBuild());
  // The variant is shared state, so the test sets it back to Application before it ends, leaving
  // the default that the first check relied on.
  setBuildVariant(BuildVariant::Extension);
  EXPECT_TRUE(isExtensionBuild());
  setBuildVariant(BuildVariant::Application);
  EXPECT_EQ(buildVariant(), BuildVariant::Application);
}

}  // namespace
