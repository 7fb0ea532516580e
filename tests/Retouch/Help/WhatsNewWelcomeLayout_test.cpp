// The pager's geometry for the phone and tablet heights, its title's accents, and the page index.
#include "Retouch/Help/WhatsNewWelcomeLayout.h"
#include "Retouch/Help/WhatsNewWelcomeTitle.h"

#include <gtest/gtest.h>

namespace {

struct WhatsNewWelcomeLayoutCase {
  const char* name;
  ui::Size view;
  EWelcomeViewType type;
  bool tablet;
  double H, V, A, titleSize, subTitleSize;
};

// Each case gives the view size, the type and the tablet flag, together with the expected usable
// height H, the video height V, the text area height A and the font sizes. On a phone, the
// what's-new view is 44 points taller than H (612 − 44 = 568), while on the tablet H is the whole
// 620. The 568 phone and the tablet welcome use a 0.5 and 0.3 split. The taller phones, and the
// tablet what's-new, use 0.55 for the video.
TEST(WhatsNewWelcomeLayout, HeightsChooseTheFractionsAndFontSizes) {
  const WhatsNewWelcomeLayoutCase cases[] = {
      {"phone 568 welcome", {320, 568}, EWelcomeViewTypeWelcome, false, 568, 284, 0.3 * 568 - 44, 17, 14},
      {"phone 667 welcome", {375, 667}, EWelcomeViewTypeWelcome, false, 667, 0.55 * 667, 0.25 * 667 - 44, 18, 14},
      {"phone 736 welcome", {414, 736}, EWelcomeViewTypeWelcome, false, 736, 0.55 * 736, 0.25 * 736 - 44, 18, 15},
      {"phone 568 what's new", {320, 612}, EWelcomeViewTypeWhatsNew, false, 568, 284, 22 + 0.3 * 568, 17, 14},
      {"phone 667 what's new", {375, 711}, EWelcomeViewTypeWhatsNew, false, 667, 0.55 * 667, 22 + 0.25 * 667, 18, 14},
      {"tablet welcome", {540, 620}, EWelcomeViewTypeWelcome, true, 620, 310, 0.3 * 620 - 44, 17, 14},
      {"tablet what's new", {540, 620}, EWelcomeViewTypeWhatsNew, true, 620, 0.55 * 620, 22 + 0.2 * 620, 17, 14},
  };
  for (const WhatsNewWelcomeLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layout = WhatsNewWelcomeLayout::forSize(c.view, c.type, c.tablet);
    EXPECT_DOUBLE_EQ(layout.height, c.H);
    EXPECT_DOUBLE_EQ(layout.videoHeight, c.V);
    EXPECT_DOUBLE_EQ(layout.textAreaHeight, c.A);
    EXPECT_EQ(layout.titleFontSize(), c.titleSize);
    EXPECT_EQ(layout.subTitleFontSize(), c.subTitleSize);
    // On the welcome, the four parts add up to the view height. For the 568 phone that means 284 +
    // 126.4 + buttonHeight + headerHeight = 568.
    if (c.type == EWelcomeViewTypeWelcome) {
      EXPECT_DOUBLE_EQ(layout.headerHeight() + layout.videoHeight + layout.textAreaHeight + layout.buttonHeight,
                       c.view.height)
          << "header, pages and Get Started fill the view";
      EXPECT_EQ(layout.getStartedFrame(c.view.height), (ui::Rect{0, c.view.height - 44, c.view.width, 44}));
    } else {
      // Without Get Started, the header is 0.2 H plus 22. For the 568 phone that is 113.6 + 22 =
      // 135.6.
      EXPECT_DOUBLE_EQ(layout.headerHeight(), 0.2 * c.H + 22);
      EXPECT_EQ(layout.getStartedFrame(c.view.height).size.height, 0) << "no Get Started to see";
    }
  }
}

// The phone's video is 1.671 × 284 = 474.564 wide, wider than the 320 view. Centring it gives x =
// (320 − 474.564) / 2 = −77.282, while page 2 sits at x = 0. On the tablet, every page spans the
// 540-point width.
TEST(WhatsNewWelcomeLayout, VideosAreCentredButTheLastPhonePageIsAtTheLeftEdge) {
  const auto phone = WhatsNewWelcomeLayout::forSize({320, 568}, EWelcomeViewTypeWelcome, false);
  const double width = 1.671 * 284;
  EXPECT_EQ(phone.videoFrame(0), (ui::Rect{(320 - width) / 2, 0, width, 284}));
  EXPECT_EQ(phone.videoFrame(1), phone.videoFrame(0));
  EXPECT_EQ(phone.videoFrame(2), (ui::Rect{0, 0, width, 284}));
  const auto tablet = WhatsNewWelcomeLayout::forSize({540, 620}, EWelcomeViewTypeWelcome, true);
  for (int page = 0; page < 3; ++page) EXPECT_EQ(tablet.videoFrame(page), (ui::Rect{0, 0, 540, 540 * 0.59814815}));
}

// The page is the offset divided by the width, kept within 0 and pages − 1. For example, 319.9 /
// 320 gives 0, 700 / 320 = 2.19 gives 2, 960 / 320 = 3 is clamped to 2, and −40 is clamped to 0. A
// width of 0 or less gives −1 instead of a division.
TEST(WhatsNewWelcomeLayout, ThePageIndexNeverDividesByZeroNorPointsPastThePages) {
  struct Case {
    double offset, width;
    int page;
  };
  const Case cases[] = {{0, 320, 0},      {319.9, 320, 0},  {320, 320, 1}, {700, 320, 2},
                        {960, 320, 2},    {5000, 320, 2},   {-40, 320, 0}, {100, 0, -1},
                        {0, 0, -1},       {100, -320, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " width " << c.width);
    EXPECT_EQ(whatsNewWelcomePageIndex(c.offset, c.width, 3), c.page);
  }
}

// Returns the first run that carries a kerning (kern true) or a colour (kern false), or null when
// there is none.
const ui::AttributedRun* welcomeTitleRunWith(const ui::AttributedText& text, bool kern) {
  for (const ui::AttributedRun& run : text.runs)
    if (kern ? run.kerning.has_value() : run.color.has_value()) return &run;
  return nullptr;
}

// Each case lists the expected accented text and the one-character kerned run just before it. A
// title without the product word gets only the font run.
TEST(WhatsNewWelcomeTitle, TheProductWordIsTwoTonedWithAGapFoundBySearch) {
  struct Case {
    const char* title;
    bool upper;
    const char* accented;  // null: no accent and no kern
    const char* kerned;
  };
  const Case cases[] = {
      {"welcome to the new\nmendora", false, "dora", "n"},
      {"ДОБРО ПОЖАЛОВАТЬ В НОВУЮ\nMENDORA", true, "DORA", "N"},
      {"men of the new\nmendora", false, "dora", "n"},  // the first "men" lacks the following "d"
      {"bienvenue", false, nullptr, nullptr},
  };
  const ui::Font font = ui::Font::systemFont(17);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const ui::AttributedText text = WhatsNewWelcomeTitle::attributedTitle(c.title, font, LanguageLook{c.upper});
    EXPECT_EQ(text.text, c.title);
    ASSERT_FALSE(text.runs.empty());
    // The first run carries the font and covers the whole text. The accent and the kern are later
    // runs laid over parts of it.
    EXPECT_EQ(text.runs[0].length, text.text.size()) << "the title font over the whole text";
    const ui::AttributedRun* accent = welcomeTitleRunWith(text, false);
    const ui::AttributedRun* kern = welcomeTitleRunWith(text, true);
    if (!c.accented) {
      EXPECT_FALSE(accent);
      EXPECT_FALSE(kern);
      continue;
    }
    ASSERT_TRUE(accent && kern);
    EXPECT_EQ(text.text.substr(accent->start, accent->length), c.accented);
    EXPECT_EQ(*accent->color, ui::Color::rgb(1, 186, 131));
    EXPECT_EQ(text.text.substr(kern->start, kern->length), c.kerned);
    EXPECT_EQ(kern->start + 1, accent->start) << "the gap opens right before the accent";
    EXPECT_EQ(*kern->kerning, 4.0);
  }
}

}  // namespace
