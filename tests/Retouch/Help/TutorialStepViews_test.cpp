// The step views of a tutorial article: the short summary lines, the titled groups of the full text
// and the steps inside them, measured for a width as the article screen stacks them.
#include "HelpScreenFixture.h"
#include "Retouch/Help/TutorialStepContainerView.h"
#include "Retouch/Help/TutorialStepView.h"
#include "Retouch/Help/TutorialsShortStepView.h"

#include <gtest/gtest.h>

namespace {

// Long enough to wrap past the 50-point icon circle, so the step views take the branch that starts
// the text at y 5 instead of centring it on the circle.
constexpr const char* kTutorialStepViewsLongText =
    "A step text long enough to wrap over many lines in a narrow group, so that it stands taller than the "
    "fifty-point circle of its icon and starts a little below the circle's top edge instead of centring.";

// Builds one record keyed as the step views read it; a missing icon still stores the key, holding
// the null marker, as the article data does for group records, and the cell type is stored as the
// enum's integer.
TutorialRecord tutorialStepViewsRecord(const std::string& title, const std::string& description,
                                       std::optional<std::string> icon, TutorialCellType type) {
  return {{TutorialsData::kTitle, platform::PropertyList::string(title)},
          {TutorialsData::kDescription, platform::PropertyList::string(description)},
          {TutorialsData::kIconResName, icon ? platform::PropertyList::string(*icon) : TutorialsData::nullMarker()},
          {TutorialsData::kTypeOfCell, platform::PropertyList::integer(static_cast<int>(type))}};
}

// Every test starts on a phone, set after the base fixture's own setup; a test that needs another
// screen calls useDevice itself.
class TutorialStepViewsTest : public HelpScreenTest {
 protected:
  void SetUp() override {
    HelpScreenTest::SetUp();
    usePhone();
  }

  // A group as the article screen makes one: built for the width, then framed to its height.
  static std::unique_ptr<TutorialStepContainerView> makeGroup(const TutorialSection& records, uint64_t scheme,
                                                             double width = 320) {
    // The 100-point height is only a placeholder: getTotalHeight, measured for the given width,
    // then sets the frame height the group would have on the article screen.
    auto group = std::make_unique<TutorialStepContainerView>(ui::Rect{0, 0, width, 100}, records, scheme);
    group->setFrame({0, 0, width, group->getTotalHeight()});
    return group;
  }

  // Short step i of n, with its lines, as the article screen stacks them.
  static std::unique_ptr<TutorialsShortStepView> makeShortStep(bool last, double width = 320) {
    // The 10-point height is a placeholder, and the step title and sentence are fixed, so all
    // short-step tests measure the same texts.
    auto view = std::make_unique<TutorialsShortStepView>(ui::Rect{0, 0, width, 10}, "Step 1",
                                                         "Mark an object with Lasso or Brush.");
    // Read before the lines are added: once the underline exists getTotalHeight grows by 1.5, so
    // the frame height leaves the underline out.
    const double height = view->getTotalHeight();
    view->setFrame({0, 0, width, height});
    // Lines are drawn for every step but the last, placed 1.5 points above the height passed here.
    view->addGreenAndSeparatorLine(!last, height);
    return view;
  }

  // Only TutorialStepView children are kept, skipping the title strip and the grey and green
  // lines; checkStack assumes this subview order is their top-to-bottom order.
  static std::vector<const ui::View*> stepsOf(const TutorialStepContainerView& group) {
    std::vector<const ui::View*> steps;
    for (const auto& child : group.subviews())
      if (dynamic_cast<const TutorialStepView*>(child.get())) steps.push_back(child.get());
    return steps;
  }

  // Searches direct children only and returns the first label; it throws instead of returning
  // null, so a view without a label fails the test rather than dereferencing nothing.
  static const ui::Label& labelOf(const ui::View& view) {
    for (const auto& child : view.subviews())
      if (auto* label = dynamic_cast<const ui::Label*>(child.get())) return *label;
    throw std::runtime_error("no label");
  }
};

// The ordinary scheme 0 draws a clear group with a 38-point grey strip, grey line and green
// underline; the dark scheme 1 draws a coloured group with a clear 50-point strip and no lines.
TEST_F(TutorialStepViewsTest, GroupSchemesDrawTheOrdinaryAndTheDarkTipsGroup) {
  struct Case {
    const char* language;
    uint64_t scheme;
    ui::Color background;
    double stripHeight;
    ui::Color stripColor;
    ui::Color titleColor;
    ui::Color stepTextColor;
    bool lines;
  };
  const ui::Color grey = ui::Color::rgb(247, 247, 247);
  const Case cases[] = {
      {"en", 0, ui::Color::clear(), 38, grey, ui::Color::rgb(162, 161, 161), ui::Color::rgb(65, 70, 81), true},
      {"ru", 0, ui::Color::clear(), 38, grey, ui::Color::rgb(162, 161, 161), ui::Color::rgb(65, 70, 81), true},
      {"en", 1, ui::Color::rgb(1, 40, 50), 50, ui::Color::clear(), ui::Color::white(), ui::Color::rgb(164, 169, 179),
       false},
      {"ru", 1, ui::Color::rgb(1, 40, 50), 50, ui::Color::clear(), ui::Color::white(), ui::Color::rgb(164, 169, 179),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " scheme " + std::to_string(c.scheme));
    // LANGUAGE is set before the group is built and restored when the iteration ends, so each
    // case's title text and font follow its own language.
    testsupport::ScopedEnvironment inLanguage("LANGUAGE", c.language);
    const auto group = makeGroup({tutorialStepViewsRecord("Tips", "Some text.", std::nullopt, TutorialCellType::Note)},
                                 c.scheme);
    EXPECT_EQ(group->backgroundColor(), c.background);
    // The title strip is expected as the group's first subview.
    const ui::View& strip = *group->subviews().at(0);
    EXPECT_EQ(strip.frame(), (ui::Rect{0, 0, 320, c.stripHeight}));
    EXPECT_EQ(strip.backgroundColor(), c.stripColor);
    const ui::Label& title = labelOf(strip);
    EXPECT_EQ(title.textColor(), c.titleColor);
    // Russian shows the title upper case, English lower case.
    EXPECT_EQ(title.text(), std::string(c.language) == "ru" ? "TIPS" : "tips");
    EXPECT_EQ(title.font().fontName(), std::string(c.language) == "ru" ? "Roboto-Medium" : "BaronNeue");
    EXPECT_EQ(labelOf(*stepsOf(*group).at(0)).textColor(), c.stepTextColor);

    // The Latin face sits 2 points lower: in the dark scheme an English title ends at y 52, a
    // Russian one at 50.
    const double latinShift = std::string(c.language) == "en" ? 2 : 0;
    if (c.scheme == 1) {
      // Resting on the strip's bottom, the Latin face 2 points lower.
      EXPECT_DOUBLE_EQ(title.frame().maxY(), 50 + latinShift);
    } else {
      // In the ordinary scheme the title fills the strip's 38-point height from its top.
      EXPECT_EQ(title.frame().minY(), 0);
      EXPECT_EQ(title.frame().size.height, 38);
    }
    const ui::View* greyLine = group->viewWithTag(TutorialStepContainerView::kGreyLineTag);
    const ui::View* underline = group->viewWithTag(TutorialStepContainerView::kGreenUnderlineTag);
    // Asserted so the frames below are never read from a null pointer; without lines the case ends
    // at the continue.
    ASSERT_EQ(greyLine != nullptr, c.lines);
    ASSERT_EQ(underline != nullptr, c.lines);
    if (!c.lines) continue;
    // Both lines start at y 38, the strip's bottom edge; the grey one spans the whole 320-point
    // width, the 1.5-point green one only the title's x and width.
    EXPECT_EQ(greyLine->frame(), (ui::Rect{0, 38, 320, 1}));
    EXPECT_EQ(greyLine->backgroundColor(), ui::Color::rgb(191, 191, 191));
    EXPECT_EQ(underline->frame(), (ui::Rect{title.frame().minX(), 38, title.frame().size.width, 1.5}));
    EXPECT_EQ(underline->backgroundColor(), ui::Color::rgb(0, 190, 140));
  }
}

// A title that fits is centred on x 55, the middle of the 50-point icon circle at x 30 (30 + 50 /
// 2); one too long for that is left-aligned at x 30 with its fitted width, in both schemes.
TEST_F(TutorialStepViewsTest, AShortTitleIsCentredOverTheIconColumnAndALongOneStartsAtIt) {
  for (const uint64_t scheme : {TutorialStepContainerView::kOrdinaryScheme, TutorialStepContainerView::kDarkScheme}) {
    SCOPED_TRACE(scheme);
    const auto shortTitled = makeGroup({tutorialStepViewsRecord("Go", "x", std::nullopt, TutorialCellType::Step)}, scheme);
    const ui::Label& shortTitle = labelOf(*shortTitled->subviews().at(0));
    EXPECT_EQ(shortTitle.textAlignment(), ui::TextAlignment::Center);
    EXPECT_LE(shortTitle.frame().size.width, 60);
    EXPECT_NEAR(shortTitle.frame().midX(), 55, 1e-4);

    const auto longTitled =
        makeGroup({tutorialStepViewsRecord("Removing unwanted objects", "x", std::nullopt, TutorialCellType::Step)},
                  scheme);
    const ui::Label& longTitle = labelOf(*longTitled->subviews().at(0));
    EXPECT_EQ(longTitle.textAlignment(), ui::TextAlignment::Left);
    EXPECT_EQ(longTitle.frame().minX(), 30);
    EXPECT_EQ(longTitle.frame().size.width, longTitle.sizeThatFits({}).width);
    // Confirms the long title is wide enough to take the left-aligned branch rather than the
    // centred one.
    EXPECT_GT(longTitle.frame().size.width + 10, 60);
  }
}

// Text starts at x 110 (30 margin + 50 circle + 30 gap) when there is an icon name or the step is
// a sub-step, else at x 30; the width keeps a 30-point right margin, e.g. 320 - 110 - 30 = 180.
TEST_F(TutorialStepViewsTest, StepTextStartsPastTheIconColumnWhenItHasAnIconOrIsASubStep) {
  struct Case {
    const char* icon;
    bool subStep;
    double textLeft;
    bool circle;
  };
  // A name with no bundle image still gives the (empty) white circle.
  const Case cases[] = {{"no_such_icon.png", false, 110, true},
                        {"no_such_icon.png", true, 110, true},
                        {"", true, 110, false},
                        {"", false, 30, false}};
  // An empty name gives no circle even for a sub-step, which is still indented to 110.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.icon) + (c.subStep ? " sub-step" : " step"));
    const TutorialStepView step({0, 0, 320, 50}, c.icon, "One line.", c.subStep, ui::Color::black());
    const ui::Label& text = labelOf(step);
    EXPECT_EQ(text.frame().minX(), c.textLeft);
    EXPECT_EQ(text.frame().size.width, 320 - c.textLeft - 30);
    // With a circle it is the first subview; without one the label comes first, so the pointers
    // are equal.
    const ui::View* circle = step.subviews().front().get();
    EXPECT_EQ(circle != &text, c.circle);
    if (c.circle) {
      EXPECT_EQ(circle->frame(), (ui::Rect{30, 0, 50, 50}));
      // A corner radius of half the 50-point side makes the square a circle.
      EXPECT_EQ(circle->layer().cornerRadius(), 25);
      EXPECT_EQ(circle->backgroundColor(), ui::Color::white());
    }
  }
}

// One line of text is centred on the circle (midY 25) and the step is 50 high; text taller than
// the circle starts at y 5 and sets the height alone; without an icon the text starts at the top.
TEST_F(TutorialStepViewsTest, StepHeightFollowsTheCircleOrTheText) {
  const TutorialStepView shortWithIcon({0, 0, 320, 50}, "no_such_icon.png", "One line.", false, ui::Color::black());
  const ui::Rect oneLine = labelOf(shortWithIcon).frame();
  EXPECT_LT(oneLine.size.height, 50);
  EXPECT_DOUBLE_EQ(oneLine.midY(), 25);
  EXPECT_EQ(shortWithIcon.getTotalHeight(), 50);

  const TutorialStepView longWithIcon({0, 0, 320, 50}, "no_such_icon.png", kTutorialStepViewsLongText, false,
                                      ui::Color::black());
  const ui::Rect tall = labelOf(longWithIcon).frame();
  ASSERT_GT(tall.size.height, 50);
  EXPECT_EQ(tall.minY(), 5);
  // The 5-point offset is not added to the total height.
  EXPECT_EQ(longWithIcon.getTotalHeight(), tall.size.height);

  const TutorialStepView withoutIcon({0, 0, 320, 50}, "", "One line.", false, ui::Color::black());
  EXPECT_EQ(labelOf(withoutIcon).frame().minY(), 0);
  EXPECT_EQ(withoutIcon.getTotalHeight(), labelOf(withoutIcon).frame().size.height);
}

// The steps stack 25 points apart under the strip, and a new width restacks them at their new heights.
TEST_F(TutorialStepViewsTest, GroupStacksItsStepsAndRestacksThemForANewWidth) {
  // A titled step without an icon, then an indented sub-step with a circle and one without.
  const TutorialSection records = {
      tutorialStepViewsRecord("Step 2", "Mark the content:", std::nullopt, TutorialCellType::Step),
      tutorialStepViewsRecord("", kTutorialStepViewsLongText, std::string("no_such_icon.png"), TutorialCellType::SubStep),
      tutorialStepViewsRecord("", kTutorialStepViewsLongText, std::nullopt, TutorialCellType::SubStep)};
  // Built at 768 so the later 320 width must restack the steps at new, taller heights.
  auto group = makeGroup(records, TutorialStepContainerView::kOrdinaryScheme, 768);
  // The first step sits at 63 (38 strip + 25 gap); each next one sits at the previous y plus its
  // height plus 25, and the group's total height equals the last y, trailing gap included.
  const auto checkStack = [&](double width) {
    double y = 38 + 25;
    for (const ui::View* view : stepsOf(*group)) {
      const auto& step = static_cast<const TutorialStepView&>(*view);
      EXPECT_EQ(step.frame(), (ui::Rect{0, y, width, step.getTotalHeight()}));
      y += step.getTotalHeight() + 25;
    }
    EXPECT_NEAR(group->getTotalHeight(), y, 1e-3);
  };
  ASSERT_EQ(stepsOf(*group).size(), 3u);
  checkStack(768);
  const double wideHeight = group->getTotalHeight();

  // Narrower text wraps over more lines, so the group grows; the grey line is resized to the new
  // width and the sub-step keeps its x 110 indent.
  group->updateControlsToFitSize({320, 568});
  checkStack(320);
  EXPECT_GT(group->getTotalHeight(), wideHeight);
  EXPECT_EQ(group->viewWithTag(TutorialStepContainerView::kGreyLineTag)->frame().size.width, 320);
  EXPECT_EQ(labelOf(*stepsOf(*group).at(2)).frame().minX(), 110);
}

// The step label is lower case in English and upper case in Russian, and both labels sit at
// language-dependent heights (15 or 12, 11 or 12).
TEST_F(TutorialStepViewsTest, ShortStepColumnAndSentenceOnANarrowPhone) {
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    testsupport::ScopedEnvironment inLanguage("LANGUAGE", language);
    const bool latin = std::string(language) == "en";
    const auto view = makeShortStep(false);
    // The step label and the sentence are expected as the first two subviews, in that order.
    const auto& step = static_cast<const ui::Label&>(*view->subviews().at(0));
    const auto& sentence = static_cast<const ui::Label&>(*view->subviews().at(1));
    EXPECT_EQ(step.text(), latin ? "step 1" : "STEP 1");
    EXPECT_EQ(step.frame().minY(), latin ? 15 : 12);
    // Centred in the 48-point column that starts at 25.
    ASSERT_LT(step.frame().size.width, 48);
    EXPECT_NEAR(step.frame().midX(), 25 + 24, 1e-4);
    // The sentence starts at x 88 and is at most 222 wide, ending by x 310 on a 320-point view.
    EXPECT_EQ(sentence.frame().minX(), 88);
    EXPECT_EQ(sentence.frame().minY(), latin ? 11 : 12);
    EXPECT_LE(sentence.frame().size.width, 222);
    EXPECT_GT(sentence.frame().size.width, 0);
  }
}

// Lines lie 1.5 points above the frame's bottom: a 0.5-point full-width separator and a 1.5-point
// underline under the step label; on the last step both stay in the view but with alpha 0.
TEST_F(TutorialStepViewsTest, ShortStepLinesLieAlongTheBottomAndVanishOnTheLastStep) {
  for (const bool last : {false, true}) {
    SCOPED_TRACE(last ? "last" : "not last");
    const auto view = makeShortStep(last);
    const double bottom = view->frame().size.height;
    const ui::View& separator = *view->viewWithTag(TutorialsShortStepView::kSeparatorTag);
    const ui::View& underline = *view->viewWithTag(TutorialsShortStepView::kGreenLineTag);
    EXPECT_EQ(separator.frame(), (ui::Rect{0, bottom - 1.5, 320, 0.5}));
    EXPECT_EQ(separator.alpha(), last ? 0 : 1);
    EXPECT_EQ(underline.alpha(), last ? 0 : 1);
    const ui::Rect step = view->subviews().at(0)->frame();
    EXPECT_EQ(underline.frame(), (ui::Rect{step.minX(), bottom - 1.5, step.size.width, 1.5}));
    // The underline counts once it exists.
    EXPECT_DOUBLE_EQ(view->getTotalHeight(), bottom + 1.5);
  }
}

// The separator is 0.5 points thick on a 320×568 screen and 1 point on 414×736; the view is built
// after useDevice so it measures for that screen.
TEST_F(TutorialStepViewsTest, ShortStepSeparatorIsThickerOnAFiveAndAHalfInchPhone) {
  struct Case {
    ui::Size screen;
    double thickness;
  };
  for (const Case& c : {Case{{320, 568}, 0.5}, Case{{414, 736}, 1.0}}) {
    SCOPED_TRACE(c.screen.height);
    useDevice(platform::UserInterfaceIdiom::Phone, c.screen);
    const auto view = makeShortStep(false);
    EXPECT_EQ(view->viewWithTag(TutorialsShortStepView::kSeparatorTag)->frame().size.height, c.thickness);
  }
}

// On a new width the underline moves to the new bottom edge and the separator follows it there.
TEST_F(TutorialStepViewsTest, ShortStepKeepsItsLinesOnTheBottomEdgeWhenResized) {
  // Built with its lines at 768, then shrunk to a placeholder height and laid out again for 320;
  // the test sets the frame height itself from getTotalHeight before reading the lines.
  auto view = makeShortStep(false, 768);
  view->setFrame({0, 0, 320, 10});
  view->updateControlsToFitNewFrame({0, 0, 320, 568});
  const double height = view->getTotalHeight();
  view->setFrame({0, 0, 320, height});
  const ui::View& underline = *view->viewWithTag(TutorialsShortStepView::kGreenLineTag);
  const ui::View& separator = *view->viewWithTag(TutorialsShortStepView::kSeparatorTag);
  EXPECT_DOUBLE_EQ(underline.frame().minY(), height - 1.5);
  EXPECT_DOUBLE_EQ(separator.frame().minY(), height - 1.5);
  EXPECT_EQ(separator.frame().size.width, 320);
  EXPECT_EQ(underline.frame().minX(), view->subviews().at(0)->frame().minX());
}

}  // namespace
